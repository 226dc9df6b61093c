/*
 * Tests the table of upcoming rows read by read_curent, which holds contacts' birthdays, events,
 * holidays and task alerts. rows_of flattens each row into one text so that a test can compare the
 * whole table and its order at once. birthday inserts a contact whose stored day, notice day and
 * reminder flag drive the birthday queries. Tests write rows directly or copy them from contacts
 * and tasks, and they clear the table between steps because each insert adds to what is already
 * there.
 */
#include "records/upcoming_row.h"

#include "record_printers.h"
#include "records/contact.h"
#include "records/task.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// "name date kind id extra" for every row, in reading order.
QStringList rows_of(Database& db)
{
    // Rows without an extra text print it as empty, which gives the trailing space in the expected
    // texts.
    QStringList texts;
    for (const CurentRow& row : read_curent(db))
        texts << QString("%1 %2 %3 %4 %5")
                     .arg(row.nume, sql_date(row.data))
                     .arg(row.tip)
                     .arg(row.id)
                     .arg(row.extra);
    return texts;
}

qint64 birthday(Database& db, const QString& name, QDate day, QDate notice, bool reminded = true)
{
    // The day and the notice are stored with the year they are given in; reminded sets aniversare.
    Contact c;
    c.nume = name;
    c.data = day;
    c.alarma = notice;
    c.aniversare = reminded;
    return insert_contact(db, c);
}

TEST(CurentRows, WrittenRowsReadByDateKindNameAndId)
{
    test::TestEnvironment env;
    Database& db = env.db();
    CurentWriter writer(db);
    // The read order is by date, then kind, then name, then id. On 2007-03-10 the holiday (kind 2)
    // comes before the events (kind 3), and the two Alpha rows go by id, 2 before 9.
    writer.add("Zeta", QDate(2007, 3, 10), 5, kCurentEvent);
    writer.add("Alpha", QDate(2007, 3, 10), 9, kCurentEvent);
    writer.add("Alpha", QDate(2007, 3, 10), 2, kCurentEvent);
    writer.add("Spring", QDate(2007, 3, 10), 4, kCurentHoliday);
    writer.add("Early", QDate(2007, 3, 9), 1, kCurentContact);
    // A whole row can also be inserted directly; only this one carries an extra text, "2".
    insert_curent_row(db, CurentRow{"Write", QDate(2008, 1, 1), 6, kCurentTask, "2"});

    EXPECT_EQ(rows_of(db),
              (QStringList{"Early 2007-03-09 1 1 ", "Spring 2007-03-10 2 4 ", "Alpha 2007-03-10 3 2 ",
                           "Alpha 2007-03-10 3 9 ", "Zeta 2007-03-10 3 5 ", "Write 2008-01-01 4 6 2"}));
    EXPECT_EQ(count_curent(db), 6);
    clear_curent(db);
    EXPECT_EQ(count_curent(db), 0);
}

TEST(CurentRows, BirthdaysCopiedByTheirStoredDayAndNotice)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const qint64 ana = birthday(db, "Ana", QDate(2000, 3, 10), QDate(2000, 3, 8));
    birthday(db, "Not reminded", QDate(2000, 3, 10), QDate(2000, 3, 8), false);
    const qint64 tooFar = birthday(db, "Too far", QDate(2000, 3, 20), QDate(2000, 3, 13));
    const qint64 noticeLater = birthday(db, "Notice later", QDate(2000, 3, 9), QDate(2000, 3, 9));
    const qint64 leap = birthday(db, "Leap", QDate(2000, 2, 29), QDate(2000, 2, 27));
    const qint64 newYear = birthday(db, "New year", QDate(2000, 1, 2), QDate(1999, 12, 30));

    // Only Ana is copied, dated in the given year, 2007. Not reminded has aniversare off, and
    // Notice later and Too far stay out although their notice days, 03-09 and 03-13, fall inside
    // the range.
    insert_curent_birthdays_in_notice(db, QDate(2000, 3, 8), QDate(2000, 3, 15), 2007);
    EXPECT_EQ(rows_of(db), QStringList{QString("Ana 2007-03-10 1 %1 ").arg(ana)});

    clear_curent(db);
    // With the extra date 2000-02-29 given for 2007, Leap is left out; in 2008 the same range
    // copies it on 2008-02-29.
    insert_curent_birthdays_in_notice(db, QDate(2000, 2, 27), QDate(2000, 3, 5), 2007, QDate(2000, 2, 29));
    EXPECT_TRUE(rows_of(db).isEmpty());
    insert_curent_birthdays_in_notice(db, QDate(2000, 2, 27), QDate(2000, 3, 5), 2008);
    EXPECT_EQ(rows_of(db), QStringList{QString("Leap 2008-02-29 1 %1 ").arg(leap)});

    // Notice days of early-January birthdays stay in December 1999.
    clear_curent(db);
    insert_curent_birthdays_in_notice(db, QDate(1999, 12, 30), QDate(2000, 1, 6), 2008);
    EXPECT_EQ(rows_of(db), QStringList{QString("New year 2008-01-02 1 %1 ").arg(newYear)});

    clear_curent(db);
    // Leap's stored notice is 2000-02-27: a notice argument of 02-26 copies nothing, while 02-28
    // copies Leap, dated by the last argument, 2007-02-28.
    insert_curent_birthdays_stored_on(db, QDate(2000, 2, 29), QDate(2000, 2, 26), QDate(2007, 2, 28));
    EXPECT_TRUE(rows_of(db).isEmpty());
    insert_curent_birthdays_stored_on(db, QDate(2000, 2, 29), QDate(2000, 2, 28), QDate(2007, 2, 28));
    EXPECT_EQ(rows_of(db), QStringList{QString("Leap 2007-02-28 1 %1 ").arg(leap)});

    clear_curent(db);
    // Contacts whose stored day lies in the range are copied into the given year, and a stored
    // 02-29 is written on the date given last. Not reminded stays out of both calls, and the rows
    // read back by date.
    insert_curent_birthdays_stored_between(db, QDate(2000, 2, 1), QDate(2000, 3, 1), 2007, QDate(2000, 2, 29),
                                           QDate(2007, 2, 28));
    EXPECT_EQ(rows_of(db), QStringList{QString("Leap 2007-02-28 1 %1 ").arg(leap)});
    clear_curent(db);
    insert_curent_birthdays_stored_between(db, QDate(2000, 3, 1), QDate(2000, 4, 1), 2009, QDate(2000, 2, 29),
                                           QDate(2009, 2, 28));
    EXPECT_EQ(rows_of(db), (QStringList{QString("Notice later 2009-03-09 1 %1 ").arg(noticeLater),
                                        QString("Ana 2009-03-10 1 %1 ").arg(ana),
                                        QString("Too far 2009-03-20 1 %1 ").arg(tooFar)}));
}

TEST(CurentRows, TaskAlertsOfWaitingAndStartedTasks)
{
    test::TestEnvironment env;
    Database& db = env.db();
    struct Case {
        const char* name;
        int status;
        int alert;
        bool listed;
    };
    // Only waiting tasks with alert 1 or 2 and started tasks with alert 1 are copied, each dated
    // the given day, with kind 4 and the task's status as its extra text; started with alert 2,
    // completed, and no-alert tasks are not.
    const Case cases[] = {{"waiting_alert_1", 1, 1, true},    {"waiting_alert_2", 1, 2, true},
                          {"started_alert_1", 2, 1, true},    {"started_alert_2", 2, 2, false},
                          {"completed_alert_1", 3, 1, false}, {"waiting_no_alert", 1, 0, false}};
    QStringList expected;
    for (const Case& c : cases) {
        Task task;
        task.nume = c.name;
        task.status = c.status;
        task.alert_task = c.alert;
        const qint64 id = insert_task(db, task);
        if (c.listed)
            expected << QString("%1 2008-01-01 4 %2 %3").arg(c.name).arg(id).arg(c.status);
    }
    insert_curent_task_alerts(db, QDate(2008, 1, 1));
    QStringList rows = rows_of(db);
    // Sorting both lists compares the sets of rows without relying on the read order.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
}

} // namespace
