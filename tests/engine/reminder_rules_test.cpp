/*
 * Tests the reminder timing rules as pure functions on March 2026 moments: where a snooze ends,
 * whether a time is inside a quiet window and when that window ends, and when a forward clock jump
 * counts as waking from sleep. It also checks which whole days fell inside a gap between two
 * moments, and which reminders were missed in that gap. The missed reminders are built from each
 * missed day's upcoming list, supplied through a lookup, and from snoozes that ended in the gap.
 */
#include "engine/reminder_rules.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace pinvara;

namespace {

// Every test moment falls in March 2026; only the day and time vary.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

struct SnoozeCase {
    const char* name;
    SnoozeLength length;
    QDateTime now;
    int morningHour;
    QDateTime expected;
};

TEST(ReminderRules, ASnoozeEndsAfterItsLength)
{
    // Ten minutes and an hour simply add. UntilMorning goes to the next occurrence of morningHour,
    // which is the same day only before that hour: 1:30 with hour 8 gives 8:00 that day, while
    // 4:30 with hour 4 gives 4:00 the next day. An hour beyond 23 is held at 23.
    const SnoozeCase cases[] = {
        {"ten minutes", SnoozeLength::TenMinutes, at(13, 18, 55), 8, at(13, 19, 5)},
        {"ten minutes over midnight", SnoozeLength::TenMinutes, at(13, 23, 55), 8, at(14, 0, 5)},
        {"an hour", SnoozeLength::Hour, at(13, 9, 30), 8, at(13, 10, 30)},
        {"morning from the evening", SnoozeLength::UntilMorning, at(13, 18, 0), 8, at(14, 8)},
        {"morning from mid-morning", SnoozeLength::UntilMorning, at(13, 9, 0), 8, at(14, 8)},
        {"morning from the small hours", SnoozeLength::UntilMorning, at(14, 1, 30), 8, at(14, 8)},
        {"small hours after the morning hour", SnoozeLength::UntilMorning, at(14, 4, 30), 4, at(15, 4)},
        {"morning hour from the options", SnoozeLength::UntilMorning, at(13, 20, 0), 6, at(14, 6)},
        {"morning over the month's end", SnoozeLength::UntilMorning, at(31, 22, 0), 8,
         QDateTime(QDate(2026, 4, 1), QTime(8, 0))},
        {"an hour out of range is kept in the day", SnoozeLength::UntilMorning, at(13, 20, 0), 30,
         at(14, 23)},
    };
    for (const SnoozeCase& c : cases)
        EXPECT_EQ(snooze_end(c.length, c.now, c.morningHour), c.expected) << c.name;
}

struct QuietCase {
    const char* name;
    QuietWindow window;
    QTime time;
    bool quiet;
    QDateTime end; // from 13 March at `time`
};

TEST(ReminderRules, QuietHoursHoldInsideTheirWindowOnly)
{
    // Its start comes after its end, so the window crosses midnight, covering 22:00 to 7:00 of the
    // next morning.
    const QuietWindow night{true, QTime(22, 0), QTime(7, 0)};
    const QuietWindow lunch{true, QTime(12, 0), QTime(14, 0)};
    // The start is inside and the end outside each window; start equal to end is empty, and a
    // switched-off window is never quiet. quiet_window_end gives the window's next end when inside
    // and the moment itself otherwise, so 3:00 gives 7:00 the same day and 23:30 gives 7:00 the
    // next day.
    const QuietCase cases[] = {
        {"night, late evening", night, QTime(23, 30), true, at(14, 7)},
        {"night, at its start", night, QTime(22, 0), true, at(14, 7)},
        {"night, just before", night, QTime(21, 59), false, at(13, 21, 59)},
        {"night, after midnight", night, QTime(3, 0), true, at(13, 7)},
        {"night, at its end", night, QTime(7, 0), false, at(13, 7)},
        {"day window, inside", lunch, QTime(13, 0), true, at(13, 14)},
        {"day window, before", lunch, QTime(11, 59), false, at(13, 11, 59)},
        {"day window, after", lunch, QTime(14, 0), false, at(13, 14)},
        {"switched off", QuietWindow{false, QTime(22, 0), QTime(7, 0)}, QTime(23, 0), false, at(13, 23)},
        {"empty window", QuietWindow{true, QTime(9, 0), QTime(9, 0)}, QTime(9, 0), false, at(13, 9)},
    };
    for (const QuietCase& c : cases) {
        EXPECT_EQ(in_quiet_window(c.window, c.time), c.quiet) << c.name;
        EXPECT_EQ(quiet_window_end(c.window, QDateTime(QDate(2026, 3, 13), c.time)), c.end) << c.name;
    }
}

TEST(ReminderRules, AJumpOfTheClockIsAWake)
{
    // With no earlier reading there is no jump.
    EXPECT_FALSE(is_wake_jump(QDateTime(), at(13, 9)));
    EXPECT_FALSE(is_wake_jump(at(13, 9), at(13, 9, 1)));
    // Five minutes still counts as normal ticking; six is the first gap treated as a wake.
    EXPECT_FALSE(is_wake_jump(at(13, 9), at(13, 9, 5)));
    EXPECT_TRUE(is_wake_jump(at(13, 9), at(13, 9, 6)));
    EXPECT_TRUE(is_wake_jump(at(13, 23), at(16, 8)));
    // A clock set back is no sleep.
    EXPECT_FALSE(is_wake_jump(at(13, 9), at(13, 8)));
}

// 13 March 2026 is a Friday.
const QDateTime kFridayEvening = at(13, 19, 30);
// Friday 19:30 to Monday 8:15 leaves Saturday and Sunday wholly inside the gap.
const QDateTime kMondayMorning = at(16, 8, 15);

TEST(ReminderRules, TheDaysMissedLieWhollyInsideTheGap)
{
    // Days come newest first; the partly covered Friday and Monday are left out.
    EXPECT_EQ(missed_days(kFridayEvening, kMondayMorning),
              (QList<QDate>{QDate(2026, 3, 15), QDate(2026, 3, 14)}));
    EXPECT_TRUE(missed_days(at(13, 9), at(13, 17)).isEmpty());
    // An overnight gap covers no whole day.
    EXPECT_TRUE(missed_days(at(13, 23), at(14, 7)).isEmpty());
    // A gap that runs backwards yields nothing.
    EXPECT_TRUE(missed_days(kMondayMorning, kFridayEvening).isEmpty());
    const QList<QDate> long_gap = missed_days(at(1, 9), QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    // A three-month gap is cut to kMaxMissedDays, keeping the newest days from 31 May back.
    ASSERT_EQ(long_gap.size(), kMaxMissedDays);
    EXPECT_EQ(long_gap.first(), QDate(2026, 5, 31));
}

// A March 2026 row with an empty extra field, in CurentRow's brace order of name, date, id, tip
// and extra.
CurentRow item(const QString& name, int day, int tip, qint64 id)
{
    return CurentRow{name, QDate(2026, 3, day), id, tip, QString()};
}

TEST(ReminderRules, OffFromFridayEveningToMondayMorning)
{
    // The upcoming list of each day: what is dated that day and what is coming.
    QMap<QDate, QList<CurentRow>> lists;
    // Saturday's list holds Ana, due that day, the Monday dentist still to come, and a task dated
    // in 2027.
    lists[QDate(2026, 3, 14)] = {item("Ana", 14, kCurentContact, 1), item("Dentist", 16, kCurentEvent, 7),
                                 CurentRow{"Taxes", QDate(2027, 1, 1), 3, kCurentTask, "1"}};
    lists[QDate(2026, 3, 15)] = {item("Easter", 15, kCurentHoliday, 2), item("Dentist", 16, kCurentEvent, 7)};
    QList<QDate> asked;
    // Records each day asked for, so the test can check that only the missed days are read, newest
    // first.
    const auto rowsOfDay = [&](const QDate& day) {
        asked.append(day);
        return lists.value(day);
    };
    const QList<EndedSnooze> snoozes = {
        {item("Bob", 13, kCurentContact, 4), at(14, 8)},     // until Saturday morning
        {item("Easter", 15, kCurentHoliday, 2), at(15, 10)}, // listed once, at its snooze's end
        {item("Later", 16, kCurentEvent, 9), at(16, 9)},     // still to come: not missed
    };
    const QList<MissedReminder> missed = missed_reminders(kFridayEvening, kMondayMorning, rowsOfDay, snoozes);

    QStringList names;
    for (const MissedReminder& m : missed)
        names.append(m.row.nume);
    // Newest first; the Monday event is in Monday's own list, the task has no day.
    EXPECT_EQ(names, (QStringList{"Easter", "Bob", "Ana"}));
    // A snoozed row takes the time its snooze ended, even when the same row is also in its day's
    // list.
    EXPECT_EQ(missed[0].at, at(15, 10));
    // A row missed from a day's list takes the start of that day.
    EXPECT_EQ(missed[2].at, at(14, 0));
    // Monday is not asked for because it is only partly inside the gap.
    EXPECT_EQ(asked, (QList<QDate>{QDate(2026, 3, 15), QDate(2026, 3, 14)}));
}

TEST(ReminderRules, NothingIsMissedInAShortGapButEndedSnoozes)
{
    // The lookup would give Ana, but a half-hour gap holds no whole day, so Ana must not appear.
    const auto none = [](const QDate&) { return QList<CurentRow>{item("Ana", 13, kCurentContact, 1)}; };
    const QList<EndedSnooze> snoozes = {{item("Bob", 13, kCurentContact, 4), at(13, 12, 10)}};
    // Bob's snooze ended at 12:10, inside the gap from 12:00 to 12:30, so his is the one missed
    // reminder.
    const QList<MissedReminder> missed = missed_reminders(at(13, 12), at(13, 12, 30), none, snoozes);
    ASSERT_EQ(missed.size(), 1);
    EXPECT_EQ(missed[0].row.nume, "Bob");
}

} // namespace
