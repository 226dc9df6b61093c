#pragma once

#include "records/event.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pinvara {

class Database;

// The first occurrence on or after `from` in the event's rhythm (computed directly, not stepped
// one occurrence at a time); kind 6 gives its date when that is on or after `from`, else an
// invalid date. Kinds 3-5 with repetare <= 0 do not move. End dates are not applied here.
QDate next_occurrence(const Event& event, const QDate& from);

struct NextOccurrence {
    QDate date;  // kEventNoDate when none
    QDate alarm; // date - alarma days; kEventNoDate when none
};
NextOccurrence urmatoarea_data_eveniment(const Event& event, const QDate& today);
// The text form: both dates as ISO text joined by the character 0 (empty text for an unknown id).
QString urmatoarea_data_eveniment(Database& db, qint64 id, const QDate& today);

// Current today: alarm day <= today <= next occurrence, and within the end date (kinds 0-5).
bool is_current_event(const Event& event, const QDate& today, QDate* occurrence = nullptr);

// Every occurrence in [from, to], within the end date; for the month list and calendars.
QList<QDate> occurrences_between(const Event& event, const QDate& from, const QDate& to);
// Up to `count` coming occurrences from `from`, stopping at the end date (details panel).
QList<QDate> coming_occurrences(const Event& event, const QDate& from, int count);

// The sentence the event editor shows while the user edits.
struct EventSummaryInput {
    QString name;
    QDate date;
    bool repeats = false;
    EventKind tip = EventKind::kOnce;
    int repetare = 0;
    bool hasEnd = false;
    QDate end;
    QString noticeText; // the chosen notice's text ("rep_zi_ev", "rep_1_zi_inainte", ...)
};
QString event_summary(const EventSummaryInput& input);

} // namespace pinvara
