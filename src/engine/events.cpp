/*
 * Adapts the QDate-based event calls to the CivilDate recurrence engine. Each call turns the Event
 * row into an EventRule, converts the dates in both directions and returns the result. The text
 * form of the next occurrence reads the row from the database first.
 */
#include "events.h"

#include "dates.h"
#include "engine/civil_date_qt.h"
#include "engine/event_recurrence.h"
#include "store/database.h"

namespace pinvara {

namespace {

EventRule ruleOf(const Event& event)
{
    // The brace order must follow EventRule's fields: first, tip, repetare, alarma, end, hasEnd.
    return {to_civil(event.data),    event.tip,   event.repetare, event.alarma,
            to_civil(event.data_sf), event.are_sf};
}

QList<QDate> toQDates(const std::vector<CivilDate>& dates)
{
    QList<QDate> result;
    result.reserve(qsizetype(dates.size()));
    for (const CivilDate& date : dates)
        result << to_qdate(date);
    return result;
}

} // namespace

QDate next_occurrence(const Event& event, const QDate& from)
{
    return to_qdate(next_occurrence(ruleOf(event), to_civil(from)));
}

NextOccurrence urmatoarea_data_eveniment(const Event& event, const QDate& today)
{
    const QDate next = next_occurrence(event, today);
    // With no coming occurrence both dates are the no-date marker, so callers compare against
    // kEventNoDate rather than testing validity.
    if (!next.isValid())
        return {kEventNoDate, kEventNoDate};
    return {next, next.addDays(-qint64(event.alarma))}; // 64 bits: INT_MIN has no int negation
}

QString urmatoarea_data_eveniment(Database& db, qint64 id, const QDate& today)
{
    bool found = false;
    const Event event = read_event(db, id, &found);
    if (!found)
        return {};
    const NextOccurrence next = urmatoarea_data_eveniment(event, today);
    // Example: next 10 March 2025 with alarma 3 gives "2025-03-10", the character 0, then
    // "2025-03-07".
    return sql_date(next.date) + QChar(0) + sql_date(next.alarm);
}

bool is_current_event(const Event& event, const QDate& today, QDate* occurrence)
{
    CivilDate next;
    if (!is_current_event(ruleOf(event), to_civil(today), &next))
        return false;
    if (occurrence)
        *occurrence = to_qdate(next);
    return true;
}

QList<QDate> occurrences_between(const Event& event, const QDate& from, const QDate& to)
{
    return toQDates(occurrences_between(ruleOf(event), to_civil(from), to_civil(to)));
}

QList<QDate> coming_occurrences(const Event& event, const QDate& from, int count)
{
    return toQDates(coming_occurrences(ruleOf(event), to_civil(from), count));
}

} // namespace pinvara
