/*
 * Checks the date helpers of engine/dates.h against the known language table from
 * calendar_language.h. Every test runs in DatesTest, whose language member loads that table. Its
 * SetUp sets settings().format_data to 0, the style that two-argument calls of formateaza_data
 * read, and TearDown restores default settings. The parametrised suites cover compact and ISO date
 * text, month and weekday names, the three date styles, and filling '*' with ordinal endings. They
 * also cover ages in years, months and days, zodiac signs, and next-birthday and relative-day
 * phrases.
 */
#include "engine/dates.h"

#include "calendar_language.h"
#include "core/settings.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// The separator between day, month and year in compact date text.
const QChar kSep(0x02);

class DatesTest : public ::testing::Test {
protected:
    // Style 0 is the style most expected texts in this file assume.
    void SetUp() override { settings().format_data = 0; }
    void TearDown() override { settings() = Settings{}; }
    // Built before SetUp and destroyed after TearDown, so the texts stay loaded for the whole
    // test.
    test::CalendarLanguage language;
};

// --- Compact date text ---

TEST_F(DatesTest, CompactTextHasNoLeadingZerosAndReadsBackWhateverTheLocale)
{
    // 9 January 2008 is written as 9, 1 and 2008 with no padding.
    const QString text = Date2Text(QDate(2008, 1, 9));
    EXPECT_EQ(text, QString("9") + kSep + "1" + kSep + "2008");
    // Reading back gives the same day, for a leap day and for a year's last day as well.
    EXPECT_EQ(Text2Date(text), QDate(2008, 1, 9));
    EXPECT_EQ(Text2Date(Date2Text(QDate(2000, 2, 29))), QDate(2000, 2, 29));
    EXPECT_EQ(Text2Date(Date2Text(QDate(1999, 12, 31))), QDate(1999, 12, 31));
}

TEST_F(DatesTest, CompactTextThatIsNotADateReadsAsInvalid)
{
    // Empty text, missing parts, 29 February of a common year, a letter and month 13 all read as
    // an invalid date, not as some nearby day.
    EXPECT_FALSE(Text2Date("").isValid());
    EXPECT_FALSE(Text2Date("-").isValid());
    EXPECT_FALSE(Text2Date(QString("9") + kSep + "1").isValid());
    EXPECT_FALSE(Text2Date(QString("29") + kSep + "2" + kSep + "2007").isValid());
    EXPECT_FALSE(Text2Date(QString("x") + kSep + "2" + kSep + "2007").isValid());
    EXPECT_FALSE(Text2Date(QString("1") + kSep + "13" + kSep + "2007").isValid());
}

// Spellings that Date2Text does not produce but that still read: padded numbers, blanks, a plus
// sign and a carriage return left at the end of a line.
TEST_F(DatesTest, CompactTextInOtherSpellingsReadsAsBefore)
{
    const struct {
        const char* name;
        QString text;
        QDate expected;
    } cases[] = {
        {"leading zeros", QString("09") + kSep + "01" + kSep + "2008", QDate(2008, 1, 9)},
        {"blanks around the parts", QString(" 9 ") + kSep + "1 " + kSep + " 2008", QDate(2008, 1, 9)},
        {"plus sign", QString("+9") + kSep + "1" + kSep + "2008", QDate(2008, 1, 9)},
        {"empty day", QString() + kSep + "1" + kSep + "2008", QDate()},
        {"empty year", QString("9") + kSep + "1" + kSep, QDate()},
        {"four parts", QString("9") + kSep + "1" + kSep + "2008" + kSep + "1", QDate()},
        {"year too large for a number", QString("9") + kSep + "1" + kSep + "99999999999", QDate()},
        {"carriage return left on the line", QString("9") + kSep + "1" + kSep + "2008\r", QDate(2008, 1, 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text2Date(c.text), c.expected) << c.name;
}

// iso_date_text has to match Qt's own formatting, including years under 1000, year 10000, a
// negative year and an invalid date.
TEST_F(DatesTest, IsoDateTextIsTheFormattersText)
{
    const QList<QDate> dates{
        QDate(1, 1, 1),     QDate(999, 12, 31),  QDate(1000, 1, 1),  QDate(1899, 12, 30), QDate(2000, 2, 29),
        QDate(2007, 10, 9), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15),   QDate()};
    for (const QDate& date : dates)
        EXPECT_EQ(iso_date_text(date), date.toString("yyyy-MM-dd")) << qPrintable(date.toString(Qt::ISODate));
    // Every day from late 1999 to early 2001, which crosses two year ends and the leap day of
    // 2000.
    for (QDate date(1999, 12, 25); date <= QDate(2001, 1, 5); date = date.addDays(1))
        ASSERT_EQ(iso_date_text(date), date.toString("yyyy-MM-dd"));
}

// --- Names ---

TEST_F(DatesTest, WeekdaysCountFromSunday)
{
    // Qt counts Monday as 1 and Sunday as 7; weekday_number starts instead at Sunday as 1.
    EXPECT_EQ(weekday_number(QDate(2007, 1, 7)), 1);  // Sunday
    EXPECT_EQ(weekday_number(QDate(2007, 1, 8)), 2);  // Monday
    EXPECT_EQ(weekday_number(QDate(2007, 1, 13)), 7); // Saturday
}

TEST_F(DatesTest, NamesOutsideTheirTablesAreEmpty)
{
    // Names are numbered from 1; 0 and one past the last number give an empty text.
    EXPECT_EQ(nume_luna(1), "January");
    EXPECT_EQ(nume_luna(12), "December");
    EXPECT_EQ(nume_luna(0), "");
    EXPECT_EQ(nume_luna(13), "");
    EXPECT_EQ(nume_zi(1), "Sunday");
    EXPECT_EQ(nume_zi(7), "Saturday");
    EXPECT_EQ(nume_zi(0), "");
    EXPECT_EQ(nume_zi(8), "");
}

// --- formateaza_data ---

struct FormatCase {
    const char* name;
    QDate date;
    const char* format;
    // The style passed to formateaza_data, which otherwise comes from settings().format_data.
    int style;
    const char* expected;
};

class FormatTest : public DatesTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, GivesTheShapeOfItsStyle)
{
    const FormatCase& c = GetParam();
    // The style is passed explicitly here, so the setting plays no part.
    EXPECT_EQ(formateaza_data(c.date, c.format, c.style), QString::fromUtf8(c.expected));
}

const QDate k3Feb2007(2007, 2, 3); // a Saturday

// Style 0 writes the day first with the month in lower case. Style 1 puts the month first with a
// comma before the year, and style 2 writes numbers joined by dots. A lone mmmm keeps the table's
// capital letter. nxdddd adds the date in brackets after the weekday, month first in style 2, and
// nxd adds only the day. An unknown format gives an empty text, as does style 3 for a format that
// depends on style, while mmmm ignores even style 7.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(
        FormatCase{"long_style0", k3Feb2007, "dd mmmm yyyy", 0, "03 february 2007"},
        FormatCase{"long_style1", k3Feb2007, "dd mmmm yyyy", 1, "February 03, 2007"},
        FormatCase{"long_style2", k3Feb2007, "dd mmmm yyyy", 2, "03.02.2007"},
        FormatCase{"weekday_long_style0", k3Feb2007, "dddd, dd mmmm yyyy", 0, "Saturday, 03 february 2007"},
        FormatCase{"weekday_long_style1", k3Feb2007, "dddd, dd mmmm yyyy", 1, "Saturday, February 03, 2007"},
        FormatCase{"weekday_long_style2", k3Feb2007, "dddd, dd mmmm yyyy", 2, "Saturday, 03.02.2007"},
        FormatCase{"month_keeps_case", k3Feb2007, "mmmm", 0, "February"},
        FormatCase{"day_month_style0", k3Feb2007, "dd mmmm", 0, "03 february"},
        FormatCase{"day_month_style1", k3Feb2007, "dd mmmm", 1, "February 03"},
        FormatCase{"day_month_style2", k3Feb2007, "dd mmmm", 2, "03 February"},
        FormatCase{"month_year_plain_year", QDate(999, 7, 1), "mmmm yyyy", 0, "July 999"},
        FormatCase{"weekday", k3Feb2007, "dddd", 2, "Saturday"},
        FormatCase{"nxdddd_style0", k3Feb2007, "nxdddd", 0, "Saturday (03 february)"},
        FormatCase{"nxdddd_style1", k3Feb2007, "nxdddd", 1, "Saturday (February 03)"},
        FormatCase{"nxdddd_style2_month_first", k3Feb2007, "nxdddd", 2, "Saturday (02.03)"},
        FormatCase{"nxd", QDate(2007, 12, 31), "nxd", 1, "Monday (31)"},
        FormatCase{"leap_day", QDate(2008, 2, 29), "dd mmmm yyyy", 2, "29.02.2008"},
        FormatCase{"unknown_format", k3Feb2007, "yyyy-mm-dd", 0, ""},
        FormatCase{"style_out_of_range", k3Feb2007, "dd mmmm yyyy", 3, ""},
        FormatCase{"style_free_format_with_odd_style", k3Feb2007, "mmmm", 7, "February"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two-argument call reads settings().format_data anew each time, so changing the setting
// between calls changes the result.
TEST_F(DatesTest, StyleComesFromTheSettingAtEachCall)
{
    settings().format_data = 2;
    EXPECT_EQ(formateaza_data(k3Feb2007, "dd mmmm yyyy"), "03.02.2007");
    settings().format_data = 1;
    EXPECT_EQ(formateaza_data(k3Feb2007, "dd mmmm yyyy"), "February 03, 2007");
}

// --- text_cu_numar ---

struct NumberCase {
    const char* name;
    const char* key;
    const char* value;
    const char* expected;
};

class NumberTextTest : public DatesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTextTest, PutsTheValueAtTheStar)
{
    const NumberCase& c = GetParam();
    // QString(c.value) picks the text overload; the qint64 overload is checked separately.
    EXPECT_EQ(text_cu_numar(c.key, QString(c.value)), QString::fromUtf8(c.expected));
}

// The ordinal template is "the *th time". A value ending in 1, 2 or 3 turns th into st, nd or rd,
// but 11, 12, 13 and 111 keep th while 102 gives nd, so the last two digits decide. Padding is
// kept, so 01 gives 01st, and a value that does not end in a digit keeps th. Only the first star
// is filled, a text without a star comes back unchanged, a missing key gives an empty text, and a
// doubled key gives its first entry.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(NumberCase{"first", "ordinal", "1", "the 1st time"},
                      NumberCase{"second", "ordinal", "2", "the 2nd time"},
                      NumberCase{"third", "ordinal", "3", "the 3rd time"},
                      NumberCase{"fourth", "ordinal", "4", "the 4th time"},
                      NumberCase{"eleventh", "ordinal", "11", "the 11th time"},
                      NumberCase{"twelfth", "ordinal", "12", "the 12th time"},
                      NumberCase{"thirteenth", "ordinal", "13", "the 13th time"},
                      NumberCase{"twenty_first", "ordinal", "21", "the 21st time"},
                      NumberCase{"twenty_second", "ordinal", "22", "the 22nd time"},
                      NumberCase{"twenty_third", "ordinal", "23", "the 23rd time"},
                      NumberCase{"thirtieth", "ordinal", "30", "the 30th time"},
                      NumberCase{"thirty_first", "ordinal", "31", "the 31st time"},
                      NumberCase{"hundred_eleventh", "ordinal", "111", "the 111th time"},
                      NumberCase{"hundred_second", "ordinal", "102", "the 102nd time"},
                      NumberCase{"zero_padded_one", "ordinal", "01", "the 01st time"},
                      NumberCase{"zero_padded_two", "ordinal", "02", "the 02nd time"},
                      NumberCase{"name_in_ordinal_text", "ordinal", "Ana", "the Anath time"},
                      NumberCase{"single_star", "single", "42", "value <42> here"},
                      NumberCase{"name", "single", "C:/x y", "value <C:/x y> here"},
                      NumberCase{"only_first_star", "two_stars", "7", "7 and *"},
                      NumberCase{"no_star_unchanged", "plain", "5", "no placeholder"},
                      NumberCase{"missing_key_empty", "no_such_key", "5", ""},
                      NumberCase{"duplicated_key_first_entry", "dup", "5", "first entry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatesTest, NumbersAreWrittenInDecimal)
{
    // The number is written in plain decimal before the star is filled, so the ordinal rule
    // applies to it just as to text.
    EXPECT_EQ(text_cu_numar("peste_x_zile", qint64(12)), "in 12 days");
    EXPECT_EQ(text_cu_numar("ordinal", qint64(22)), "the 22nd time");
}

// --- calcDate ---

struct AgeCase {
    const char* name;
    QDate datain;
    QDate today;
    // The text calcDate gives for the long form.
    const char* longText;
    // The text calcDate gives for whole years only.
    const char* years;
};

class AgeTest : public DatesTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeTest, CountsYearsMonthsAndDays)
{
    const AgeCase& c = GetParam();
    // true asks for years, months and days; false asks for whole years only.
    EXPECT_EQ(calcDate(c.datain, true, c.today), QString(c.longText));
    EXPECT_EQ(calcDate(c.datain, false, c.today), QString(c.years));
}

// Years, then months, then days are added, and an addition past a month's end stops at its last
// day. 31 January 2005 plus one month is 28 February, so 1 March is one month and one day. From 29
// February 2000, 28 February 2001 is 11 months (to 29 January) and 30 days, and 1 March 2001 is
// one year (to the 28th) and one day. The order of the two dates does not matter.
INSTANTIATE_TEST_SUITE_P(Ages, AgeTest,
                         ::testing::Values(AgeCase{"month_end_clamped", QDate(2005, 1, 31), QDate(2005, 3, 1),
                                                   "0 years, 1 months and 1 days", "0"},
                                           AgeCase{"future_counts_the_same", QDate(2005, 3, 1),
                                                   QDate(2005, 1, 31), "0 years, 1 months and 1 days", "0"},
                                           AgeCase{"same_day", QDate(2007, 5, 5), QDate(2007, 5, 5),
                                                   "0 years, 0 months and 0 days", "0"},
                                           AgeCase{"birthday_today", QDate(1970, 12, 31), QDate(2007, 12, 31),
                                                   "37 years, 0 months and 0 days", "37"},
                                           AgeCase{"day_before_birthday", QDate(1970, 12, 31),
                                                   QDate(2007, 12, 30), "36 years, 11 months and 30 days",
                                                   "36"},
                                           AgeCase{"new_year_after_birthday", QDate(1970, 12, 31),
                                                   QDate(2008, 1, 1), "37 years, 0 months and 1 days", "37"},
                                           AgeCase{"leap_day_in_common_year", QDate(2000, 2, 29),
                                                   QDate(2001, 2, 28), "0 years, 11 months and 30 days", "0"},
                                           AgeCase{"leap_day_next_march", QDate(2000, 2, 29),
                                                   QDate(2001, 3, 1), "1 years, 0 months and 1 days", "1"},
                                           AgeCase{"leap_day_to_leap_day", QDate(2000, 2, 29),
                                                   QDate(2004, 2, 29), "4 years, 0 months and 0 days", "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Zodiac ---

struct SignCase {
    const char* name;
    int day, month;
    int index;
    const char* text;
};

class SignTest : public DatesTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignTest, BoundariesAreTheTwentiethAndTwentyFirst)
{
    const SignCase& c = GetParam();
    // Signs are counted from 1 for the one that starts on 21 March; 0 marks a month outside 1 to
    // 12.
    EXPECT_EQ(index_zodie(c.day, c.month), c.index);
    // Only Aries, Taurus and Capricorn have texts in the loaded table, so the other signs read as
    // empty.
    EXPECT_EQ(zodie(c.day, c.month), QString(c.text));
}

// Day 20 and earlier belong to the sign that began the month before, and day 21 and later to the
// sign that begins in this month. Capricorn therefore spans the new year from 21 December to 20
// January.
INSTANTIATE_TEST_SUITE_P(
    Signs, SignTest,
    ::testing::Values(
        SignCase{"aries_last", 20, 4, 1, "Aries"}, SignCase{"taurus_first", 21, 4, 2, "Taurus"},
        SignCase{"aries_first", 21, 3, 1, "Aries"}, SignCase{"pisces_last", 20, 3, 12, ""},
        SignCase{"gemini", 21, 5, 3, ""}, SignCase{"cancer", 20, 7, 4, ""}, SignCase{"leo", 21, 7, 5, ""},
        SignCase{"virgo", 20, 9, 6, ""}, SignCase{"libra", 21, 9, 7, ""}, SignCase{"scorpio", 20, 11, 8, ""},
        SignCase{"sagittarius", 20, 12, 9, ""}, SignCase{"capricorn_december", 21, 12, 10, "Capricorn"},
        SignCase{"capricorn_new_year_eve", 31, 12, 10, "Capricorn"},
        SignCase{"capricorn_new_year", 1, 1, 10, "Capricorn"},
        SignCase{"capricorn_last", 20, 1, 10, "Capricorn"}, SignCase{"aquarius_first", 21, 1, 11, ""},
        SignCase{"aquarius_last", 20, 2, 11, ""}, SignCase{"leap_day_pisces", 29, 2, 12, ""},
        SignCase{"day_past_month_end_is_its_last", 31, 4, 2, "Taurus"},
        SignCase{"month_out_of_range", 5, 13, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Next birthday ---

struct BirthdayCase {
    const char* name;
    QDate stored;
    QDate today;
    QDate next;
};

class BirthdayTest : public DatesTest, public ::testing::WithParamInterface<BirthdayCase> {};

TEST_P(BirthdayTest, NextBirthdayIncludesToday)
{
    const BirthdayCase& c = GetParam();
    // The first day on or after today that has the stored day and month.
    EXPECT_EQ(urmatoarea_aniversare(c.stored, c.today), c.next);
}

// A 29 February birthday falls on 28 February in common years and on the 29th in leap years. Asked
// on 28 February 2027 it is today, and from 1 March 2027 the next one is 29 February 2028. Past
// the year's end, the following year is taken.
INSTANTIATE_TEST_SUITE_P(
    Birthdays, BirthdayTest,
    ::testing::Values(
        BirthdayCase{"leap_birthday_common_year", QDate(2000, 2, 29), QDate(2007, 1, 1), QDate(2007, 2, 28)},
        BirthdayCase{"leap_birthday_leap_year", QDate(2000, 2, 29), QDate(2008, 1, 1), QDate(2008, 2, 29)},
        BirthdayCase{"leap_birthday_read_as_28th_today", QDate(2000, 2, 29), QDate(2027, 2, 28),
                     QDate(2027, 2, 28)},
        BirthdayCase{"after_28th_comes_leap_day", QDate(2000, 2, 29), QDate(2027, 3, 1), QDate(2028, 2, 29)},
        BirthdayCase{"after_leap_day_comes_28th", QDate(2000, 2, 29), QDate(2008, 3, 1), QDate(2009, 2, 28)},
        BirthdayCase{"today", QDate(2000, 6, 15), QDate(2007, 6, 15), QDate(2007, 6, 15)},
        BirthdayCase{"passed_yesterday", QDate(2000, 6, 15), QDate(2007, 6, 16), QDate(2008, 6, 15)},
        BirthdayCase{"new_year_asked_on_new_year_eve", QDate(2000, 1, 1), QDate(2007, 12, 31),
                     QDate(2008, 1, 1)},
        BirthdayCase{"new_year_eve_asked_on_new_year", QDate(2000, 12, 31), QDate(2008, 1, 1),
                     QDate(2008, 12, 31)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatesTest, NextBirthdayPhraseByDaysLeft)
{
    // The phrase follows the days left: 0 gives today, 1 gives tomorrow, anything else a count.
    // From 15 March 2007 the next 14 March is 365 days away, counting 29 February 2008.
    EXPECT_EQ(urmatoarea_aniversare_text(QDate(2000, 3, 14), QDate(2007, 3, 14)), "next: today");
    EXPECT_EQ(urmatoarea_aniversare_text(QDate(2000, 3, 14), QDate(2007, 3, 13)), "next: tomorrow");
    EXPECT_EQ(urmatoarea_aniversare_text(QDate(2000, 1, 1), QDate(2007, 12, 29)), "next: in 3 days");
    EXPECT_EQ(urmatoarea_aniversare_text(QDate(2000, 3, 14), QDate(2007, 3, 15)), "next: in 365 days");
}

TEST_F(DatesTest, DayMonthInYearReadsLeapDayAs28thInCommonYears)
{
    // 2100 is a century year not divisible by 400, so it is not a leap year and 29 February
    // becomes the 28th.
    EXPECT_EQ(day_month_in_year(QDate(2000, 2, 29), 2100), QDate(2100, 2, 28));
    EXPECT_EQ(day_month_in_year(QDate(2000, 2, 29), 2000), QDate(2000, 2, 29));
    EXPECT_EQ(day_month_in_year(QDate(2000, 12, 31), 2007), QDate(2007, 12, 31));
    // An invalid stored date stays invalid for any year.
    EXPECT_FALSE(day_month_in_year(QDate(), 2007).isValid());
}

// --- Relative days ---

TEST_F(DatesTest, RelativeDayPhrases)
{
    const QDate today(2007, 12, 30);
    // Past days use the ago text with no separate word for yesterday, so 29 December is 1 days
    // ago.
    EXPECT_EQ(relative_day_text(today, today), "Today");
    EXPECT_EQ(relative_day_text(QDate(2007, 12, 31), today), "Tomorrow");
    EXPECT_EQ(relative_day_text(QDate(2008, 1, 2), today), "in 3 days");
    EXPECT_EQ(relative_day_text(QDate(2007, 12, 29), today), "1 days ago");
    EXPECT_EQ(relative_day_text(QDate(2007, 12, 1), today), "29 days ago");
}

TEST_F(DatesTest, ListsWriteTodayAndTomorrowInLowerCase)
{
    const QDate today(2007, 12, 31);
    // The date in style 0, followed in brackets by the relative phrase, with the table's Today and
    // Tomorrow lowered to today and tomorrow.
    EXPECT_EQ(date_with_relative_day(today, today), "31 december 2007 (today)");
    EXPECT_EQ(date_with_relative_day(QDate(2008, 1, 1), today), "01 january 2008 (tomorrow)");
    EXPECT_EQ(date_with_relative_day(QDate(2008, 1, 5), today), "05 january 2008 (in 5 days)");
}

} // namespace
