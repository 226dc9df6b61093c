/*
 * Checks the pure helpers behind the event and task editors: year spans for year lists, dates
 * built from list indexes, text checks of interval, start-year and nth fields, and a
 * one-date-per-year holiday table with its text form. It also covers leap-year day indexes and the
 * start of a task's current period. Each test compares fixed inputs with values worked out by
 * hand.
 */
#include "engine/editor_values.h"

#include "engine/dates.h"
#include "engine/tasks.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// The expected span runs from the lower of 2004 and the earliest accepted stored year to the
// higher of current + 10 and the latest one. For {2019, 2026, 2050} in 2026 that gives 2004 to
// 2050. The cases expect 0 and 12000 to be ignored.
TEST(EditorYearSpan, ReachesPastTheOldFixedRange)
{
    struct Case {
        const char* what;
        QList<int> stored;
        int current;
        int first, last;
    } cases[] = {
        {"nothing stored: 2004 to this year + 10", {}, 2026, 2004, 2036},
        {"an event of 2031 stays inside", {2031}, 2026, 2004, 2036},
        {"a stored year past the window widens it", {2019, 2026, 2050}, 2026, 2004, 2050},
        {"an early stored year widens the start", {1999}, 2026, 1999, 2036},
        {"the no-end marker 1980 is offered", {1980}, 2007, 1980, 2017},
        {"impossible years are left out", {0, 12000}, 2026, 2004, 2036},
    };
    for (const Case& c : cases) {
        const YearSpan span = editor_year_span(c.stored, c.current);
        EXPECT_EQ(span.first, c.first) << c.what;
        EXPECT_EQ(span.last, c.last) << c.what;
        EXPECT_EQ(span.count(), c.last - c.first + 1) << c.what;
    }
}

// The arguments are the first listed year, then zero-based day, month and year indexes: (2004, 14,
// 2, 27) is day 15 of March in 2004 + 27, so 15 March 2031.
TEST(EditorUntilDate, CountsFromTheFirstListedYear)
{
    EXPECT_EQ(until_date_from_lists(2004, 0, 0, 0), QDate(2004, 1, 1));
    EXPECT_EQ(until_date_from_lists(2004, 14, 2, 27), QDate(2031, 3, 15));
    // From a first year other than 2004 the indexes count from that year.
    EXPECT_EQ(until_date_from_lists(1999, 0, 11, 32), QDate(2031, 12, 1));
    // 29 February comes back from a first year that is not a leap year.
    EXPECT_EQ(until_date_from_lists(1999, 28, 1, 33), QDate(2032, 2, 29));
    // A day the month does not have runs over (the editor refuses it before).
    EXPECT_EQ(until_date_from_lists(2004, 30, 3, 0), QDate(2004, 5, 1));
}

// Here day, month and year are taken as they read, and a day the month lacks gives an invalid
// date. 2000 is a leap year and 2026 is not.
TEST(EditorDateLists, InvalidDaysGiveNoDate)
{
    EXPECT_FALSE(date_from_lists(31, 4, 2026).isValid());
    EXPECT_FALSE(date_from_lists(29, 2, 2026).isValid());
    EXPECT_EQ(date_from_lists(29, 2, 2000), QDate(2000, 2, 29));
    EXPECT_EQ(date_from_lists(31, 12, 2099), QDate(2099, 12, 31));
}

// An interval must be a whole number from 1 to 365, and a start year one from 1900 to 2099. Empty,
// non-numeric and negative text fail both checks.
TEST(EditorChecks, IntervalStartYearAndNth)
{
    struct Case {
        const char* text;
        bool interval, year;
    } cases[] = {{"0", false, false},   {"1", true, false},    {"365", true, false},  {"366", false, false},
                 {"", false, false},    {"abc", false, false}, {"-5", false, false},  {"1899", false, false},
                 {"1900", false, true}, {"2099", false, true}, {"2100", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(valid_event_interval(QString::fromLatin1(c.text)), c.interval) << c.text;
        EXPECT_EQ(valid_start_year(QString::fromLatin1(c.text)), c.year) << c.text;
    }
    int value = 0;
    // Spaces around the number are accepted, and the parsed value goes to the out-parameter.
    EXPECT_TRUE(valid_event_interval(QStringLiteral(" 12 "), &value));
    EXPECT_EQ(value, 12);
}

// Weekdays of a month allow 1 to 5 and days of a month 1 to 31. Counts before or after an anchor
// start at 0, the anchor itself. 366 days after passes, while 367 weeks before fails.
TEST(EditorChecks, NthRangeDependsOnWhatIsCounted)
{
    constexpr int kSunday = 1, kDays = 8, kWeeks = 9;
    constexpr int kOfMonth = 1, kBefore = 2, kAfter = 3;
    const struct Case {
        const char* name;
        int t2, t3, n;
        bool valid;
    } cases[] = {
        {"5th Sunday of a month", kSunday, kOfMonth, 5, true},
        {"6th Sunday of a month", kSunday, kOfMonth, 6, false},
        {"0th Sunday of a month", kSunday, kOfMonth, 0, false},
        {"day 20 of a month", kDays, kOfMonth, 20, true},
        {"day 31 of a month", kDays, kOfMonth, 31, true},
        {"day 32 of a month", kDays, kOfMonth, 32, false},
        {"day 0 of a month", kDays, kOfMonth, 0, false},
        {"0 days after: the anchor day", kDays, kAfter, 0, true},
        {"0 days before: the anchor day", kDays, kBefore, 0, true},
        {"0 Sundays after", kSunday, kAfter, 0, true},
        {"366 days after", kDays, kAfter, 366, true},
        {"367 weeks before", kWeeks, kBefore, 367, false},
        {"-1 days after", kDays, kAfter, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valid_nth(c.t2, c.t3, c.n), c.valid) << c.name;
}

// The second 2026 date replaces the first, and dates come back sorted by year whatever the order
// of add(). The text form joins each Date2Text with CRLF and reads back to the same dates; an
// empty table is a single dash.
TEST(HolidayDateTableTest, OneDatePerYearInYearOrder)
{
    HolidayDateTable table;
    table.add(QDate(2030, 5, 1));
    table.add(QDate(2019, 4, 28));
    table.add(QDate(2026, 4, 12));
    table.add(QDate(2026, 4, 19)); // two dates of one year: the later one stays
    EXPECT_EQ(table.dates(), (QList<QDate>{QDate(2019, 4, 28), QDate(2026, 4, 19), QDate(2030, 5, 1)}));
    const QString random = table.toRandom();
    EXPECT_EQ(random, Date2Text(QDate(2019, 4, 28)) + "\r\n" + Date2Text(QDate(2026, 4, 19)) + "\r\n" +
                          Date2Text(QDate(2030, 5, 1)));
    EXPECT_EQ(HolidayDateTable::fromRandom(random).dates(), table.dates());
    table.removeYear(2026);
    EXPECT_EQ(table.years(), (QList<int>{2019, 2030}));
    table.clear();
    EXPECT_EQ(table.toRandom(), "-");
    EXPECT_TRUE(HolidayDateTable::fromRandom("-").isEmpty());
}

TEST(HolidayDateTableTest, YearsFarOutsideTheOldSlotsSurvive)
{
    const QString random = Date2Text(QDate(1995, 1, 2)) + "\n" + Date2Text(QDate(2045, 3, 4));
    EXPECT_EQ(HolidayDateTable::fromRandom(random).dates(),
              (QList<QDate>{QDate(1995, 1, 2), QDate(2045, 3, 4)}));
}

// The index is the zero-based day within a leap year: 29 February is 31 + 28 = 59, and 31 December
// is 365 even in the common year 2026.
TEST(LeapYearIndex, RoundTrip)
{
    EXPECT_EQ(day_of_leap_year(0), QDate(2000, 1, 1));
    EXPECT_EQ(day_of_leap_year(59), QDate(2000, 2, 29));
    EXPECT_EQ(day_of_leap_year(365), QDate(2000, 12, 31));
    EXPECT_EQ(leap_year_index(QDate(2026, 12, 31)), 365);
    EXPECT_EQ(leap_year_index(QDate(2000, 2, 29)), 59);
}

// Rhythm 1 is daily with the hour as detail, 2 weekly with weekday 1 to 7 (Wednesday is 3), 3
// monthly with the day clamped to the month, and 4 yearly with month and day taken from chosen.
// Any other rhythm gives an invalid QDateTime. A daily hour still ahead of 10:30 keeps today's
// date.
TEST(TaskPeriodStart, TheLatestDayOnOrBeforeToday)
{
    // Wednesday 16 December 2026, 10:30.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 30));
    struct Case {
        const char* what;
        int rhythm, detail;
        QDate chosen;
        QDateTime expected;
    } cases[] = {
        {"daily at 8", 1, 8, {}, QDateTime(QDate(2026, 12, 16), QTime(8, 0))},
        {"daily at 23, later today", 1, 23, {}, QDateTime(QDate(2026, 12, 16), QTime(23, 0))},
        {"weekly, today's weekday is today", 2, 3, {}, QDateTime(QDate(2026, 12, 16), QTime(0, 0))},
        {"weekly on Thursday: last week", 2, 4, {}, QDateTime(QDate(2026, 12, 10), QTime(0, 0))},
        {"weekly on Sunday", 2, 7, {}, QDateTime(QDate(2026, 12, 13), QTime(0, 0))},
        {"monthly on the 16th: today", 3, 16, {}, QDateTime(QDate(2026, 12, 16), QTime(0, 0))},
        {"monthly on the 20th: last month", 3, 20, {}, QDateTime(QDate(2026, 11, 20), QTime(0, 0))},
        {"monthly on the 31st: clamped to 30 November",
         3,
         31,
         {},
         QDateTime(QDate(2026, 11, 30), QTime(0, 0))},
        {"yearly on 1 March: this year", 4, 0, QDate(2000, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"yearly on 25 December: last year, not in the future", 4, 0, QDate(2000, 12, 25),
         QDateTime(QDate(2025, 12, 25), QTime(0, 0))},
        {"another rhythm", 5, 1, {}, QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(task_period_start(c.rhythm, c.detail, c.chosen, now), c.expected) << c.what;
}

} // namespace
