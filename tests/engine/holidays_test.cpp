/*
 * Checks the holiday date engine against known answers. The helpers at the top build in-memory
 * Holiday rows: kind 1 is a fixed day and month, kind 2 a rule, kind 3 a list of dates.
 * calendarRows gathers them into one table, and HolidayRules::date(id, reference) answers from it
 * for the year the reference falls in; a before/after step may still land in the neighbouring
 * year. Parameterised suites cover both Easter computations, every rule shape, rows that can never
 * give a date, and cross-checks against plain day-by-day walks. HolidayStoreTest writes rows into
 * the sarbatori table of a test database and reads them back through the engine's database
 * functions.
 */
#include "engine/holidays.h"

#include "calendar_language.h"
#include "engine/dates.h"
#include "engine/upcoming.h"
#include "support/test_environment.h"

#include <QCalendar>

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

const QChar kSep(0x02);

// Builds a kind 1 row. Only the month and day of data count: 25 December 2000 answers 25 December
// 2007. The year 2000 is a leap year, so 29 February can be stored.
Holiday fixedHoliday(qint64 id, int month, int day)
{
    Holiday h;
    h.id = id;
    h.denumire = QString("fixed %1/%2").arg(day).arg(month);
    h.tip = 1;
    h.data = QDate(2000, month, day);
    return h;
}

// Builds a kind 2 row. t1 is the count, and 0 takes the count from extra_t1, so rule 11 is the
// fifth Friday. t2 is a weekday 1..7 or kDay, kWeek or kMonth. t3 is of, before or after. t4 is a
// month 1..12 for kOf, or an anchor kind for before/after. extra_t4_data gets a default so only
// fromFixedDate has to set it.
Holiday ruleHoliday(qint64 id, int t1, int t2, int t3, int t4, int extra_t1 = 0)
{
    Holiday h;
    h.id = id;
    h.denumire = QString("rule %1").arg(id);
    h.tip = 2;
    h.t1 = t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.extra_t1 = extra_t1;
    h.extra_t4_data = QDate(2000, 1, 1);
    return h;
}

// Builds a rule counted from another row's date in the same year. extra_t4_id names that row,
// which need not exist; rule 41 then has no date.
Holiday anchoredOn(qint64 id, qint64 anchorId, int t1, int t2, int t3, int extra_t1 = 0)
{
    Holiday h = ruleHoliday(id, t1, t2, t3, kAnchorHoliday, extra_t1);
    h.extra_t4_id = anchorId;
    return h;
}

// Builds a rule counted from a stored date. Only its month and day are used, so rule 30, built on
// 25 December 2013, answers 30 December 2007.
Holiday fromFixedDate(qint64 id, QDate anchor, int t1, int t2, int t3, int extra_t1 = 0)
{
    Holiday h = ruleHoliday(id, t1, t2, t3, kAnchorFixedDate, extra_t1);
    h.extra_t4_data = anchor;
    return h;
}

// Adds the yearly filter. A year passes when it is firstYear or n, 2n, ... years later. Years
// before firstYear fail even when they fit the step: 2000 fails for every 4 years from 2004.
Holiday everyNYears(Holiday h, int n, int firstYear)
{
    h.t5 = n;
    h.extra_t5 = firstYear;
    return h;
}

// Builds a kind 3 row. Each date is written with Date2Text on its own line of random, joined by
// separator. An empty list is stored as "-", and rule 82 then has no date.
Holiday dateList(qint64 id, const QList<QDate>& dates, const QString& separator = "\r\n")
{
    Holiday h;
    h.id = id;
    h.tip = 3;
    QStringList lines;
    for (const QDate& date : dates)
        lines << Date2Text(date);
    h.random = dates.isEmpty() ? QString("-") : lines.join(separator);
    return h;
}

// A date list exactly as stored, for lines the editor would not write.
Holiday rawDateList(qint64 id, const QString& random)
{
    Holiday h;
    h.id = id;
    h.tip = 3;
    h.random = random;
    return h;
}

// Copies the 1 May fixed row with only the kind changed. Kinds 0 and 4 are answered with kDayZero.
Holiday ofKind(qint64 id, int tip)
{
    Holiday h = fixedHoliday(id, 5, 1);
    h.tip = tip;
    return h;
}

// Weekdays as stored: Sunday = 1 .. Saturday = 7.
enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };
// Codes for t1 and t2. In a before/after rule, t1 = kLast is a plain count of five: rule 38 is 31
// December less 5 days, 26 December.
enum { kLast = 5, kDay = 8, kWeek = 9, kMonth = 10 };
// Codes for t3. kOf places the rule inside the month in t4; kBefore and kAfter step away from an
// anchor. A weekday step never stops on the anchor day itself, as rules 30 and 31 show with
// Christmas on a Sunday.
enum { kOf = 1, kBefore = 2, kAfter = 3 };

// --- Easter ---

struct EasterCase {
    int year;
    QDate western;
    QDate orthodox;
};

class EasterTest : public ::testing::TestWithParam<EasterCase> {};

// Both dates are Gregorian QDates. In 1943, 2010, 2025 and 2038 the two Easters coincide.
TEST_P(EasterTest, BothComputusesGiveKnownSundays)
{
    const EasterCase& c = GetParam();
    EXPECT_EQ(western_easter(c.year), c.western);
    EXPECT_EQ(orthodox_easter(c.year), c.orthodox);
    EXPECT_EQ(weekday_number(western_easter(c.year)), Sun);
    EXPECT_EQ(weekday_number(orthodox_easter(c.year)), Sun);
}

INSTANTIATE_TEST_SUITE_P(Years, EasterTest,
                         ::testing::Values(EasterCase{1900, QDate(1900, 4, 15), QDate(1900, 4, 22)},
                                           EasterCase{1943, QDate(1943, 4, 25), QDate(1943, 4, 25)},
                                           EasterCase{2000, QDate(2000, 4, 23), QDate(2000, 4, 30)},
                                           EasterCase{2008, QDate(2008, 3, 23), QDate(2008, 4, 27)},
                                           EasterCase{2010, QDate(2010, 4, 4), QDate(2010, 4, 4)},
                                           EasterCase{2019, QDate(2019, 4, 21), QDate(2019, 4, 28)},
                                           EasterCase{2021, QDate(2021, 4, 4), QDate(2021, 5, 2)},
                                           EasterCase{2024, QDate(2024, 3, 31), QDate(2024, 5, 5)},
                                           EasterCase{2025, QDate(2025, 4, 20), QDate(2025, 4, 20)},
                                           EasterCase{2026, QDate(2026, 4, 5), QDate(2026, 4, 12)},
                                           EasterCase{2038, QDate(2038, 4, 25), QDate(2038, 4, 25)},
                                           EasterCase{2100, QDate(2100, 3, 28), QDate(2100, 5, 2)}),
                         [](const auto& info) { return std::to_string(info.param.year); });

TEST(EasterRange, WesternEasterAlwaysFallsBetween22MarchAnd25April)
{
    // Runs from 1583, the first whole Gregorian year, to 2400. Besides the range, Orthodox Easter
    // is never earlier than Western Easter here.
    for (int year = 1583; year <= 2400; ++year) {
        const QDate easter = western_easter(year);
        ASSERT_GE(easter, QDate(year, 3, 22)) << year;
        ASSERT_LE(easter, QDate(year, 4, 25)) << year;
        ASSERT_EQ(weekday_number(easter), Sun) << year;
        ASSERT_EQ(weekday_number(orthodox_easter(year)), Sun) << year;
        ASSERT_GE(orthodox_easter(year), easter) << year;
        // The Julian computus gives a Julian calendar date; Qt converts it independently.
        const QDate julian = orthodox_easter(year);
        // Converting back with Qt's Julian calendar must give the month and day of the Julian
        // computus written out below. For 2024: a = 0, b = 1, c = 10, d = 25, e = 6, so d + e +
        // 114 = 145. The month is 145 / 31 = 4 and the day 145 % 31 + 1 = 22: Julian 22 April,
        // which is Gregorian 5 May.
        const QCalendar julianCalendar(QCalendar::System::Julian);
        const QCalendar::YearMonthDay ymd = julianCalendar.partsFromDate(julian);
        const int a = year % 4, b = year % 7, c = year % 19;
        // The +34 keeps the operand of % positive, since 4 * b - d is at least -29. The smallest
        // sum is 5.
        const int d = (19 * c + 15) % 30, e = (2 * a + 4 * b - d + 34) % 7;
        ASSERT_EQ(ymd.month, (d + e + 114) / 31) << year;
        ASSERT_EQ(ymd.day, (d + e + 114) % 31 + 1) << year;
    }
}

// --- Rules ---

// Every row describes itself by its name; the ids group them by what they show.
QList<Holiday> calendarRows()
{
    // One table serves every rule case, so anchored rows find their anchors by id. Ids are unique
    // across the list.
    return {
        fixedHoliday(1, 12, 25),
        fixedHoliday(2, 2, 29),
        everyNYears(fixedHoliday(3, 5, 1), 4, 2004), // the yearly filter is for rules only
        fixedHoliday(4, 3, 1),
        // In month t4.
        ruleHoliday(10, 2, Mon, kOf, 1),       // second Monday of January
        ruleHoliday(11, 0, Fri, kOf, 2, 5),    // fifth Friday of February
        ruleHoliday(12, kLast, Mon, kOf, 5),   // last Monday of May
        ruleHoliday(13, kLast, kDay, kOf, 2),  // last day of February
        ruleHoliday(14, kLast, Sun, kOf, 12),  // last Sunday of December
        ruleHoliday(15, 1, Sun, kOf, 7),       // first Sunday of July
        ruleHoliday(16, 4, Thu, kOf, 11),      // fourth Thursday of November
        ruleHoliday(17, 0, kDay, kOf, 4, 31),  // day 31 of April
        ruleHoliday(18, 3, kDay, kOf, 3),      // day 3 of March
        ruleHoliday(19, 0, kDay, kOf, 12, 31), // day 31 of December
        ruleHoliday(20, 1, Tue, kOf, 1),       // first Tuesday of January
        // Before / after a fixed date.
        fromFixedDate(30, QDate(2013, 12, 25), 1, Sun, kAfter),  // first Sunday after Christmas
        fromFixedDate(31, QDate(2000, 12, 25), 4, Sun, kBefore), // fourth Sunday before Christmas
        fromFixedDate(32, QDate(2000, 2, 29), 1, kDay, kAfter),  // day after a leap day
        fromFixedDate(33, QDate(2000, 1, 31), 1, kMonth, kAfter),
        fromFixedDate(34, QDate(2000, 3, 31), 1, kMonth, kBefore),
        fromFixedDate(35, QDate(2000, 12, 25), 2, kWeek, kBefore),
        fromFixedDate(36, QDate(2000, 12, 31), 1, kDay, kAfter), // New Year's Day of the next year
        fromFixedDate(37, QDate(2000, 1, 1), 1, Sat, kBefore),   // last Saturday of the year before
        fromFixedDate(38, QDate(2000, 12, 31), kLast, kDay, kBefore),
        // Before / after another holiday.
        anchoredOn(40, 4, 0, kDay, kAfter, 49),  // 49 days after 1 March
        anchoredOn(41, 99, 1, kDay, kAfter),     // anchor row missing
        anchoredOn(42, 11, 1, kDay, kAfter),     // anchor is an in-month rule outside its month
        anchoredOn(43, 2, 1, kDay, kBefore),     // anchor is 29 February
        anchoredOn(44, 70, 1, Mon, kAfter),      // anchor has the yearly filter
        anchoredOn(45, 53, 0, kDay, kAfter, 10), // chain: Easter -> 53 -> 45
        anchoredOn(46, 14, 1, Sun, kAfter),      // first Sunday after the last Sunday of December
        // Easter anchors.
        ruleHoliday(50, 2, kDay, kBefore, kAnchorWesternEaster),     // Good Friday
        ruleHoliday(51, 0, kDay, kAfter, kAnchorOrthodoxEaster, 49), // Orthodox Pentecost
        ruleHoliday(52, 2, kDay, kBefore, kAnchorOrthodoxEaster),    // Orthodox Good Friday
        ruleHoliday(53, 0, kDay, kAfter, kAnchorWesternEaster, 0),   // Easter Sunday itself
        ruleHoliday(54, 0, kDay, kAfter, kAnchorWesternEaster, 39),  // Ascension
        ruleHoliday(55, 1, Thu, kBefore, kAnchorWesternEaster),      // Maundy Thursday
        ruleHoliday(56, 1, kWeek, kAfter, kAnchorWesternEaster),     // a week after Easter
        ruleHoliday(57, 1, Sun, kAfter, kAnchorOrthodoxEaster),      // the Sunday after
        ruleHoliday(58, 1, kMonth, kBefore, kAnchorWesternEaster),
        // Yearly filter.
        everyNYears(fromFixedDate(70, QDate(2000, 6, 1), 1, kDay, kAfter), 4, 2004),
        everyNYears(fromFixedDate(71, QDate(2005, 12, 25), 1, Sun, kAfter), 2, 2006),
        everyNYears(fromFixedDate(72, QDate(2005, 12, 25), 1, Sun, kAfter), 2, 2005),
        everyNYears(ruleHoliday(73, 0, Fri, kOf, 2, 5), 4, 2004),
        // Date lists.
        dateList(80, {QDate(2006, 4, 23), QDate(2007, 4, 8)}),
        dateList(81, {QDate(2007, 4, 8), QDate(2007, 4, 15)}),
        dateList(82, {}),
        dateList(83, {QDate(2007, 12, 31), QDate(2008, 1, 1)}, "\n"),
        rawDateList(84, QString("x\r\n") + Date2Text(QDate(2007, 3, 1)) + "\r\n\r\n 5" + QChar(2) + "3" +
                            QChar(2) + "2007 \r\n"),
        rawDateList(85, QString("1") + QChar(2) + "\r3" + QChar(2) + "2007\r\n"),
        // Kinds without a rule.
        ofKind(90, 0),
        ofKind(91, 4),
    };
}

// One lookup: the id of a calendarRows row and a reference date whose year is the year to date.
// expected may be kNoDate, kPlaceholderDate or kDayZero.
struct RuleCase {
    const char* name;
    qint64 id;
    QDate reference;
    QDate expected;
};

class HolidayRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(HolidayRuleTest, DateInTheYearOfTheReference)
{
    const RuleCase& c = GetParam();
    // A fresh HolidayRules per case, so each case starts from its own object.
    const HolidayRules rules(calendarRows());
    EXPECT_EQ(rules.date(c.id, c.reference), c.expected);
}

// Mid-year references. The answer is the date in the reference's year whether it falls before or
// after the reference; first_tuesday_january_on_the_first, asked on 31 December, shows this.
const QDate k2007(2007, 6, 15);
const QDate k2008(2008, 6, 15);
const QDate kNewYearEve2007(2007, 12, 31);

// An in-month rule whose day is not in the month gives kPlaceholderDate, such as a fifth Friday in
// February 2007 or 31 April; the yearly filter passes it through in a series year. kNoDate comes
// from a missing anchor, a leap-day anchor in a common year, an anchor that is itself a
// placeholder, or a filtered year. Christmas 2005 was a Sunday, so the first Sunday after it is 1
// January 2006. A month after 31 January clamps to 28 or 29 February.
INSTANTIATE_TEST_SUITE_P(
    Rules, HolidayRuleTest,
    ::testing::Values(
        // Fixed day and month.
        RuleCase{"fixed", 1, k2007, QDate(2007, 12, 25)},
        RuleCase{"fixed_asked_on_1_january", 1, QDate(2008, 1, 1), QDate(2008, 12, 25)},
        RuleCase{"fixed_leap_day_common_year_has_no_date", 2, k2007, kNoDate},
        RuleCase{"fixed_leap_day_leap_year", 2, k2008, QDate(2008, 2, 29)},
        RuleCase{"fixed_ignores_yearly_filter", 3, QDate(2005, 1, 1), QDate(2005, 5, 1)},
        // In month.
        RuleCase{"second_monday_january_2007", 10, k2007, QDate(2007, 1, 8)},
        RuleCase{"second_monday_january_2008", 10, k2008, QDate(2008, 1, 14)},
        RuleCase{"fifth_friday_of_february_missing", 11, k2007, kPlaceholderDate},
        RuleCase{"fifth_friday_of_leap_february", 11, k2008, QDate(2008, 2, 29)},
        RuleCase{"last_monday_may", 12, k2007, QDate(2007, 5, 28)},
        RuleCase{"last_day_february_common", 13, k2007, QDate(2007, 2, 28)},
        RuleCase{"last_day_february_leap", 13, k2008, QDate(2008, 2, 29)},
        RuleCase{"last_sunday_december", 14, kNewYearEve2007, QDate(2007, 12, 30)},
        RuleCase{"last_sunday_december_on_the_31st", 14, QDate(2006, 1, 1), QDate(2006, 12, 31)},
        RuleCase{"first_sunday_on_the_first", 15, k2007, QDate(2007, 7, 1)},
        RuleCase{"fourth_thursday_november", 16, k2007, QDate(2007, 11, 22)},
        RuleCase{"day_31_of_april_missing", 17, k2007, kPlaceholderDate},
        RuleCase{"day_3_of_march", 18, k2008, QDate(2008, 3, 3)},
        RuleCase{"day_31_of_december", 19, kNewYearEve2007, QDate(2007, 12, 31)},
        RuleCase{"first_tuesday_january_on_the_first", 20, QDate(2008, 12, 31), QDate(2008, 1, 1)},
        // Before / after a fixed date.
        RuleCase{"first_sunday_after_christmas", 30, k2007, QDate(2007, 12, 30)},
        RuleCase{"christmas_on_sunday_gives_next_year", 30, QDate(2005, 3, 1), QDate(2006, 1, 1)},
        RuleCase{"fourth_sunday_before_christmas", 31, k2007, QDate(2007, 12, 2)},
        RuleCase{"fourth_sunday_before_christmas_on_sunday", 31, QDate(2011, 1, 1), QDate(2011, 11, 27)},
        RuleCase{"anchor_leap_day_common_year", 32, k2007, kNoDate},
        RuleCase{"anchor_leap_day_leap_year", 32, k2008, QDate(2008, 3, 1)},
        RuleCase{"month_after_31_january_common", 33, k2007, QDate(2007, 2, 28)},
        RuleCase{"month_after_31_january_leap", 33, k2008, QDate(2008, 2, 29)},
        RuleCase{"month_before_31_march", 34, k2007, QDate(2007, 2, 28)},
        RuleCase{"two_weeks_before_christmas", 35, k2007, QDate(2007, 12, 11)},
        RuleCase{"day_after_new_year_eve", 36, kNewYearEve2007, QDate(2008, 1, 1)},
        RuleCase{"saturday_before_new_year", 37, QDate(2008, 1, 1), QDate(2007, 12, 29)},
        RuleCase{"five_days_before_new_year_eve", 38, k2007, QDate(2007, 12, 26)},
        // Before / after another holiday.
        RuleCase{"49_days_after_holiday", 40, k2007, QDate(2007, 4, 19)},
        RuleCase{"49_days_after_holiday_leap", 40, k2008, QDate(2008, 4, 19)},
        RuleCase{"missing_anchor_row", 41, k2007, kNoDate},
        RuleCase{"anchor_outside_its_month", 42, k2007, kNoDate},
        RuleCase{"anchor_inside_its_month", 42, k2008, QDate(2008, 3, 1)},
        RuleCase{"anchor_without_date_this_year", 43, k2007, kNoDate},
        RuleCase{"anchor_leap_day", 43, k2008, QDate(2008, 2, 28)},
        RuleCase{"anchor_filtered_out", 44, QDate(2007, 1, 1), kNoDate},
        RuleCase{"anchor_in_its_year", 44, QDate(2008, 1, 1), QDate(2008, 6, 9)},
        RuleCase{"chain_through_easter", 45, QDate(2024, 1, 1), QDate(2024, 4, 10)},
        RuleCase{"after_last_sunday_of_december", 46, QDate(2007, 1, 1), QDate(2008, 1, 6)},
        // Easter anchors.
        RuleCase{"good_friday_2024", 50, QDate(2024, 1, 1), QDate(2024, 3, 29)},
        RuleCase{"good_friday_2025", 50, QDate(2025, 12, 31), QDate(2025, 4, 18)},
        RuleCase{"orthodox_pentecost_2024", 51, QDate(2024, 1, 1), QDate(2024, 6, 23)},
        RuleCase{"orthodox_pentecost_2025", 51, QDate(2025, 1, 1), QDate(2025, 6, 8)},
        RuleCase{"orthodox_good_friday_2024", 52, QDate(2024, 1, 1), QDate(2024, 5, 3)},
        RuleCase{"easter_sunday_itself", 53, QDate(2008, 1, 1), QDate(2008, 3, 23)},
        RuleCase{"ascension_2024", 54, QDate(2024, 1, 1), QDate(2024, 5, 9)},
        RuleCase{"maundy_thursday_2024", 55, QDate(2024, 1, 1), QDate(2024, 3, 28)},
        RuleCase{"week_after_easter", 56, QDate(2024, 1, 1), QDate(2024, 4, 7)},
        RuleCase{"sunday_after_orthodox_easter", 57, QDate(2024, 1, 1), QDate(2024, 5, 12)},
        RuleCase{"month_before_easter", 58, QDate(2024, 1, 1), QDate(2024, 2, 29)},
        // Every N years.
        RuleCase{"every_4_years_2004", 70, QDate(2004, 1, 1), QDate(2004, 6, 2)},
        RuleCase{"every_4_years_2005", 70, QDate(2005, 1, 1), kNoDate},
        RuleCase{"every_4_years_2006", 70, QDate(2006, 1, 1), kNoDate},
        RuleCase{"every_4_years_2007", 70, QDate(2007, 1, 1), kNoDate},
        RuleCase{"every_4_years_2008", 70, QDate(2008, 1, 1), QDate(2008, 6, 2)},
        RuleCase{"every_4_years_2012", 70, QDate(2012, 1, 1), QDate(2012, 6, 2)},
        RuleCase{"every_4_years_before_start", 70, QDate(2000, 1, 1), kNoDate},
        RuleCase{"filter_judges_year_of_result", 71, QDate(2005, 1, 1), QDate(2006, 1, 1)},
        RuleCase{"filter_judges_year_of_result_out", 72, QDate(2005, 1, 1), kNoDate},
        RuleCase{"filter_year_outside_series", 73, QDate(2005, 1, 1), kNoDate},
        RuleCase{"filter_passes_placeholder_in_series", 73, QDate(2012, 1, 1), kPlaceholderDate},
        RuleCase{"filter_in_series_dated", 73, QDate(2008, 1, 1), QDate(2008, 2, 29)},
        // Date lists.
        RuleCase{"list_year_present", 80, k2007, QDate(2007, 4, 8)},
        RuleCase{"list_year_missing", 80, k2008, kNoDate},
        RuleCase{"list_last_line_of_year_wins", 81, k2007, QDate(2007, 4, 15)},
        RuleCase{"list_empty", 82, k2007, kNoDate},
        RuleCase{"list_line_feeds_only", 83, k2008, QDate(2008, 1, 1)},
        RuleCase{"list_blank_bad_and_padded_lines", 84, k2007, QDate(2007, 3, 5)},
        RuleCase{"list_carriage_return_inside_a_line", 85, k2007, QDate(2007, 3, 1)},
        // Unknown kinds and ids.
        RuleCase{"kind_0_day_zero", 90, k2007, kDayZero}, RuleCase{"kind_4_day_zero", 91, k2007, kDayZero},
        RuleCase{"unknown_id", 12345, k2007, kNoDate}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Rules that could never end ---

struct EndlessCase {
    const char* name;
    // A whole table, since some cases need several rows anchored on each other. Row 1 is always
    // the one asked about.
    QList<Holiday> rows;
};

class EndlessRuleTest : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessRuleTest, HasNoDate)
{
    const HolidayRules rules(GetParam().rows);
    // Asked on 31 December of common and leap years alike. Every year must give kNoDate.
    for (int year : {2000, 2005, 2007, 2008, 2023})
        EXPECT_EQ(rules.date(1, QDate(year, 12, 31)), kNoDate) << year;
}

// Sets only the step of the yearly filter and leaves extra_t5 as the row had it.
Holiday withT5(Holiday h, int t5)
{
    h.t5 = t5;
    return h;
}

// The faults covered are these. A zero or negative count from t1 or extra_t1, or t1 above kLast in
// a month. t2 outside 1..10, or a week or month unit inside a month. t3 outside 1..3, or a kOf
// month outside 1..12. A before/after t4 that is no anchor kind, or a negative yearly step.
// Finally, anchors that loop back, including a row that only hangs on such a loop.
INSTANTIATE_TEST_SUITE_P(
    Rows, EndlessRuleTest,
    ::testing::Values(
        EndlessCase{"zeroth_weekday_of_month", {ruleHoliday(1, 0, Mon, kOf, 3, 0)}},
        EndlessCase{"negative_weekday_of_month", {ruleHoliday(1, 0, Mon, kOf, 3, -2)}},
        EndlessCase{"zeroth_day_of_month", {ruleHoliday(1, 0, kDay, kOf, 3, 0)}},
        EndlessCase{"zeroth_weekday_after_date", {fromFixedDate(1, QDate(2000, 5, 1), 0, Mon, kAfter, 0)}},
        EndlessCase{"zeroth_weekday_before_easter",
                    {ruleHoliday(1, 0, Sun, kBefore, kAnchorWesternEaster, 0)}},
        EndlessCase{"negative_weekday_before_date",
                    {fromFixedDate(1, QDate(2000, 5, 1), 0, Mon, kBefore, -1)}},
        EndlessCase{"negative_count_of_days", {fromFixedDate(1, QDate(2000, 5, 1), 0, kDay, kAfter, -3)}},
        EndlessCase{"negative_t1", {fromFixedDate(1, QDate(2000, 5, 1), -1, kDay, kAfter)}},
        EndlessCase{"t1_out_of_range_in_month", {ruleHoliday(1, 6, Mon, kOf, 3)}},
        EndlessCase{"t2_zero", {ruleHoliday(1, 1, 0, kOf, 3)}},
        EndlessCase{"t2_eleven", {fromFixedDate(1, QDate(2000, 5, 1), 1, 11, kAfter)}},
        EndlessCase{"t2_negative", {ruleHoliday(1, 1, -4, kOf, 3)}},
        EndlessCase{"t2_weeks_in_month", {ruleHoliday(1, 1, kWeek, kOf, 3)}},
        EndlessCase{"last_of_weeks", {ruleHoliday(1, kLast, kMonth, kOf, 3)}},
        EndlessCase{"t3_zero", {ruleHoliday(1, 1, Mon, 0, 3)}},
        EndlessCase{"t3_four", {ruleHoliday(1, 1, Mon, 4, 3)}},
        EndlessCase{"month_zero", {ruleHoliday(1, 1, Mon, kOf, 0)}},
        EndlessCase{"month_thirteen", {ruleHoliday(1, 1, Mon, kOf, 13)}},
        EndlessCase{"anchor_month_number", {ruleHoliday(1, 1, Mon, kAfter, 5)}},
        EndlessCase{"anchor_seventeen", {ruleHoliday(1, 1, Mon, kAfter, 17)}},
        EndlessCase{"negative_every_n_years",
                    {withT5(fromFixedDate(1, QDate(2000, 5, 1), 1, kDay, kAfter), -1)}},
        EndlessCase{"anchored_on_itself", {anchoredOn(1, 1, 1, kDay, kAfter)}},
        EndlessCase{"two_anchored_on_each_other",
                    {anchoredOn(1, 2, 1, kDay, kAfter), anchoredOn(2, 1, 1, Mon, kBefore)}},
        EndlessCase{"three_in_a_cycle",
                    {anchoredOn(1, 2, 1, kDay, kAfter), anchoredOn(2, 3, 1, kDay, kAfter),
                     anchoredOn(3, 1, 1, kDay, kAfter)}},
        EndlessCase{"anchored_on_a_cycle",
                    {anchoredOn(1, 2, 1, kDay, kAfter), anchoredOn(2, 3, 1, kDay, kAfter),
                     anchoredOn(3, 2, 1, kDay, kAfter)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HolidayRules, LongChainWithoutCycleIsDated)
{
    // Builds 300 rows, each one day after the row before, starting from 20 December. The chain
    // runs into the next year: the year asked sets only where row 1 lies, and later links are
    // carried past 31 December 2007.
    QList<Holiday> rows{fixedHoliday(1, 12, 20)};
    for (int id = 2; id <= 300; ++id)
        rows << anchoredOn(id, id - 1, 1, kDay, kAfter);
    const HolidayRules rules(rows);
    EXPECT_EQ(rules.date(300, QDate(2007, 1, 1)), QDate(2007, 12, 20).addDays(299));
    EXPECT_EQ(rules.date(2, QDate(2007, 1, 1)), QDate(2007, 12, 21));
}

// Values a package may carry and no editor writes: computed in range, never overflowing.
TEST(HolidayRules, ExtremeFieldsComputeWithoutOverflow)
{
    // Every 3 years from INT_MIN: 2024 - INT_MIN = 2147485672 = 1 (mod 3), 2026 - INT_MIN = 0.
    Holiday everyThird = ruleHoliday(1, 1, Mon, kOf, 5);
    // First Monday of May every 3 years, counted from INT_MIN. 2026 passes, giving 4 May 2026.
    everyThird.t5 = 3;
    everyThird.extra_t5 = INT_MIN;
    // A step of INT_MAX from INT_MIN. 2026 - INT_MIN = 2147485674 leaves 2027 over INT_MAX, so
    // 2026 is not in the series.
    Holiday everyMax = ruleHoliday(2, 1, Mon, kOf, 5);
    everyMax.t5 = INT_MAX;
    everyMax.extra_t5 = INT_MIN;
    // Thirteen holidays each INT_MAX months after the last: the first step is already beyond any date.
    QList<Holiday> rows{everyThird, everyMax, fixedHoliday(10, 1, 1)};
    for (int id = 11; id <= 23; ++id)
        rows << anchoredOn(id, id - 1, 0, kMonth, kAfter, INT_MAX);
    // Rows 24 and 25 step INT_MAX days, or INT_MAX Sundays, away from 1 January, which also lies
    // beyond any date.
    rows << anchoredOn(24, 10, 0, kDay, kBefore, INT_MAX) << anchoredOn(25, 10, 0, Sun, kAfter, INT_MAX);
    rows << fixedHoliday(INT64_MAX, 3, 8); // an id the memo's hash must not overflow on
    const HolidayRules rules(rows);
    EXPECT_EQ(rules.date(1, QDate(2024, 6, 1)), kNoDate);
    EXPECT_EQ(rules.date(1, QDate(2026, 6, 1)), QDate(2026, 5, 4));
    EXPECT_EQ(rules.date(2, QDate(2026, 6, 1)), kNoDate);
    for (qint64 id = 11; id <= 25; ++id)
        EXPECT_EQ(rules.date(id, QDate(2026, 6, 1)), kNoDate) << id;
    EXPECT_EQ(rules.date(INT64_MAX, QDate(2026, 6, 1)), QDate(2026, 3, 8));
    EXPECT_EQ(rules.date(1, QDate(2000000, 6, 1)), kNoDate);
    // Even a plain fixed 1 January has no date in a year this far back.
    EXPECT_EQ(rules.date(10, QDate(-2000000, 6, 1)), kNoDate);
}

TEST(HolidayRules, SameRulesAnswerEachYearOnItsOwn)
{
    // One object is asked about several years in turn. Each answer depends only on the reference's
    // year: Good Friday is 29 March for both a January and a July 2024 reference, even after 2025
    // was asked.
    const HolidayRules rules(calendarRows());
    EXPECT_EQ(rules.date(50, QDate(2024, 1, 1)), QDate(2024, 3, 29));
    EXPECT_EQ(rules.date(50, QDate(2025, 1, 1)), QDate(2025, 4, 18));
    EXPECT_EQ(rules.date(50, QDate(2024, 7, 1)), QDate(2024, 3, 29));
    // Rule 45 chains through 53 to Western Easter: Easter 2025 is 20 April, and 10 days later is
    // 30 April.
    EXPECT_EQ(rules.date(45, QDate(2025, 1, 1)), QDate(2025, 4, 30));
}

// --- The walks the rules describe, compared with the direct computation ---

// n-th weekday of a month by walking day by day with day and week counters.
QDate walkInMonth(int year, int month, int weekday, int n)
{
    QDate day(year, month, 1);
    // k counts days within the current block of seven and c says which block: days 1..7 are block
    // 1, days 8..14 block 2. So the n-th weekday is the one in block n. For the second Monday of
    // January 2007, the 1st is a Monday in block 1, so the walk stops on the 8th.
    int k = 1, c = 1;
    // 62 steps bound the walk; n up to 5 needs at most 34.
    for (int guard = 0; guard < 62; ++guard) {
        if (weekday_number(day) == weekday && c == n)
            break;
        day = day.addDays(1);
        if (++k == 8) {
            k = 1;
            ++c;
        }
    }
    // A fifth weekday missing from the month lands in the next month. The rules report that case
    // as kPlaceholderDate.
    return day.month() == month ? day : kPlaceholderDate;
}

QDate walkLastInMonth(int year, int month, int weekday)
{
    QDate day(year, month, 1);
    // Steps to the first day of the next month, then back one day at a time to the last matching
    // weekday.
    while (day.month() == month)
        day = day.addDays(1);
    do
        day = day.addDays(-1);
    while (weekday_number(day) != weekday);
    return day;
}

QDate walkFromAnchor(QDate day, int weekday, int n, int direction)
{
    int count = 0;
    // Counts matching weekdays strictly after (direction +1) or before (-1) the anchor. With n at
    // least 1, the first step happens before any count, so the anchor itself never counts.
    while (weekday_number(day) != weekday || count != n) {
        day = day.addDays(direction);
        if (weekday_number(day) == weekday)
            ++count;
    }
    return day;
}

TEST(HolidayRules, InMonthWeekdaysEqualTheDayByDayWalk)
{
    for (int weekday = Sun; weekday <= Sat; ++weekday) {
        for (int n = 1; n <= kLast; ++n) {
            for (int month = 1; month <= 12; ++month) {
                // Row 1 asks for the n-th weekday. For kLast it uses t1 = 0 with extra_t1 = 5, the
                // fifth; for t1 of 1..4 the extra_t1 of 5 plays no part. Row 2 checks the
                // last-in-month form.
                const HolidayRules rules({ruleHoliday(1, n == kLast ? 0 : n, weekday, kOf, month, 5),
                                          ruleHoliday(2, kLast, weekday, kOf, month)});
                for (int year = 1999; year <= 2029; ++year) {
                    ASSERT_EQ(rules.date(1, QDate(year, 1, 1)), walkInMonth(year, month, weekday, n))
                        << weekday << " " << n << " " << month << " " << year;
                    ASSERT_EQ(rules.date(2, QDate(year, 1, 1)), walkLastInMonth(year, month, weekday))
                        << weekday << " " << month << " " << year;
                }
            }
        }
    }
}

TEST(HolidayRules, WeekdaysAroundAnAnchorEqualTheDayByDayWalk)
{
    // Anchors sit at month ends, on 29 February and around the turn of the year, so the walks
    // cross months and years.
    const QList<QDate> anchors{QDate(2000, 1, 1),   QDate(2000, 1, 31),  QDate(2000, 2, 28),
                               QDate(2000, 2, 29),  QDate(2000, 3, 1),   QDate(2000, 4, 30),
                               QDate(2000, 12, 23), QDate(2000, 12, 25), QDate(2000, 12, 28),
                               QDate(2000, 12, 31)};
    for (const QDate& anchor : anchors) {
        for (int weekday = Sun; weekday <= Sat; ++weekday) {
            for (int n = 1; n <= 6; ++n) {
                // t1 = 0, so the count n comes from extra_t1. Here n runs 1..6, past any in-month
                // limit.
                const HolidayRules rules({fromFixedDate(1, anchor, 0, weekday, kBefore, n),
                                          fromFixedDate(2, anchor, 0, weekday, kAfter, n)});
                for (int year = 2003; year <= 2012; ++year) {
                    const QDate placed(year, anchor.month(), anchor.day());
                    // 29 February has no date in common years, where the rules give kNoDate, as
                    // rule 32 shows. Those years are skipped.
                    if (!placed.isValid())
                        continue;
                    ASSERT_EQ(rules.date(1, QDate(year, 6, 1)), walkFromAnchor(placed, weekday, n, -1))
                        << qPrintable(anchor.toString()) << " " << weekday << " " << n << " " << year;
                    ASSERT_EQ(rules.date(2, QDate(year, 6, 1)), walkFromAnchor(placed, weekday, n, +1))
                        << qPrintable(anchor.toString()) << " " << weekday << " " << n << " " << year;
                }
            }
        }
    }
}

// --- Reading from the database ---

class HolidayStoreTest : public ::testing::Test {
protected:
    // t needs seven values: t1, t2, t3, t4, t5, extra_t1 and extra_t5, in that order.
    // extra_t4_data is always 1 January 2000. Returns the new row's id.
    qint64 insert(const QString& name, int tip, const QDate& data, QList<int> t, qint64 anchorId = 0,
                  const QString& random = "-")
    {
        env.db().run("INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4, t5, extra_t1, extra_t5, "
                     "extra_t4_id, extra_t4_data, random) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     name, data, tip, t[0], t[1], t[2], t[3], t[4], t[5], t[6], anchorId, QDate(2000, 1, 1),
                     random);
        return env.db().lastInsertId();
    }
    test::TestEnvironment env;
};

TEST_F(HolidayStoreTest, ComputesFromStoredRows)
{
    // Easter Sunday is stored as 0 days after Western Easter, and Pentecost as 49 days after that
    // row, by id.
    const qint64 easter =
        insert("Easter", 2, QDate(2000, 1, 1), {0, kDay, kAfter, kAnchorWesternEaster, 0, 0, 0});
    const qint64 pentecost =
        insert("Pentecost", 2, QDate(2000, 1, 1), {0, kDay, kAfter, kAnchorHoliday, 0, 49, 0}, easter);
    const qint64 list = insert("Listed", 3, QDate(2000, 1, 1), {0, 0, 0, 0, 0, 0, 0}, 0,
                               Date2Text(QDate(2007, 5, 2)) + "\r\n" + Date2Text(QDate(2008, 5, 3)));
    const qint64 fixed = insert("It's fixed", 1, QDate(2000, 12, 31), {0, 0, 0, 0, 0, 0, 0});

    // Easter 2024 is 31 March; 49 days later is 19 May.
    EXPECT_EQ(calc_urmatoarea_sarb(env.db(), pentecost, QDate(2024, 5, 1)), QDate(2024, 5, 19));
    EXPECT_EQ(calc_urmatoarea_sarb(env.db(), list, QDate(2008, 1, 1)), QDate(2008, 5, 3));
    EXPECT_EQ(calc_urmatoarea_sarb(env.db(), fixed, QDate(2008, 1, 1)), QDate(2008, 12, 31));
    EXPECT_EQ(calc_urmatoarea_sarb(env.db(), 9999, QDate(2008, 1, 1)), kNoDate);

    // Rules loaded from the database keep insertion order, and the apostrophe in the last name
    // survives the round trip.
    const HolidayRules rules(env.db());
    ASSERT_EQ(rules.rows().size(), 4);
    EXPECT_EQ(rules.rows()[3].denumire, "It's fixed");
    EXPECT_EQ(rules.date(easter, QDate(2025, 1, 1)), QDate(2025, 4, 20));

    bool found = false;
    // found reports whether the id exists. The anchor fields come back as inserted.
    const Holiday row = read_holiday(env.db(), pentecost, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(row.extra_t4_id, easter);
    EXPECT_EQ(row.extra_t1, 49);
    EXPECT_EQ(row.t4, kAnchorHoliday);
    read_holiday(env.db(), 9999, &found);
    EXPECT_FALSE(found);
}

// A chain of holidays each one day after the one before, far longer than a stack could follow one
// call per link: every one is dated and the upcoming list is built over them.
TEST_F(HolidayStoreTest, ChainOf200000AnchoredHolidaysIsDatedWithoutExhaustingTheStack)
{
    constexpr int kChain = 200000;
    const qint64 base = insert("Base, fixed 1 March", 1, QDate(2000, 3, 1), {0, 0, 0, 0, 0, 0, 0});
    qint64 last = base;
    {
        // All rows go in under one transaction through one prepared statement, reset before each
        // new set of bindings.
        Transaction transaction(env.db());
        Statement add =
            env.db().prepare("INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4, extra_t4_id)"
                             " VALUES (?1, '2000-01-01', 2, 1, ?2, ?3, ?4, ?5)");
        for (int k = 1; k < kChain; ++k) {
            add.reset();
            add.bindAll(QString("%1 days after the base").arg(k), int(kDay), int(kAfter), int(kAnchorHoliday),
                        last);
            add.exec();
            last = env.db().lastInsertId();
        }
        transaction.commit();
    }

    const HolidayRules rules(env.db());
    ASSERT_EQ(rules.rows().size(), kChain);
    EXPECT_EQ(rules.date(last, QDate(2007, 6, 1)), QDate(2007, 3, 1).addDays(kChain - 1));
    // Ids are consecutive from base, so base + 1000 is 1000 days after 1 March.
    EXPECT_EQ(rules.date(base + 1000, QDate(2007, 6, 1)), QDate(2007, 3, 1).addDays(1000));
    // In 2008 the leap day lies before the 1 March base, so base + 2 is still 3 March.
    EXPECT_EQ(rules.date(base + 2, QDate(2008, 6, 1)), QDate(2008, 3, 3));

    lista_curenta(env.db(), QDate(2007, 2, 27)); // a notice of 4 days: 1, 2 and 3 March
    QList<QPair<qint64, QDate>> listed;
    for (const CurentRow& row : read_curent(env.db()))
        listed.append({row.id, row.data});
    // Only the base and its first two links fall in the window; the other 199997 rows are left
    // out.
    EXPECT_EQ(listed,
              (QList<QPair<qint64, QDate>>{
                  {base, QDate(2007, 3, 1)}, {base + 1, QDate(2007, 3, 2)}, {base + 2, QDate(2007, 3, 3)}}));
}

TEST_F(HolidayStoreTest, DependentsAreTheRulesAnchoredOnTheHoliday)
{
    const qint64 base = insert("Base", 1, QDate(2000, 3, 1), {0, 0, 0, 0, 0, 0, 0});
    insert("After base", 2, QDate(2000, 1, 1), {1, kDay, kAfter, kAnchorHoliday, 0, 0, 0}, base);
    insert("Before base", 2, QDate(2000, 1, 1), {1, Mon, kBefore, kAnchorHoliday, 0, 0, 0}, base);
    insert("Fixed-date rule", 2, QDate(2000, 1, 1), {1, kDay, kAfter, kAnchorFixedDate, 0, 0, 0}, base);
    // Only rows with t4 = kAnchorHoliday pointing at base count. The fixed-date rule also holds
    // base's id in extra_t4_id, yet it is not listed.
    EXPECT_EQ(dependent_holidays(env.db(), base), QStringList({"After base", "Before base"}));
    // A holiday that no rule is anchored on gives an empty list.
    EXPECT_TRUE(dependent_holidays(env.db(), base + 1).isEmpty());
}

} // namespace
