#pragma once

#include "records/event.h"

#include <QDate>
#include <QString>

namespace pinvara {

// The rhythm of an event as the sentence the event editor and the event details panel both show:
// "Every Saturday", "On the 22nd", "Every 3 days"; the one-off sentence for a kind that does not
// repeat.
QString event_rhythm_sentence(EventKind tip, const QDate& first, int repetare);

// The short rhythm of the events list's column ("weekly, on Saturday", "every 3 days"); a one-off
// event gives its long date.
QString event_rhythm_short(const Event& event);

} // namespace pinvara
