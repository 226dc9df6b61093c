/*
 * Tests the task engine against a test database, reading the stored columns back after each call.
 * schimba_status is checked for its status, percentage, completion counter, last-done day and
 * alert flag. task_period_restart, a pure rule, decides when a recurring task's period has passed
 * and where its new start goes. prelucreaza_taskuri applies that rule to stored tasks, returns and
 * logs how many it reset, and is run daily over years to trace clamped monthly and yearly rhythms.
 * Deletion and hiding of single tasks and whole lists close the file.
 */
#include "engine/tasks.h"

#include "calendar_language.h"
#include "support/calendar_fixture.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

// Shows expected and actual restarts as date and time in failure messages, and an invalid value,
// meaning no restart, as (none).
inline void PrintTo(const QDateTime& value, std::ostream* os)
{
    *os << (value.isValid() ? value.toString("yyyy-MM-dd HH:mm:ss").toStdString() : std::string("(none)"));
}

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

struct TaskRow {
    int status;
    int completed;
    QDate ultima_data;
    int tot_rezolvari;
    int tot_repetari;
    QDateTime datainreg;
};

TaskRow read_task(Database& db, qint64 id)
{
    Statement read = db.prepare("SELECT status, completed, ultima_data, tot_rezolvari, tot_repetari, "
                                "datainreg FROM todo WHERE id = ?1");
    read.bind(1, id);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(read.next());
    return {read.toInt(0), read.toInt(1), read.toDate(2), read.toInt(3), read.toInt(4), read.toDateTime(5)};
}

// --- status changes ---

struct StatusCase {
    const char* name;
    // stored and storedCompleted are the status and percentage before the call; next and completed
    // are the ones requested.
    int stored;
    int storedCompleted;
    int next;
    int completed;
    // Whether schimba_status reports a change and stores the requested values.
    bool changes;
    // Whether ultima_data becomes today.
    bool writesDay;
    // How far tot_rezolvari rises above its preset 5.
    int countsUp;
};

class StatusChange : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusChange, CountersAndDayFollowTheRules)
{
    const StatusCase& c = GetParam();
    test::TestEnvironment env;
    Database& db = env.db();
    // The last argument is the reminder choice; 1 gives the task an alert, so hasAlert should
    // follow changes.
    const qint64 id = test::add_task(db, "Pay the rent", "Home", c.stored, 1);
    // Presets a percentage, a count of 5 and an old day, so each change or its absence is visible.
    db.run("UPDATE todo SET completed = ?1, tot_rezolvari = 5, ultima_data = '2006-06-06' WHERE id = ?2",
           c.storedCompleted, id);
    const QDate today(2007, 3, 14);

    bool hasAlert = false;
    EXPECT_EQ(schimba_status(db, id, c.next, c.completed, today, &hasAlert), c.changes);
    const TaskRow row = read_task(db, id);
    // An ignored request leaves status and percentage as stored.
    EXPECT_EQ(row.status, c.changes ? c.next : c.stored);
    EXPECT_EQ(row.completed, c.changes ? c.completed : c.storedCompleted);
    EXPECT_EQ(row.ultima_data, c.writesDay ? today : QDate(2006, 6, 6));
    EXPECT_EQ(row.tot_rezolvari, 5 + c.countsUp);
    EXPECT_EQ(hasAlert, c.changes);
}

// Asking for the stored status changes nothing for completed or waiting tasks, whatever the
// percentage, while in progress again updates the percentage and counts. Only moves into completed
// write today's day, and moving back to waiting changes the row without counting.
INSTANTIATE_TEST_SUITE_P(
    Tasks, StatusChange,
    ::testing::Values(
        StatusCase{"WaitingToCompleted", kWaiting, 0, kCompleted, 100, true, true, 1},
        StatusCase{"CompletedAgainChangesNothing", kCompleted, 100, kCompleted, 50, false, false, 0},
        StatusCase{"InProgressAgainUpdatesPercentage", kInProgress, 25, kInProgress, 75, true, false, 1},
        StatusCase{"CompletedToWaitingDoesNotCount", kCompleted, 100, kWaiting, 0, true, false, 0},
        StatusCase{"WaitingToDelayed", kWaiting, 0, kDelayed, 10, true, false, 1},
        StatusCase{"CancelledToCompleted", kCancelled, 0, kCompleted, 100, true, true, 1},
        StatusCase{"WaitingAgainChangesNothing", kWaiting, 0, kWaiting, 30, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusChange, UnknownIdDoesNothingAndTaskWithoutAlertAsksNoRefresh)
{
    test::TestEnvironment env;
    Database& db = env.db();
    bool hasAlert = true;
    // For an unknown id nothing changes and hasAlert is cleared from its true start.
    EXPECT_FALSE(schimba_status(db, 999, kCompleted, 100, QDate(2007, 1, 1), &hasAlert));
    EXPECT_FALSE(hasAlert);

    const qint64 quiet = test::add_task(db, "No reminder", "Home", kWaiting, 0);
    // A task with reminder 0 changes but asks for no alert refresh.
    EXPECT_TRUE(schimba_status(db, quiet, kInProgress, 10, QDate(2007, 1, 1), &hasAlert));
    EXPECT_FALSE(hasAlert);
}

// --- periodic reset ---

struct ResetCase {
    const char* name;
    int tip;
    QDateTime start;
    QDateTime now;
    QDateTime restart; // invalid: the period has not passed
    QDate chosen = {}; // the day the rhythm was set on; invalid: the start's own day
};

class PeriodRestart : public ::testing::TestWithParam<ResetCase> {};

TEST_P(PeriodRestart, NewStartOrNone)
{
    const ResetCase& c = GetParam();
    // The cases use tip 1 to 4 for daily, weekly, monthly and yearly rhythms, as their comments
    // show.
    EXPECT_EQ(task_period_restart(c.tip, c.start, c.chosen, c.now), c.restart);
}

// Daily needs strictly more than 24 hours and restarts today at the start's hour, minutes dropped,
// so 9:15 gives 9:00. Weekly counts hour boundaries crossed since the start's hour: 8:00 on 1
// January to 8:30 on 8 January crosses 168, 9:00 crosses the 169th, and the restart is midnight of
// the latest day on the start's weekday. Monthly and yearly restart at midnight of the latest due
// day not after now, clamped to short months, with chosen bringing back a 31st or 29 February once
// the calendar allows it.
INSTANTIATE_TEST_SUITE_P(
    Tasks, PeriodRestart,
    ::testing::Values(
        // Daily: more than 24 hours; the new start is today at the start's hour.
        ResetCase{"DailyTwoDaysLater", 1, at(2007, 3, 12, 9, 15), at(2007, 3, 14, 10, 30),
                  at(2007, 3, 14, 9)},
        ResetCase{"DailyExactly24Hours", 1, at(2007, 3, 13, 9, 15), at(2007, 3, 14, 9, 15), QDateTime()},
        ResetCase{"DailyOneSecondPast24Hours", 1, at(2007, 3, 13, 9, 15), at(2007, 3, 14, 9, 15, 1),
                  at(2007, 3, 14, 9)},
        ResetCase{"DailyAcrossTheYearEnd", 1, at(2007, 12, 30, 23, 0), at(2008, 1, 1, 0, 30),
                  at(2008, 1, 1, 23)},
        // Weekly: hour boundaries passed, 168 is not enough.
        ResetCase{"WeeklyAt0830Has168Boundaries", 2, at(2007, 1, 1, 8), at(2007, 1, 8, 8, 30), QDateTime()},
        ResetCase{"WeeklyAt085959", 2, at(2007, 1, 1, 8), at(2007, 1, 8, 8, 59, 59), QDateTime()},
        ResetCase{"WeeklyAt0900Has169Boundaries", 2, at(2007, 1, 1, 8), at(2007, 1, 8, 9), at(2007, 1, 8)},
        ResetCase{"WeeklyLateStartMinutesDoNotCount", 2, at(2007, 1, 1, 8, 59), at(2007, 1, 8, 9, 0),
                  at(2007, 1, 8)},
        ResetCase{"WeeklyCheckedDaysLateGoesBackToTheWeekday", 2, at(2007, 1, 1, 8), at(2007, 1, 11, 7),
                  at(2007, 1, 8)},
        // Monthly: the day of month, clamped to the month's last day.
        ResetCase{"MonthlyDayBefore", 3, at(2007, 1, 15), at(2007, 2, 14, 23, 59), QDateTime()},
        ResetCase{"MonthlyOnTheDay", 3, at(2007, 1, 15), at(2007, 2, 15, 0, 1), at(2007, 2, 15)},
        ResetCase{"MonthlyTwoMonthsLate", 3, at(2007, 1, 15), at(2007, 3, 3), at(2007, 2, 15)},
        ResetCase{"Monthly31stOn27February", 3, at(2007, 1, 31), at(2007, 2, 27), QDateTime()},
        ResetCase{"Monthly31stOn28FebruaryCommonYear", 3, at(2007, 1, 31), at(2007, 2, 28), at(2007, 2, 28)},
        ResetCase{"Monthly31stOn28FebruaryLeapYear", 3, at(2008, 1, 31), at(2008, 2, 28), QDateTime()},
        ResetCase{"Monthly31stOn29FebruaryLeapYear", 3, at(2008, 1, 31), at(2008, 2, 29), at(2008, 2, 29)},
        ResetCase{"Monthly31stOn30April", 3, at(2007, 3, 31), at(2007, 4, 30), at(2007, 4, 30)},
        ResetCase{"Monthly31stLateInMarchGoesToFebruary", 3, at(2007, 1, 31), at(2007, 3, 1),
                  at(2007, 2, 28)},
        ResetCase{"ClampedStartIsNotResetAgainNextDay", 3, at(2007, 2, 28), at(2007, 3, 1), QDateTime()},
        ResetCase{"MonthlyAcrossTheYearEnd", 3, at(2007, 12, 31), at(2008, 1, 31), at(2008, 1, 31)},
        // Monthly from a clamped start: the chosen day comes back in longer months.
        ResetCase{"ClampedStartWaitsFor31March", 3, at(2007, 2, 28), at(2007, 3, 30), QDateTime(),
                  QDate(2007, 1, 31)},
        ResetCase{"ClampedStartResetsOn31March", 3, at(2007, 2, 28), at(2007, 3, 31), at(2007, 3, 31),
                  QDate(2007, 1, 31)},
        ResetCase{"ChosenDay31On30April", 3, at(2007, 3, 31), at(2007, 4, 30), at(2007, 4, 30),
                  QDate(2007, 1, 31)},
        ResetCase{"Clamped30AprilWaitsFor31May", 3, at(2007, 4, 30), at(2007, 5, 30), QDateTime(),
                  QDate(2007, 1, 31)},
        ResetCase{"Clamped30AprilResetsOn31May", 3, at(2007, 4, 30), at(2007, 5, 31), at(2007, 5, 31),
                  QDate(2007, 1, 31)},
        ResetCase{"ClampedStartChecked2MonthsLate", 3, at(2007, 2, 28), at(2007, 5, 3), at(2007, 4, 30),
                  QDate(2007, 1, 31)},
        ResetCase{"Chosen30thAfter29FebruaryLeapYear", 3, at(2008, 2, 29), at(2008, 3, 30), at(2008, 3, 30),
                  QDate(2008, 1, 30)},
        // Yearly: on the chosen day and month of the next year.
        ResetCase{"YearlyLeapSpan366Days", 4, at(2007, 6, 10), at(2008, 6, 10), at(2008, 6, 10)},
        ResetCase{"YearlyCommonSpanOnTheDay", 4, at(2008, 6, 10), at(2009, 6, 10), at(2009, 6, 10)},
        ResetCase{"YearlyDayBefore", 4, at(2008, 6, 10), at(2009, 6, 9, 23, 59), QDateTime()},
        ResetCase{"YearlyCommonSpanDayAfter", 4, at(2008, 6, 10), at(2009, 6, 11), at(2009, 6, 10)},
        ResetCase{"Yearly31DecemberOn1January", 4, at(2007, 12, 31), at(2008, 1, 1), QDateTime()},
        ResetCase{"Yearly29FebruaryIn2009", 4, at(2008, 2, 29), at(2009, 3, 1), at(2009, 2, 28)},
        ResetCase{"Yearly29FebruaryTwoYearsLate", 4, at(2008, 2, 29), at(2010, 3, 5), at(2010, 2, 28)},
        ResetCase{"YearlyClampedStartIsNotResetAgain", 4, at(2009, 2, 28), at(2009, 3, 2), QDateTime()},
        ResetCase{"Yearly29FebruaryOn28February2009", 4, at(2008, 2, 29), at(2009, 2, 28), at(2009, 2, 28)},
        ResetCase{"Yearly29FebruaryClampedStartNotOn28February2012", 4, at(2011, 2, 28), at(2012, 2, 28),
                  QDateTime(), QDate(2008, 2, 29)},
        ResetCase{"Yearly29FebruaryClampedStartOn29February2012", 4, at(2011, 2, 28), at(2012, 2, 29),
                  at(2012, 2, 29), QDate(2008, 2, 29)},
        // Unknown rhythm or start: never.
        ResetCase{"UnknownRhythm", 7, at(2000, 1, 1), at(2007, 1, 1), QDateTime()},
        ResetCase{"NoStart", 1, QDateTime(), at(2007, 1, 1), QDateTime()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeriodicReset, ResetsDueRecurringTasksOncePerPeriodAndLogsTheCount)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The extra arguments are a recurring flag, the rhythm and the start; the plain task passes
    // false, so it is never reset.
    const qint64 weekly =
        test::add_task(db, "Water the plants", "Home", kCompleted, 0, true, 2, at(2007, 1, 1, 8));
    const qint64 monthly =
        test::add_task(db, "Pay on the 31st", "Bills", kInProgress, 1, true, 3, at(2007, 1, 31));
    const qint64 notDue = test::add_task(db, "Yearly check", "Home", kCompleted, 0, true, 4, at(2007, 1, 5));
    const qint64 plain = test::add_task(db, "One-off", "Home", kCompleted, 0, false, 1, at(2006, 1, 1));

    // At 9:00 on 28 February the weekly and monthly tasks are due and counted; the yearly one is
    // not.
    EXPECT_EQ(prelucreaza_taskuri(db, at(2007, 2, 28, 9, 0)), 2);
    const TaskRow w = read_task(db, weekly);
    EXPECT_EQ(w.status, kWaiting);
    EXPECT_EQ(w.tot_repetari, 1);
    EXPECT_EQ(w.datainreg, at(2007, 2, 26)); // the latest Monday
    const TaskRow m = read_task(db, monthly);
    EXPECT_EQ(m.status, kWaiting);
    // The 31st clamps to 28 February 2007.
    EXPECT_EQ(m.datainreg, at(2007, 2, 28));
    EXPECT_EQ(read_task(db, notDue).status, kCompleted);
    EXPECT_EQ(read_task(db, plain).status, kCompleted);
    EXPECT_TRUE(env.logText().contains("] Citit status-uri taskuri. Au fost resetate 2 taskuri"));

    // The next checks of the same period reset nothing, not even the clamped monthly task.
    EXPECT_EQ(prelucreaza_taskuri(db, at(2007, 3, 1, 9, 0)), 0);
    // A second reset would raise tot_repetari to 2.
    EXPECT_EQ(read_task(db, monthly).tot_repetari, 1);
    EXPECT_TRUE(env.logText().contains("] Citit status-uri taskuri. Au fost resetate 0 taskuri"));
}

// A task checked every day for years, through the database: the day of every reset.
QList<QDate> reset_days(int tip, const QDateTime& start, const QDate& until)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const qint64 id = test::add_task(db, "Rhythm", "Home", kWaiting, 0, true, tip, start);
    QList<QDate> days;
    // Checks each day at 0:01:01, from the day after the start up to and including until.
    for (QDate day = start.date().addDays(1); day <= until; day = day.addDays(1)) {
        if (prelucreaza_taskuri(db, QDateTime(day, QTime(0, 1, 1))) > 0) {
            days << day;
            // Each reset moves the start to midnight of the day it happened.
            EXPECT_EQ(read_task(db, id).datainreg, QDateTime(day, QTime(0, 0))) << qPrintable(day.toString());
        }
    }
    // tot_repetari counts exactly the resets seen.
    EXPECT_EQ(read_task(db, id).tot_repetari, days.size());
    return days;
}

TEST(PeriodicReset, MonthlyOnThe31stKeepsItsDayAfterShortMonths)
{
    // After 28 February and each 30-day month the next reset returns to the 31st, and 2008 gives
    // 29 February.
    const QList<QDate> expected{
        QDate(2007, 2, 28),  QDate(2007, 3, 31), QDate(2007, 4, 30), QDate(2007, 5, 31),  QDate(2007, 6, 30),
        QDate(2007, 7, 31),  QDate(2007, 8, 31), QDate(2007, 9, 30), QDate(2007, 10, 31), QDate(2007, 11, 30),
        QDate(2007, 12, 31), QDate(2008, 1, 31), QDate(2008, 2, 29), QDate(2008, 3, 31)};
    EXPECT_EQ(reset_days(3, at(2007, 1, 31), QDate(2008, 3, 31)), expected);
}

TEST(PeriodicReset, YearlyOn29FebruaryComesBackInLeapYears)
{
    // Common years clamp to 28 February; 2012 brings back the 29th.
    const QList<QDate> expected{QDate(2009, 2, 28), QDate(2010, 2, 28), QDate(2011, 2, 28),
                                QDate(2012, 2, 29), QDate(2013, 2, 28)};
    EXPECT_EQ(reset_days(4, at(2008, 2, 29), QDate(2013, 3, 31)), expected);
}

TEST(TaskDeletion, DeletesOneTaskOrOneListAndShowsLists)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QString list = "Mum's list";
    const qint64 a = test::add_task(db, "a", list, kWaiting, 0);
    test::add_task(db, "b", list, kWaiting, 0);
    // Mum is a separate list whose name is a prefix of the other, so hiding and deleting must
    // match the list name exactly.
    const qint64 other = test::add_task(db, "c", "Mum", kWaiting, 0);

    // Hiding the list clears afiseaza on its two tasks only.
    seteaza_afisare_lista(db, list, false);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM todo WHERE afiseaza = 0"), 2);

    sterge_todo(db, a);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM todo WHERE id = ?1", a), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM todo"), 2);

    // Deleting the list removes its remaining task, leaving only the Mum task.
    sterge_lista_todo(db, list);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM todo"), 1);
    EXPECT_EQ(db.scalar("SELECT id FROM todo"), other);
}

} // namespace
