/*
 * Tests the reminder hold tables: snoozes kept once per kind and id, ended snoozes taken out by a
 * cutoff time, done marks kept per day, the single last-alive moment, and snoozes dropped when
 * their contact or event is deleted. The last test drops the three tables and checks that
 * add_missing_tables restores them and can safely run twice.
 */
#include "records/reminder_hold.h"

#include "records/contact.h"
#include "records/event.h"
#include "store/database.h"
#include "store/schema_check.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// The fixed moment that every snooze time is offset from.
const QDateTime kNine(QDate(2026, 3, 13), QTime(9, 0));

// The tip argument is one of the kCurent kind constants, and the day is the same for every snooze.
SnoozedReminder snoozeOf(int tip, qint64 id, const QString& name, const QDateTime& until)
{
    return SnoozedReminder{tip, id, QDate(2026, 3, 13), name, until};
}

TEST(ReminderHold, ASnoozeIsKeptOncePerItemAndReplaced)
{
    test::TestEnvironment env;
    Database& db = env.db();
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 4, "Ana", kNine.addSecs(3600)));
    write_snoozed_reminder(db, snoozeOf(kCurentEvent, 4, "Dentist", kNine.addSecs(600)));
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 4, "Ana", kNine.addSecs(1200))); // snoozed again
    const QList<SnoozedReminder> all = read_snoozed_reminders(db);
    // The second snooze of the same contact replaces the first, so two entries remain and the
    // contact keeps the later time of 1200 seconds.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], snoozeOf(kCurentEvent, 4, "Dentist", kNine.addSecs(600)));
    EXPECT_EQ(all[1], snoozeOf(kCurentContact, 4, "Ana", kNine.addSecs(1200)));
    // Deleting returns true the first time and false once nothing is left.
    EXPECT_TRUE(delete_snoozed_reminder(db, kCurentEvent, 4));
    EXPECT_FALSE(delete_snoozed_reminder(db, kCurentEvent, 4));
    EXPECT_EQ(read_snoozed_reminders(db).size(), 1);
}

TEST(ReminderHold, EndedSnoozesAreTakenOnce)
{
    test::TestEnvironment env;
    Database& db = env.db();
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 1, "Ana", kNine));
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 2, "Bob", kNine.addSecs(59)));
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 3, "Cleo", kNine.addSecs(61)));
    // With the cutoff at 60 seconds, Ana at 0 and Bob at 59 have ended, and Cleo at 61 has not.
    const QList<SnoozedReminder> ended = take_ended_snoozes(db, kNine.addSecs(60));
    ASSERT_EQ(ended.size(), 2);
    EXPECT_EQ(ended[0].name, "Ana");
    EXPECT_EQ(ended[1].name, "Bob");
    // The ended snoozes were removed when they were taken, so a second call finds none.
    EXPECT_TRUE(take_ended_snoozes(db, kNine.addSecs(60)).isEmpty());
    EXPECT_EQ(read_snoozed_reminders(db).size(), 1);
}

TEST(ReminderHold, DoneHoldsForItsDayOnly)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QDate friday(2026, 3, 13);
    write_reminder_done(db, kCurentHoliday, 5, friday);
    write_reminder_done(db, kCurentHoliday, 5, friday); // twice is once
    EXPECT_TRUE(is_reminder_done(db, kCurentHoliday, 5, friday));
    // A done mark matches only its own kind, id and day.
    EXPECT_FALSE(is_reminder_done(db, kCurentHoliday, 5, friday.addDays(1)));
    EXPECT_FALSE(is_reminder_done(db, kCurentEvent, 5, friday));
    forget_reminders_done_before(db, friday.addDays(1));
    // A cutoff of the next day clears the mark of the day before it.
    EXPECT_FALSE(is_reminder_done(db, kCurentHoliday, 5, friday));
}

TEST(ReminderHold, TheLastMomentAliveIsOneValue)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // A fresh database has no value, and each write replaces the one before it.
    EXPECT_FALSE(read_last_alive(db).has_value());
    write_last_alive(db, kNine);
    write_last_alive(db, kNine.addSecs(60));
    EXPECT_EQ(read_last_alive(db), kNine.addSecs(60));
}

TEST(ReminderHold, ADeletedItemIsNotPutOffAnyMore)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Contact contact;
    contact.nume = "Ana";
    contact.data = QDate(2000, 3, 13);
    const qint64 ana = insert_contact(db, contact);
    Event event;
    event.denumire = "Dentist";
    event.data = QDate(2026, 3, 13);
    const qint64 dentist = insert_event(db, event);
    write_snoozed_reminder(db, snoozeOf(kCurentContact, ana, "Ana", kNine));
    write_snoozed_reminder(db, snoozeOf(kCurentEvent, dentist, "Dentist", kNine));
    // The same number of another kind stays.
    write_snoozed_reminder(db, snoozeOf(kCurentHoliday, ana, "Easter", kNine));
    // Deleting the contact and the event removes their snoozes, and the holiday with the same id
    // stays.
    ASSERT_TRUE(delete_contact(db, ana));
    ASSERT_TRUE(delete_event(db, dentist));
    const QList<SnoozedReminder> left = read_snoozed_reminders(db);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].name, "Easter");
}

TEST(ReminderHold, AnOlderDatabaseGainsTheTables)
{
    test::TestEnvironment env;
    Database& db = env.db();
    db.execute("DROP TABLE snoozed_reminder");
    db.execute("DROP TABLE reminder_done");
    db.execute("DROP TABLE reminder_mark");
    // Restores the three dropped tables; the writes below succeed only if the tables exist.
    add_missing_tables(db);
    add_missing_tables(db); // a second check changes nothing
    write_snoozed_reminder(db, snoozeOf(kCurentContact, 1, "Ana", kNine));
    write_reminder_done(db, kCurentContact, 1, kNine.date());
    write_last_alive(db, kNine);
    EXPECT_EQ(read_snoozed_reminders(db).size(), 1);
    // Four triggers whose names match the snoozed_reminder_ pattern must exist after the restore.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE"
                        " 'snoozed_reminder_%'"),
              4);
}

} // namespace
