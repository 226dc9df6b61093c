/*
 * Checks that the month summary from sumar_luna agrees with the month list that lista_luna writes
 * and read_curent reads back. A fixture crowds some days with contacts, holidays and events and
 * covers month and year edges. The list is grouped by day, and for several per-day limits each
 * day's counts by kind, first rows and completeness are compared against it. The tests also check
 * that lista_zi returns each day's whole list, that a summary leaves a stored upcoming list
 * untouched and logs its build, and that an invalid month gives an empty summary.
 */
#include "engine/month_summary.h"

#include "calendar_language.h"
#include "engine/upcoming.h"
#include "support/calendar_fixture.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace pinvara {
// Readable rows in failure messages.
void PrintTo(const CurentRow& row, std::ostream* os)
{
    *os << "{" << row.nume.toStdString() << ", " << row.data.toString(Qt::ISODate).toStdString() << ", tip "
        << row.tip << ", id " << row.id << "}";
}
} // namespace pinvara

namespace {

// Every kind of row, 29 February in a leap and a common year, the last days of months and of the
// year, names that tie (same name, other kind or id) and names whose binary order differs from
// their UTF-16 order, with days busier than the summary keeps.
void add_fixture(Database& db)
{
    // In 2007 this contact is dated 28 February, the crowded day, while in 2008 it keeps the 29th.
    test::add_contact(db, "Zed, 29 February", 29, 2, 0);
    test::add_contact(db, "adam", 28, 2, 0);
    // Two contacts named Ana on the same day differ only in notice and id, so the order of tied
    // names is checked.
    test::add_contact(db, "Ana", 28, 2, 0);
    test::add_contact(db, "Ana", 28, 2, 3);
    // U+FF21 sorts before U+1F600 by code point or UTF-8 bytes but after it in UTF-16, where
    // U+1F600 becomes a surrogate pair below U+FF21; the summary's first rows must follow the
    // list's order.
    test::add_contact(db, QString::fromUtf8("\xEF\xBC\xA1 wide"), 28, 2, 0);      // U+FF21
    test::add_contact(db, QString::fromUtf8("\xF0\x9F\x98\x80 smile"), 28, 2, 0); // U+1F600
    test::add_contact(db, QString::fromUtf8("\xC8\x98tefan"), 28, 2, 0);          // U+0218
    // The false last argument keeps this contact out of the anniversaries, and the summary must
    // skip it exactly as the list does.
    test::add_contact(db, "Not an anniversary, 28 February", 28, 2, 0, false);
    // Contacts on the first and last days of months and of the year feed the March, January,
    // December and April cases.
    test::add_contact(db, "1 March", 1, 3, 0);
    test::add_contact(db, "31 January", 31, 1, 2);
    test::add_contact(db, "1 January", 1, 1, 5);
    test::add_contact(db, "31 December", 31, 12, 1);
    test::add_contact(db, "30 April", 30, 4, 0);

    // A holiday named Ana on the crowded day ties with the Ana contacts across kinds.
    test::add_fixed_holiday(db, "Ana", 28, 2);
    // The month list shows this fixed holiday only in leap years.
    test::add_fixed_holiday(db, "Fixed 29 February", 29, 2);
    // The month list places this rule holiday on 28 February 2007 and 29 February 2008.
    test::add_rule_holiday(db, "Last day of February", {.t1 = 5, .t2 = 8, .t3 = 1, .t4 = 2});
    test::add_fixed_holiday(db, "New Year", 1, 1);
    test::add_fixed_holiday(db, "Year end", 31, 12);

    // The month list shows this monthly event on the last day of shorter months.
    test::add_event(db, "Every 31st, clamped", QDate(2007, 1, 31), 1);
    test::add_event(db, "Every 10 days", QDate(2007, 1, 1), 3, 10);
    // A daily event puts a row on every day of every tested month.
    test::add_event(db, "Daily since 1950", QDate(1950, 1, 1), 3, 1);
    test::add_event(db, "Ana", QDate(2006, 2, 28), 2);
    test::add_event(db, "Yearly on 29 February", QDate(2004, 2, 29), 2);
    // The emoji and wide names repeat the UTF-16 ordering check among events.
    test::add_event(db, QString::fromUtf8("\xF0\x9F\x98\x80 daily"), QDate(2006, 1, 1), 3, 1);
    test::add_event(db, QString::fromUtf8("\xEF\xBC\xA1 daily"), QDate(2006, 1, 1), 3, 1);
    // Its end date lies before every tested month, so it must never be counted.
    test::add_event(db, "Weekly, ended in January", QDate(2007, 1, 1), 0, 0, 0, QDate(2007, 1, 31));
    test::add_event(db, "Once on 30 April", QDate(2007, 4, 30), 6);
}

// The month list as the calendar once read it: its rows by day of the month.
std::array<QList<CurentRow>, 32> month_list_by_day(Database& db, int month, int year)
{
    // Writes the month's rows into the table that read_curent returns; this list is the reference
    // for the summary.
    lista_luna(db, month, year, QDate(year, month, 1));
    // Indexed by day of month, so slot 0 stays empty and so do days past the month's end.
    std::array<QList<CurentRow>, 32> days;
    for (const CurentRow& row : read_curent(db)) {
        // Only rows with a valid date inside the asked month are kept.
        if (row.data.isValid() && row.data.month() == month)
            days[row.data.day()].append(row);
    }
    return days;
}

// One tested month; name becomes the test's suffix, so it must be a valid test-name identifier.
struct SummaryCase {
    const char* name;
    int month;
    int year;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonthSummaryMatchesTheList : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(MonthSummaryMatchesTheList, CountsFirstRowsAndWholeDays)
{
    const SummaryCase& c = GetParam();
    test::TestEnvironment env;
    test::CalendarLanguage language;
    Database& db = env.db();
    add_fixture(db);
    // The expected rows come from the same database before any summary is built.
    const std::array<QList<CurentRow>, 32> expected = month_list_by_day(db, c.month, c.year);
    int busiest = 0;
    for (const QList<CurentRow>& rows : expected)
        busiest = std::max(busiest, int(rows.size()));
    // If no day held more than three rows, limits 1 and 3 would never truncate and complete()
    // would never be tested false.
    ASSERT_GT(busiest, 3) << "the fixture must have a day busier than the smallest summary";

    // 1 and 3 cut the busy days, kDaySummaryRows is the default limit, and 1000 keeps every row so
    // first must equal the whole day.
    for (const int perDay : {1, 3, kDaySummaryRows, 1000}) {
        const MonthSummary summary = sumar_luna(db, c.month, c.year, perDay);
        EXPECT_EQ(summary.month, c.month);
        EXPECT_EQ(summary.year, c.year);
        // Days 29 to 31 are checked even in shorter months; their expected lists are empty, so the
        // summary must count nothing there.
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(testing::Message() << "day " << day << ", " << perDay << " rows a day");
            const QList<CurentRow>& rows = expected[day];
            const DaySummary& got = summary.days[day];
            const auto count = [&](int tip) {
                return int(std::count_if(rows.begin(), rows.end(),
                                         [tip](const CurentRow& r) { return r.tip == tip; }));
            };
            EXPECT_EQ(got.contacts, count(kCurentContact));
            EXPECT_EQ(got.holidays, count(kCurentHoliday));
            EXPECT_EQ(got.events, count(kCurentEvent));
            // mid(0, perDay) yields the whole list when it is shorter, so first must hold exactly
            // the leading rows in the list's own order, ties and UTF-16 names included.
            EXPECT_EQ(got.first, rows.mid(0, perDay));
            // complete() must be true exactly when the day fits the limit; a day of four rows with
            // perDay 3 must give false.
            EXPECT_EQ(got.complete(), rows.size() <= perDay);
        }
    }
    // The whole list of each day, as the busy days' menus and tooltips read it.
    const QDate first(c.year, c.month, 1);
    // Walks each day until addDays crosses into the next month.
    for (QDate date = first; date.month() == c.month; date = date.addDays(1)) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // lista_zi must return the day's full list, not the truncated summary rows.
        EXPECT_EQ(lista_zi(db, date), expected[date.day()]);
    }
}

// February 2007 folds 29 February items onto the 28th, February 2008 keeps them apart, and the
// other months cover the first and last days of months and of the year.
INSTANTIATE_TEST_SUITE_P(Months, MonthSummaryMatchesTheList,
                         ::testing::Values(SummaryCase{"FebruaryOfACommonYear", 2, 2007},
                                           SummaryCase{"FebruaryOfALeapYear", 2, 2008},
                                           SummaryCase{"January", 1, 2008}, SummaryCase{"December", 12, 2007},
                                           SummaryCase{"April", 4, 2007}, SummaryCase{"March", 3, 2007}),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

TEST(MonthSummary, LeavesTheUpcomingListAlone)
{
    test::TestEnvironment env;
    test::CalendarLanguage language;
    Database& db = env.db();
    add_fixture(db);
    // Stores the upcoming list for 27 February, which must survive the summary and day-list calls
    // below.
    lista_curenta(db, QDate(2007, 2, 27));
    const QList<CurentRow> upcoming = read_curent(db);
    ASSERT_FALSE(upcoming.isEmpty());

    const MonthSummary summary = sumar_luna(db, 2, 2007);
    // With the default limit, 28 February holds more rows than the summary keeps, so first is cut
    // to kDaySummaryRows.
    EXPECT_GT(summary.days[28].count(), kDaySummaryRows);
    EXPECT_EQ(summary.days[28].first.size(), kDaySummaryRows);
    EXPECT_FALSE(lista_zi(db, QDate(2007, 2, 28)).isEmpty());
    // Neither sumar_luna nor lista_zi may overwrite the stored upcoming rows.
    EXPECT_EQ(read_curent(db), upcoming);
    EXPECT_TRUE(env.logText().contains("] Creat sumarul lunii February 2007 in "));
}

TEST(MonthSummary, InvalidMonthIsEmpty)
{
    test::TestEnvironment env;
    Database& db = env.db();
    add_fixture(db);
    // Month 13 has no days, so every slot of the summary stays empty instead of failing.
    const MonthSummary summary = sumar_luna(db, 13, 2007);
    for (const DaySummary& day : summary.days)
        EXPECT_EQ(day.count(), 0);
    // An invalid date yields an empty day list.
    EXPECT_TRUE(lista_zi(db, QDate()).isEmpty());
}

} // namespace
