// The date rules run over CivilDate in the terminal front and over QDate in the windows; both must
// give the same day for every operation the rules use.
#include "engine/civil_date.h"
#include "engine/civil_date_qt.h"

#include <QDate>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

namespace pinvara {
namespace {

// Compares CivilDate with QDate on random input; the fixed seed makes every run draw the same
// 200000 cases.
TEST(CivilDate, AgreesWithQDateOnEveryOperationTheRulesUse)
{
    std::mt19937 random(20261213);
    // Months 0 and 13, days 0 and 32, and year 0 put invalid dates into the draw, so validity
    // itself is compared as well.
    std::uniform_int_distribution<int> year(-50, 9999), month(0, 13), day(0, 32), step(-400, 400);
    for (int i = 0; i < 200000; ++i) {
        const int y = year(random), m = month(random), d = day(random);
        const QDate q(y, m, d);
        const CivilDate c(y, m, d);
        // ASSERT stops at the first disagreement and prints the date that caused it.
        ASSERT_EQ(q.isValid(), c.valid()) << y << '-' << m << '-' << d;
        if (!q.isValid())
            continue;
        ASSERT_EQ(q.toJulianDay(), c.julian_day());
        const CivilDate::Parts p = c.parts();
        ASSERT_EQ(q.year(), p.year);
        ASSERT_EQ(q.month(), p.month);
        ASSERT_EQ(q.day(), p.day);
        ASSERT_EQ(q.dayOfWeek(), c.day_of_week());
        ASSERT_EQ(q.daysInMonth(), c.days_in_month());
        // Steps of up to 400 months span about 33 years, crossing month-end clamping and leap
        // years; the same number is also used as a day step.
        const int n = step(random);
        ASSERT_EQ(to_civil(q.addMonths(n)), c.add_months(n))
            << q.toString(Qt::ISODate).toStdString() << " + " << n;
        ASSERT_EQ(to_civil(q.addDays(n)), c.add_days(n));
        // Leap years are compared for every valid drawn year, including negative ones.
        ASSERT_EQ(QDate::isLeapYear(y), CivilDate::is_leap_year(y));
    }
}

TEST(CivilDate, InvalidDatesStayInvalid)
{
    // A default-built date is invalid, and every operation on it gives an invalid date or 0
    // instead of some real day.
    const CivilDate none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.add_days(1).valid());
    EXPECT_FALSE(none.add_months(1).valid());
    EXPECT_EQ(0, none.day_of_week());
    EXPECT_FALSE(to_qdate(none).isValid());
    EXPECT_FALSE(to_civil(QDate()).valid());
    EXPECT_FALSE(CivilDate(2027, 2, 29).valid());
    // Year 0 does not exist, matching QDate.
    EXPECT_FALSE(CivilDate(0, 1, 1).valid());
}

// No date lies beyond a million years either way, and no step, however large, computes one.
TEST(CivilDate, HasNoDateBeyondTheYearBound)
{
    // Steps large enough to overflow int or int64 must give an invalid date instead of wrapping
    // round to another day.
    constexpr int kBound = CivilDate::kYearBound;
    struct Case {
        const char* name;
        CivilDate result;
        bool valid;
    };
    const CivilDate last(kBound, 12, 31), first(-kBound, 1, 1);
    // 31 January of the last year plus 11 months lands in December and stays inside the bound,
    // while one more month from 31 December falls outside.
    const Case cases[] = {
        {"last_day", last, true},
        {"first_day", first, true},
        {"year_after_the_bound", CivilDate(kBound + 1, 1, 1), false},
        {"year_before_the_bound", CivilDate(-kBound - 1, 12, 31), false},
        {"int_max_year", CivilDate(INT_MAX, 1, 1), false},
        {"int_min_year", CivilDate(INT_MIN, 1, 1), false},
        {"one_day_past_the_last", last.add_days(1), false},
        {"one_day_before_the_first", first.add_days(-1), false},
        {"int64_max_days", CivilDate(2000, 1, 1).add_days(INT64_MAX), false},
        {"int64_min_days", CivilDate(2000, 1, 1).add_days(INT64_MIN), false},
        {"int_max_months", CivilDate(2000, 1, 1).add_months(INT_MAX), false},
        {"int_min_months", CivilDate(2000, 1, 1).add_months(INT_MIN), false},
        {"one_month_past_the_last", last.add_months(1), false},
        {"to_the_last_month", CivilDate(kBound, 1, 31).add_months(11), true},
        {"from_an_unbounded_day_number", CivilDate::from_julian_day(INT64_MAX / 2).add_days(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.valid(), c.valid) << c.name;
    // Stepping back from the last day still works, so the bound rejects only results that lie
    // outside it.
    EXPECT_EQ(last.add_days(-1), CivilDate(kBound, 12, 30));
}

TEST(CivilDate, ReadsAndWritesTheStoredForms)
{
    struct Case {
        const char* text;
        CivilDate iso;
    };
    // ISO text needs a four-digit year and a two-digit month and day, joined by dashes; a time
    // after the date is accepted.
    const Case isoCases[] = {
        {"2026-12-13", CivilDate(2026, 12, 13)},
        {"2024-02-29 10:00:00", CivilDate(2024, 2, 29)},
        {"2027-02-29", CivilDate()},
        {"2026-1-13", CivilDate()},
        {"2026/12/13", CivilDate()},
        {"", CivilDate()},
    };
    for (const Case& c : isoCases)
        EXPECT_EQ(c.iso, parse_iso_date(c.text)) << c.text;

    // write_iso_date fills exactly ten characters and adds no terminator, so the string is built
    // with an explicit length.
    char out[10];
    ASSERT_TRUE(write_iso_date(CivilDate(2007, 2, 3), out));
    EXPECT_EQ("2007-02-03", std::string(out, 10));
    // A year below 1000 is refused, and so is an invalid date.
    EXPECT_FALSE(write_iso_date(CivilDate(999, 1, 1), out));
    EXPECT_FALSE(write_iso_date(CivilDate(), out));

    // Compact text is day, month and year separated by the 0x02 character. The literals are split
    // after each \x02 because a digit right after it would be read as part of the hex escape.
    // Blanks and a plus sign around a part are accepted. Wrong part counts, a letter, or a year
    // too large for a number give an invalid date.
    const Case compactCases[] = {
        {"13\x02"
         "12\x02"
         "2026",
         CivilDate(2026, 12, 13)},
        {" 1 \x02+2\x02 2027 ", CivilDate(2027, 2, 1)},
        {"29\x02"
         "2\x02"
         "2027",
         CivilDate()},
        {"1\x02"
         "2",
         CivilDate()},
        {"1\x02"
         "2\x02"
         "3\x02"
         "4",
         CivilDate()},
        {"1\x02x\x02"
         "2027",
         CivilDate()},
        {"1\x02"
         "2\x02"
         "99999999999",
         CivilDate()},
    };
    for (const Case& c : compactCases)
        EXPECT_EQ(c.iso, parse_compact_date(c.text)) << c.text;
}

} // namespace
} // namespace pinvara
