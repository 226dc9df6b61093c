#include "month_summary.h"

#include "core/log.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/holidays.h"
#include "engine/upcoming.h"
#include "records/event.h"
#include "records/holiday.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace pinvara {

namespace {

// Birthdays are stored in the leap year 2000 so that 29 February can be kept.
constexpr int kBirthdayYear = 2000;
const QDate kLeapDay(kBirthdayYear, 2, 29);

// A holiday or event with its dates in the range. The month list sorts a day's rows of one kind by
// name in the database's binary order, which is the order of the UTF-8 bytes; the key keeps them.
struct Dated {
    QByteArray key;
    QString name;
    qint64 id = 0;
    QList<QDate> dates;
};

void sort_by_name(QList<Dated>& items)
{
    std::sort(items.begin(), items.end(), [](const Dated& a, const Dated& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.id < b.id;
    });
}

void add(MonthSummary& summary, int perDay, const QDate& date, const QString& name, qint64 id, int tip)
{
    DaySummary& day = summary.days[date.day()];
    if (tip == kCurentHoliday)
        ++day.holidays;
    else
        ++day.events;
    if (day.first.size() < perDay)
        day.first.append(CurentRow{name, date, id, tip, QString()});
}

// The dates of [first, last] on which the rows fall, kinds in the month list's order: birthdays,
// holidays, events.
void summarize(Database& db, MonthSummary& summary, const QDate& first, const QDate& last, int perDay)
{
    const int year = first.year();
    const int month = first.month();
    const bool commonYear = !QDate::isLeapYear(year);
    // In a common year a 29 February birthday is shown on 28 February.
    BirthdaysOfDay birthdays(db);
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const QDate stored(kBirthdayYear, month, date.day());
        const QDate alsoStored = commonYear && stored == kLeapDay.addDays(-1) ? kLeapDay : QDate();
        DaySummary& day = summary.days[date.day()];
        day.first = birthdays.read(stored, alsoStored, date, perDay, &day.contacts);
    }

    const QDate monthFirst(year, month, 1);
    const QDate monthLast = monthFirst.addMonths(1).addDays(-1);
    const auto inRange = [&](const QDate& date) { return date >= first && date <= last; };

    QList<Dated> holidays;
    const HolidayRules rules(db);
    for (const Holiday& holiday : rules.rows()) {
        const QDate date = rules.date(holiday.id, monthFirst);
        if (date.isValid() && date != kNoDate && date.year() == year && date.month() == month &&
            inRange(date))
            holidays.append(Dated{holiday.denumire.toUtf8(), holiday.denumire, holiday.id, {date}});
    }
    sort_by_name(holidays);
    for (const Dated& holiday : holidays)
        add(summary, perDay, holiday.dates.first(), holiday.name, holiday.id, kCurentHoliday);

    QList<Dated> events;
    EventRhythms rhythms(db);
    Event event;
    while (rhythms.next(event)) {
        QList<QDate> dates = occurrences_between(event, monthFirst, monthLast);
        dates.removeIf([&](const QDate& date) { return !inRange(date); });
        if (dates.isEmpty())
            continue;
        const QString name = rhythms.name();
        events.append(Dated{name.toUtf8(), name, event.id, std::move(dates)});
    }
    sort_by_name(events);
    for (const Dated& item : events) {
        for (const QDate& date : item.dates)
            add(summary, perDay, date, item.name, item.id, kCurentEvent);
    }
}

} // namespace

MonthSummary sumar_luna(Database& db, int month, int year, int rowsPerDay)
{
    MonthSummary summary;
    summary.month = month;
    summary.year = year;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return summary;
    show_builder_progress("splash_evenimente_luna_curenta");
    QElapsedTimer timer;
    timer.start();
    summarize(db, summary, first, first.addMonths(1).addDays(-1), qMax(0, rowsPerDay));
    log_timed("Creat sumarul lunii " + formateaza_data(first, "mmmm yyyy"), timer.elapsed());
    return summary;
}

QList<CurentRow> lista_zi(Database& db, const QDate& date)
{
    if (!date.isValid())
        return {};
    MonthSummary summary;
    summarize(db, summary, date, date, std::numeric_limits<int>::max());
    return summary.days[date.day()].first;
}

} // namespace pinvara
