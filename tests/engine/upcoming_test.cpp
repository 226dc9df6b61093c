/*
 * Tests the builders that fill the curent table and read it back through read_curent, mostly as
 * name and date strings so that order is checked too. lista_curenta lists, for a given today,
 * contacts within their own notice days, holidays within the notice days from settings, events
 * near their next occurrence and tasks with alerts. lista_luna lists one whole month, and the
 * upcoming list comes back when lista_curenta runs again. totaluri counts and captions each tab,
 * and varsta_contact gives a contact's age.
 */
#include "engine/upcoming.h"

#include "calendar_language.h"
#include "core/settings.h"
#include "engine/holidays.h"
#include "engine/tasks.h"
#include "support/calendar_fixture.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// "name date" for every row of curent, in reading order.
QStringList curent_texts(Database& db)
{
    QStringList texts;
    for (const CurentRow& row : read_curent(db))
        texts << row.nume + " " + row.data.toString("yyyy-MM-dd");
    return texts;
}

// --- one contact, holiday or event and the days around its notice window ---

struct DueCase {
    const char* name;
    QDate today;
    QString expected; // "" when the item is not listed
};

void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string case_name(const ::testing::TestParamInfo<DueCase>& info)
{
    return info.param.name;
}

class BirthdayWindow : public ::testing::TestWithParam<DueCase> {};

TEST_P(BirthdayWindow, ListedExactlyInsideTheNotice)
{
    const DueCase& c = GetParam();
    test::TestEnvironment env;
    Database& db = env.db();
    // As the names show, the numbers after the name are day, month and days of notice.
    test::add_contact(db, "10 March, 3 days", 10, 3, 3);
    test::add_contact(db, "2 January, 5 days", 2, 1, 5);
    // 29 February contacts are dated 28 February in common years, and their notice counts back
    // from that day.
    test::add_contact(db, "29 February, on the day", 29, 2, 0);
    test::add_contact(db, "29 February, 3 days", 29, 2, 3);
    test::add_contact(db, "31 December, 1 day", 31, 12, 1);
    test::add_contact(db, "1 March, 1 day", 1, 3, 1); // notice day 29 February
    // Not an anniversary, so despite its notice it never appears.
    test::add_contact(db, "Not an anniversary, 10 March", 10, 3, 7, false);

    lista_curenta(db, c.today);
    // The expected text joins rows with " | ", in date order and by name within a day.
    EXPECT_EQ(curent_texts(db), c.expected.isEmpty() ? QStringList() : c.expected.split(" | "));
}

// A 3-day notice lists 10 March from 7 to 10 March, and 2 January with 5 days is listed from 28
// December with next year's date. In 2007 and 2027 both 29 February contacts fall on 28 February,
// where the 1 March one-day notice also starts; in 2008 they keep the 29th.
INSTANTIATE_TEST_SUITE_P(
    Upcoming, BirthdayWindow,
    ::testing::Values(
        DueCase{"March6", {2007, 3, 6}, ""}, DueCase{"March7", {2007, 3, 7}, "10 March, 3 days 2007-03-10"},
        DueCase{"March10", {2007, 3, 10}, "10 March, 3 days 2007-03-10"},
        DueCase{"March11", {2007, 3, 11}, ""}, DueCase{"December27", {2007, 12, 27}, ""},
        DueCase{"December28", {2007, 12, 28}, "2 January, 5 days 2008-01-02"},
        DueCase{"December30", {2007, 12, 30}, "31 December, 1 day 2007-12-31 | 2 January, 5 days 2008-01-02"},
        DueCase{"December31", {2007, 12, 31}, "31 December, 1 day 2007-12-31 | 2 January, 5 days 2008-01-02"},
        DueCase{"January1", {2008, 1, 1}, "2 January, 5 days 2008-01-02"},
        DueCase{"January2", {2008, 1, 2}, "2 January, 5 days 2008-01-02"},
        DueCase{"January3", {2008, 1, 3}, ""}, DueCase{"CommonYearFebruary24", {2007, 2, 24}, ""},
        DueCase{"CommonYearFebruary25", {2007, 2, 25}, "29 February, 3 days 2007-02-28"},
        DueCase{"CommonYearFebruary27", {2007, 2, 27}, "29 February, 3 days 2007-02-28"},
        DueCase{"CommonYearFebruary28",
                {2007, 2, 28},
                "29 February, 3 days 2007-02-28 | 29 February, on the day 2007-02-28 | "
                "1 March, 1 day 2007-03-01"},
        DueCase{"CommonYearMarch1", {2007, 3, 1}, "1 March, 1 day 2007-03-01"},
        DueCase{"CommonYearMarch2", {2007, 3, 2}, ""},
        DueCase{"Year2027February28",
                {2027, 2, 28},
                "29 February, 3 days 2027-02-28 | 29 February, on the day 2027-02-28 | "
                "1 March, 1 day 2027-03-01"},
        DueCase{"LeapYearFebruary25", {2008, 2, 25}, ""},
        DueCase{"LeapYearFebruary26", {2008, 2, 26}, "29 February, 3 days 2008-02-29"},
        DueCase{"LeapYearFebruary28", {2008, 2, 28}, "29 February, 3 days 2008-02-29"},
        DueCase{"LeapYearFebruary29",
                {2008, 2, 29},
                "29 February, 3 days 2008-02-29 | 29 February, on the day 2008-02-29 | "
                "1 March, 1 day 2008-03-01"},
        DueCase{"LeapYearMarch1", {2008, 3, 1}, "1 March, 1 day 2008-03-01"}),
    case_name);

class HolidayNotice : public ::testing::TestWithParam<DueCase> {};

TEST_P(HolidayNotice, ListedFromNoticeDayToTheDay)
{
    const DueCase& c = GetParam();
    test::TestEnvironment env;
    // Holiday notice comes from settings rather than from each holiday: 4 days here.
    settings().nr_zile_avertizare_sarbatori = 4;
    Database& db = env.db();
    test::add_fixed_holiday(db, "New Year", 1, 1);
    test::add_fixed_holiday(db, "Second of January", 2, 1);
    test::add_fixed_holiday(db, "Midsummer", 24, 6);
    // A rule holiday tied to 25 December 2007; the case comment below gives its date.
    test::add_rule_holiday(
        db, "First Sunday after Christmas",
        {.t1 = 1, .t2 = 1, .t3 = 3, .t4 = kAnchorFixedDate, .extra_t4_data = QDate(2007, 12, 25)});

    lista_curenta(db, c.today);
    EXPECT_EQ(curent_texts(db), c.expected.isEmpty() ? QStringList() : c.expected.split(" | "));
}

// Each holiday is listed from four days before through its day. On 29 December three holidays
// overlap across the year end, and the Sunday drops off once it has passed.
INSTANTIATE_TEST_SUITE_P(
    Upcoming, HolidayNotice,
    ::testing::Values(
        DueCase{"FiveDaysBefore", {2007, 6, 19}, ""},
        DueCase{"FourDaysBefore", {2007, 6, 20}, "Midsummer 2007-06-24"},
        DueCase{"ThreeDaysBefore", {2007, 6, 21}, "Midsummer 2007-06-24"},
        DueCase{"OnTheDay", {2007, 6, 24}, "Midsummer 2007-06-24"}, DueCase{"DayAfter", {2007, 6, 25}, ""},
        // 30 December 2007 is the first Sunday after Christmas.
        DueCase{"December27", {2007, 12, 27}, "First Sunday after Christmas 2007-12-30"},
        DueCase{
            "December28", {2007, 12, 28}, "First Sunday after Christmas 2007-12-30 | New Year 2008-01-01"},
        DueCase{"December29",
                {2007, 12, 29},
                "First Sunday after Christmas 2007-12-30 | New Year 2008-01-01 | "
                "Second of January 2008-01-02"},
        DueCase{"December31", {2007, 12, 31}, "New Year 2008-01-01 | Second of January 2008-01-02"},
        DueCase{"January1", {2008, 1, 1}, "New Year 2008-01-01 | Second of January 2008-01-02"},
        DueCase{"January2", {2008, 1, 2}, "Second of January 2008-01-02"}),
    case_name);

TEST(HolidayNoticeDays, OnTheDayListsOnlyTodaysHolidayAndYearEndStartsOn23December)
{
    test::TestEnvironment env;
    Database& db = env.db();
    test::add_fixed_holiday(db, "New Year", 1, 1);
    test::add_fixed_holiday(db, "Tomorrow's", 15, 3);
    test::add_fixed_holiday(db, "Today's", 14, 3);

    settings().nr_zile_avertizare_sarbatori = 0;
    // With notice 0, tomorrow's holiday stays out and only today's is listed.
    lista_curenta(db, QDate(2007, 3, 14));
    EXPECT_EQ(curent_texts(db), QStringList{"Today's 2007-03-14"});

    settings().nr_zile_avertizare_sarbatori = 10;
    // With 10 days, 22 December, ten days before New Year, is not yet listed, while 23 December
    // is.
    lista_curenta(db, QDate(2007, 12, 22));
    EXPECT_EQ(curent_texts(db), QStringList());
    lista_curenta(db, QDate(2007, 12, 23));
    EXPECT_EQ(curent_texts(db), QStringList{"New Year 2008-01-01"});
}

TEST(UpcomingTasks, AlertsFollowStatusAndReminderChoiceAndSortLast)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // After the list name come status and reminder choice: 0 none, 1 while open, 2 until started,
    // as the names say.
    test::add_task(db, "waiting, remind while open", "L", kWaiting, 1);
    test::add_task(db, "waiting, remind until started", "L", kWaiting, 2);
    test::add_task(db, "in progress, remind while open", "L", kInProgress, 1);
    test::add_task(db, "in progress, remind until started", "L", kInProgress, 2);
    test::add_task(db, "waiting, no reminder", "L", kWaiting, 0);
    test::add_task(db, "completed, remind while open", "L", kCompleted, 1);
    test::add_task(db, "delayed, remind while open", "L", kDelayed, 1);
    test::add_contact(db, "Birthday", 14, 5, 0);

    lista_curenta(db, QDate(2007, 5, 14));
    const QList<CurentRow> rows = read_curent(db);
    QStringList texts;
    for (const CurentRow& row : rows)
        texts << row.nume + " " + row.data.toString("yyyy-MM-dd") + " " + QString::number(row.tip) + " " +
                     row.extra;
    // Waiting tasks with either reminder and in-progress tasks reminding while open are listed;
    // completed, delayed and no-reminder ones are not. Task rows have tip 4, are dated the next 1
    // January, come after the contact and follow name order here, and extra holds a different
    // number for waiting and in-progress tasks.
    EXPECT_EQ(texts, (QStringList{"Birthday 2007-05-14 1 ", "in progress, remind while open 2008-01-01 4 2",
                                  "waiting, remind until started 2008-01-01 4 1",
                                  "waiting, remind while open 2008-01-01 4 1"}));

    // On 1 January the task rows carry today.
    lista_curenta(db, QDate(2008, 1, 1));
    // value(0) gives a default row when the list is empty, so an empty list also fails this check.
    EXPECT_EQ(read_curent(db).value(0).data, QDate(2008, 1, 1));
}

TEST(UpcomingEvents, CurrentEventsWithTheirOccurrence)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // 16 March 2007 is a Friday.
    test::add_event(db, "Friday weekly, 2 days notice", QDate(2007, 1, 5), 0, 0, 2);
    test::add_event(db, "Daily since 1950", QDate(1950, 1, 1), 3, 1, 0);
    test::add_event(db, "Weekly on Monday, ends 13 March", QDate(2007, 1, 1), 0, 0, 7, QDate(2007, 3, 13));
    test::add_event(db, "Once on 14 March", QDate(2007, 3, 14), 6, 0, 0);
    test::add_event(db, "Once on 13 March, 3 days notice", QDate(2007, 3, 13), 6, 0, 3);
    test::add_event(db, "Every 0 days (does not move)", QDate(2007, 3, 1), 3, 0, 7);

    lista_curenta(db, QDate(2007, 3, 13)); // Tuesday
    // On Tuesday 13 March the daily event and that day's one-off are listed. The Friday event is
    // three days off with two days of notice, the Monday weekly's end day is not a Monday, the 14
    // March one-off has no notice, and the every-0-days event is not listed.
    EXPECT_EQ(curent_texts(db),
              (QStringList{"Daily since 1950 2007-03-13", "Once on 13 March, 3 days notice 2007-03-13"}));
    lista_curenta(db, QDate(2007, 3, 14)); // Wednesday
    // On Wednesday the Friday event enters its two-day notice and is listed with its occurrence
    // date, after today's rows.
    EXPECT_EQ(curent_texts(db), (QStringList{"Daily since 1950 2007-03-14", "Once on 14 March 2007-03-14",
                                             "Friday weekly, 2 days notice 2007-03-16"}));
}

// --- the month list ---

TEST(MonthList, HoldsTheMonthAndTheUpcomingListComesBack)
{
    test::TestEnvironment env;
    test::CalendarLanguage language;
    Database& db = env.db();
    test::add_contact(db, "29 February", 29, 2, 0);
    test::add_contact(db, "1 February", 1, 2, 7);
    test::add_contact(db, "1 March", 1, 3, 0);
    test::add_contact(db, "Not an anniversary, 2 February", 2, 2, 0, false);
    test::add_fixed_holiday(db, "Fixed 29 February", 29, 2);
    test::add_rule_holiday(db, "Last day of February", {.t1 = 5, .t2 = 8, .t3 = 1, .t4 = 2});
    test::add_event(db, "Every 31st, clamped", QDate(2007, 1, 31), 1);
    test::add_event(db, "Every 10 days", QDate(2007, 1, 1), 3, 10);
    test::add_event(db, "Weekly, ended in January", QDate(2007, 1, 1), 0, 0, 0, QDate(2007, 1, 31));

    // Notice does not widen the month list: the 1 February contact with 7 days appears once, on
    // its day. In 2007 the contact moves to the 28th but the fixed 29 February holiday is absent;
    // within a day contacts precede holidays and events.
    lista_luna(db, 2, 2007, QDate(2007, 3, 14));
    EXPECT_EQ(curent_texts(db),
              (QStringList{"1 February 2007-02-01", "Every 10 days 2007-02-10", "Every 10 days 2007-02-20",
                           "29 February 2007-02-28", "Last day of February 2007-02-28",
                           "Every 31st, clamped 2007-02-28"}));
    EXPECT_TRUE(env.logText().contains("] Creat lista evenimente February 2007 in "));

    // Every 10 days from 1 January 2007 reaches 5, 15 and 25 February 2008, because 2007's 365
    // days leave a remainder of 5.
    lista_luna(db, 2, 2008, QDate(2007, 3, 14));
    EXPECT_EQ(
        curent_texts(db),
        (QStringList{"1 February 2008-02-01", "Every 10 days 2008-02-05", "Every 10 days 2008-02-15",
                     "Every 10 days 2008-02-25", "29 February 2008-02-29", "Fixed 29 February 2008-02-29",
                     "Last day of February 2008-02-29", "Every 31st, clamped 2008-02-29"}));

    // Building the upcoming list replaces the month rows.
    lista_curenta(db, QDate(2007, 3, 1));
    EXPECT_EQ(curent_texts(db), QStringList{"1 March 2007-03-01"});
    EXPECT_TRUE(env.logText().contains("] Creat lista evenimente curente in "));
}

TEST(Builders, WorkInsideACallersTransactionThatIsRolledBack)
{
    test::TestEnvironment env;
    Database& db = env.db();
    test::add_contact(db, "Birthday", 14, 3, 0);
    lista_curenta(db, QDate(2007, 3, 14));
    {
        // The test expects this uncommitted transaction to roll back when it leaves scope.
        Transaction untouched(db);
        lista_luna(db, 7, 2007, QDate(2007, 3, 14));
        // July holds nothing, so inside the transaction the table is empty.
        EXPECT_EQ(read_curent(db).size(), 0);
    }
    // After the rollback the earlier upcoming row is back.
    EXPECT_EQ(curent_texts(db), QStringList{"Birthday 2007-03-14"});
}

TEST(Totals, CountsEveryTabAndWritesCaptions)
{
    test::TestEnvironment env;
    Database& db = env.db();
    test::add_contact(db, "a", 1, 1, 0);
    test::add_contact(db, "b", 2, 1, 0, false);
    test::add_fixed_holiday(db, "h", 1, 1);
    test::add_event(db, "e", QDate(2007, 1, 1), 6);
    test::add_task(db, "t1", "Home", 1, 0);
    test::add_task(db, "t2", "Home", 1, 0);
    test::add_task(db, "t3", "Work", 1, 0);
    db.run("INSERT INTO notes (titlu, textnota) VALUES ('n', 'x')");

    const Totals totals = totaluri(db);
    // aniversari leaves out the non-anniversary contact that contacts counts.
    EXPECT_EQ(totals.aniversari, 1);
    EXPECT_EQ(totals.contacts, 2);
    EXPECT_EQ(totals.notes, 1);
    EXPECT_EQ(totals.tasks, 3);
    // Two distinct list names: Home and Work.
    EXPECT_EQ(totals.taskLists, 2);
    EXPECT_EQ(totals.holidays, 1);
    EXPECT_EQ(totals.events, 1);
    EXPECT_TRUE(env.logText().contains("] Aflat total inregistrari pentru fiecare categorie in "));

    const auto captions = totaluri_captions(totals);
    ASSERT_EQ(captions.size(), 6);
    // Caption 2 is the task tab: it starts with the list count and shows the task count in
    // parentheses.
    EXPECT_EQ(captions[2].first, "TTSK");
    EXPECT_TRUE(captions[2].second.startsWith("2 ")) << captions[2].second.toStdString();
    EXPECT_TRUE(captions[2].second.contains(" (3 ")) << captions[2].second.toStdString();
}

TEST(ContactAge, FromBirthYearAndEmptyWhenUnknown)
{
    test::TestEnvironment env;
    test::CalendarLanguage language;
    Database& db = env.db();
    // The trailing argument is the birth year as text; 0 marks it unknown.
    const qint64 known = test::add_contact(db, "Known", 10, 3, 0, true, "1980");
    const qint64 unknown = test::add_contact(db, "Unknown", 10, 3, 0, true, "0");
    const qint64 leapling = test::add_contact(db, "Leapling", 29, 2, 0, true, "1981");
    EXPECT_EQ(varsta_contact(db, known, QDate(2007, 3, 9)), "26");
    // The age rises on the birthday itself.
    EXPECT_EQ(varsta_contact(db, known, QDate(2007, 3, 10)), "27");
    EXPECT_EQ(varsta_contact(db, unknown, QDate(2007, 3, 10)), "");
    // A 29 February birthday counts as reached on 28 February of a common year.
    EXPECT_EQ(varsta_contact(db, leapling, QDate(2007, 2, 28)), "26");
    // An unknown id gives an empty age.
    EXPECT_EQ(varsta_contact(db, 999, QDate(2007, 3, 10)), "");
}

} // namespace
