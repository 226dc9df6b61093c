#pragma once

#include "ics_import.h"

#include <QByteArray>

namespace pinvara {

// Looks at the text before libical does, so that a file that is not iCalendar, is cut short, is not
// UTF-8 or goes beyond the bounds of an import gets a message of its own instead of whatever a
// lenient parser makes of it. An empty result: the text may be parsed.
IcsText check_ics_text(const QByteArray& bytes);

} // namespace pinvara
