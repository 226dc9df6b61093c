#include "events.h"

#include "dates.h"
#include "store/database.h"

namespace pinvara {

namespace {

using enum EventKind;

bool repeats(const Event& event)
{
    return event.tip >= kWeekly && event.tip <= kEveryNMonths;
}

// Days between two occurrences for the kinds that step by days; 0 when the event does not move.
qint64 dayStep(const Event& event)
{
    switch (event.tip) {
    case kWeekly:
        return 7;
    case kEveryNDays:
        return event.repetare > 0 ? event.repetare : 0;
    case kEveryNWeeks:
        return event.repetare > 0 ? 7LL * event.repetare : 0;
    default:
        return 0;
    }
}

// Months between two occurrences for the kinds that step by months; 0 when the event does not move.
int monthStep(const Event& event)
{
    switch (event.tip) {
    case kMonthly:
        return 1;
    case kYearly:
        return 12; // a year step clamps 29 February like twelve month steps do
    case kEveryNMonths:
        return event.repetare > 0 ? event.repetare : 0;
    default:
        return 0;
    }
}

// A date as months counted from year 0 and a day of month; one conversion instead of three.
struct MonthAndDay {
    qint64 month = 0;
    int day = 0;
};

MonthAndDay monthAndDay(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    return {12LL * year + (month - 1), day};
}

int yearOfIndex(qint64 index)
{
    return int(index / 12);
}

int monthOfIndex(qint64 index)
{
    return int(index % 12) + 1;
}

// Plain arithmetic: this runs for every month an event passes through, and a QDate per month
// costs more than the rest of the computation.
int daysInMonth(qint64 index)
{
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = monthOfIndex(index);
    if (month == 2 && QDate::isLeapYear(yearOfIndex(index)))
        return 29;
    return kLengths[month - 1];
}

// The k-th occurrence (k >= 0) of an event stepped by `step` months from `first`: counted from the
// first date and clamped to the target month's last day, so a day cut short by one month comes
// back in the next (31 January, 28 February, 31 March).
QDate monthOccurrence(const MonthAndDay& first, int step, qint64 k)
{
    const qint64 target = first.month + k * step;
    const int day = qMin(first.day, daysInMonth(target));
    return QDate(yearOfIndex(target), monthOfIndex(target), day);
}

// The occurrence after `date`, which is itself an occurrence. Month steps are counted again from
// the first date: stepping from a clamped occurrence would carry the shorter day on.
QDate occurrenceAfter(const Event& event, const QDate& date)
{
    if (const qint64 days = dayStep(event))
        return date.addDays(days);
    if (monthStep(event))
        return next_occurrence(event, date.addDays(1));
    return {};
}

QDate effectiveEnd(const Event& event)
{
    return repeats(event) && event.are_sf ? event.data_sf : QDate();
}

} // namespace

QDate next_occurrence(const Event& event, const QDate& from)
{
    if (!event.data.isValid() || !from.isValid())
        return {};
    if (event.data >= from)
        return event.data;
    if (!repeats(event))
        return {};
    if (const qint64 step = dayStep(event)) {
        const qint64 behind = event.data.daysTo(from);
        const qint64 steps = (behind + step - 1) / step;
        return event.data.addDays(steps * step);
    }
    if (const int step = monthStep(event)) {
        const MonthAndDay first = monthAndDay(event.data);
        const qint64 behind = monthAndDay(from).month - first.month;
        qint64 k = qMax<qint64>(1, (behind + step - 1) / step);
        QDate candidate = monthOccurrence(first, step, k);
        if (candidate < from)
            candidate = monthOccurrence(first, step, ++k);
        return candidate;
    }
    return {}; // kinds 3-5 without a positive interval stay on their first date
}

NextOccurrence urmatoarea_data_eveniment(const Event& event, const QDate& today)
{
    const QDate next = next_occurrence(event, today);
    if (!next.isValid())
        return {kEventNoDate, kEventNoDate};
    return {next, next.addDays(-event.alarma)};
}

QString urmatoarea_data_eveniment(Database& db, qint64 id, const QDate& today)
{
    bool found = false;
    const Event event = read_event(db, id, &found);
    if (!found)
        return {};
    const NextOccurrence next = urmatoarea_data_eveniment(event, today);
    return sql_date(next.date) + QChar(0) + sql_date(next.alarm);
}

bool is_current_event(const Event& event, const QDate& today, QDate* occurrence)
{
    const QDate end = effectiveEnd(event);
    if (end.isValid() && end < today)
        return false;
    const QDate next = next_occurrence(event, today);
    if (!next.isValid() || (end.isValid() && next > end))
        return false;
    if (next.addDays(-event.alarma) > today)
        return false;
    if (occurrence)
        *occurrence = next;
    return true;
}

QList<QDate> occurrences_between(const Event& event, const QDate& from, const QDate& to)
{
    QList<QDate> dates;
    QDate last = to;
    const QDate end = effectiveEnd(event);
    if (end.isValid() && end < last)
        last = end;
    for (QDate date = next_occurrence(event, from); date.isValid() && date <= last;
         date = repeats(event) ? occurrenceAfter(event, date) : QDate())
        dates << date;
    return dates;
}

QList<QDate> coming_occurrences(const Event& event, const QDate& from, int count)
{
    QList<QDate> dates;
    const QDate end = effectiveEnd(event);
    for (QDate date = next_occurrence(event, from); date.isValid() && dates.size() < count;
         date = repeats(event) ? occurrenceAfter(event, date) : QDate()) {
        if (end.isValid() && date > end)
            break;
        dates << date;
    }
    return dates;
}

} // namespace pinvara
