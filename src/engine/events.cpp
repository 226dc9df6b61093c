#include "events.h"

#include "dates.h"
#include "store/database.h"

#include <numeric>

namespace pinvara {

namespace {

enum Kind {
    kWeekly = 0,
    kMonthly = 1,
    kYearly = 2,
    kEveryNDays = 3,
    kEveryNWeeks = 4,
    kEveryNMonths = 5,
    kOnce = 6
};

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

qint64 monthIndex(const QDate& date)
{
    return 12LL * date.year() + (date.month() - 1);
}

int daysInMonth(qint64 index)
{
    const int year = int(index / 12);
    const int month = int(index % 12) + 1;
    return QDate(year, month, 1).daysInMonth();
}

// The k-th occurrence (k >= 1) of an event stepped by `step` months from `first`. Each step starts
// from the previous occurrence, so a day clamped to a short month stays clamped: the day of the
// k-th occurrence is the first day-of-month capped by every month passed through on the way.
QDate monthOccurrence(const QDate& first, int step, qint64 k)
{
    const qint64 start = monthIndex(first);
    int day = first.day();
    // Months visited repeat (in length) every 400 years = 4800 months, so looking further adds
    // nothing; 28 is the shortest a month gets.
    const qint64 period = 4800 / std::gcd<qint64, qint64>(step, 4800);
    const qint64 look = qMin(k, period);
    for (qint64 j = 1; j <= look && day > 28; ++j)
        day = qMin(day, daysInMonth(start + j * step));
    const qint64 target = start + k * step;
    return QDate(int(target / 12), int(target % 12) + 1, qMin(day, daysInMonth(target)));
}

QDate stepOnce(const Event& event, const QDate& date)
{
    if (const qint64 days = dayStep(event))
        return date.addDays(days);
    if (const int months = monthStep(event))
        return date.addMonths(months);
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
        const qint64 behind = monthIndex(from) - monthIndex(event.data);
        qint64 k = qMax<qint64>(1, (behind + step - 1) / step);
        QDate candidate = monthOccurrence(event.data, step, k);
        if (candidate < from)
            candidate = monthOccurrence(event.data, step, ++k);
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
         date = repeats(event) ? stepOnce(event, date) : QDate())
        dates << date;
    return dates;
}

QList<QDate> coming_occurrences(const Event& event, const QDate& from, int count)
{
    QList<QDate> dates;
    const QDate end = effectiveEnd(event);
    for (QDate date = next_occurrence(event, from); date.isValid() && dates.size() < count;
         date = repeats(event) ? stepOnce(event, date) : QDate()) {
        if (end.isValid() && date > end)
            break;
        dates << date;
    }
    return dates;
}

namespace {

Event eventFromRow(const Statement& row)
{
    Event e;
    e.id = row.toInt64("id");
    e.denumire = row.toText("denumire");
    e.data = row.toDate("data");
    e.tip = row.toInt("tip");
    e.repetare = row.toInt("repetare");
    e.descriere = row.toText("descriere");
    e.alarma = row.toInt("alarma");
    e.data_sf = row.toDate("data_sf");
    e.are_sf = row.toBool("are_sf");
    return e;
}

} // namespace

Event read_event(Database& db, qint64 id, bool* found)
{
    Statement row = db.prepare(QStringLiteral("SELECT * FROM eveniment_tx WHERE id = ?"));
    row.bind(1, id);
    const bool exists = row.next();
    if (found)
        *found = exists;
    return exists ? eventFromRow(row) : Event{};
}

QList<Event> read_events(Database& db)
{
    QList<Event> events;
    Statement row = db.prepare(QStringLiteral("SELECT * FROM eveniment_tx ORDER BY id"));
    while (row.next())
        events << eventFromRow(row);
    return events;
}

} // namespace pinvara
