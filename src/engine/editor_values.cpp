/*
 * Computes what the event, holiday and task editors need from their lists, without any window: the
 * span a year list offers, dates rebuilt from list choices, range checks on typed numbers, a
 * holiday's date list to and from its stored text, and leap-year day indexes. No state is shared;
 * HolidayDateTable keeps one date per year in a map keyed by year.
 */
#include "engine/editor_values.h"

#include "engine/dates.h"

#include <algorithm>

namespace pinvara {

YearSpan editor_year_span(const QList<int>& storedYears, int currentYear)
{
    // Example: stored years 1998 and 2050 with currentYear 2025 give 1998..2050; with none stored
    // the span is 2004..2035.
    YearSpan span{kFirstListedYear, std::max(kFirstListedYear, currentYear + 10)};
    for (int year : storedYears) {
        // Dates no list could show (year 0, far beyond 9999) are left to the checks of saving.
        if (year < 1 || year > 9999)
            continue;
        span.first = std::min(span.first, year);
        span.last = std::max(span.last, year);
    }
    return span;
}

QDate until_date_from_lists(int firstYear, int dayIndex, int monthIndex, int yearIndex)
{
    return QDate(firstYear, 1, 1).addYears(yearIndex).addMonths(monthIndex).addDays(dayIndex);
}

QDate date_from_lists(int day, int month, int year)
{
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

namespace {

// Surrounding spaces are trimmed before parsing, and *value is written only when every check
// passes, so it stays untouched on failure.
bool whole_number_between(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    if (value)
        *value = number;
    return true;
}

} // namespace

bool valid_event_interval(const QString& text, int* value)
{
    return whole_number_between(text, 1, 365, value);
}

bool valid_start_year(const QString& text, int* value)
{
    return whole_number_between(text, 1900, 2099, value);
}

bool valid_nth(int t2, int t3, int n)
{
    constexpr int kCountDays = 8;
    if (t3 == 1)
        return n >= 1 && n <= (t2 == kCountDays ? 31 : 5);
    return n >= 0 && n <= 366;
}

HolidayDateTable HolidayDateTable::fromRandom(const QString& random)
{
    HolidayDateTable table;
    if (random.trimmed() == QLatin1String("-"))
        return table;
    for (QStringView line : QStringView(random).tokenize(QLatin1Char('\n'))) {
        const QDate date = Text2Date(line.trimmed());
        if (date.isValid())
            table.add(date);
    }
    return table;
}

QString HolidayDateTable::toRandom() const
{
    if (dates_.isEmpty())
        return QStringLiteral("-");
    QStringList lines;
    for (const QDate& date : dates_)
        lines << Date2Text(date);
    return lines.join(QStringLiteral("\r\n"));
}

void HolidayDateTable::add(const QDate& date)
{
    if (date.isValid())
        dates_.insert(date.year(), date);
}

void HolidayDateTable::removeYear(int year)
{
    dates_.remove(year);
}

QDate day_of_leap_year(int index)
{
    // Indexes outside 0..365 are clamped, so -1 gives 1 January; 2000 is a leap year, so 29
    // February is index 59.
    return QDate(2000, 1, 1).addDays(std::clamp(index, 0, 365));
}

int leap_year_index(const QDate& date)
{
    if (!date.isValid())
        return 0;
    // The month and day are moved into 2000 so that 29 February of any year still has an index; 1
    // March gives 60.
    const QDate inLeapYear(2000, date.month(), date.day());
    return int(QDate(2000, 1, 1).daysTo(inLeapYear));
}

} // namespace pinvara
