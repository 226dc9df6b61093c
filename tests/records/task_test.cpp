/*
 * Exercises the task record functions against the test environment's database: whole-row insert,
 * read, update and delete, the shown-task listing and its order, list counts and list deletion,
 * partial status updates, and the restart of recurring tasks. Fixtures build tasks whose every
 * field differs from the column default (report), differs again (changed), or sits in a named list
 * with a given status (inList). Tests read rows back and compare whole records, so any column
 * written or read wrongly shows up as an inequality.
 */
#include "records/task.h"

#include "column_check.h"
#include "record_printers.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Every field differs from the column's default.
Task report()
{
    // Every field is set away from its default so that columns_left_default can spot a column the
    // insert leaves out; the quote in the name must also come back unchanged.
    Task t;
    t.nume = "Write the 'report'";
    t.status = 2;
    t.datainreg = QDateTime(QDate(2007, 3, 1), QTime(9, 30, 15));
    t.nume_lista = "Work";
    t.repetare = true;
    t.tip_repetare = 3;
    t.afiseaza = false;
    t.alert_task = 1;
    t.tot_repetari = 4;
    t.tot_rezolvari = 2;
    t.ultima_data = QDate(2007, 2, 28);
    t.completed = 40;
    t.zi_repetare = QDate(2007, 3, 31);
    return t;
}

Task changed(Task t)
{
    // Every field of the copy changes while its id is kept, so the round trip shows update_task
    // writes each column rather than leaving some as inserted.
    t.nume = "Send the report";
    t.status = 3;
    t.datainreg = QDateTime(QDate(2007, 4, 1), QTime(0, 0));
    t.nume_lista = "Home";
    t.repetare = false;
    t.tip_repetare = 4;
    t.afiseaza = true;
    t.alert_task = 2;
    t.tot_repetari = 5;
    t.tot_rezolvari = 3;
    t.ultima_data = QDate(2007, 4, 2);
    t.completed = 100;
    t.zi_repetare = QDate(2007, 1, 31);
    return t;
}

Task inList(const QString& name, const QString& list, int status, bool shown = true)
{
    // datainreg and ultima_data are fixed so that compared records depend neither on the clock nor
    // on defaults; 2000-01-01 is what a never-completed task reads back as, per
    // NeverCompletedIsStoredAsTheColumnDefault.
    Task t;
    t.nume = name;
    t.nume_lista = list;
    t.status = status;
    t.afiseaza = shown;
    t.datainreg = QDateTime(QDate(2007, 1, 1), QTime(12, 0));
    t.ultima_data = QDate(2000, 1, 1); // never completed, as stored
    return t;
}

TEST(TaskRecord, RoundTripOfEveryColumn)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Task task = report();
    // The returned id goes into the expected record so that the whole-record comparisons below
    // match.
    task.id = insert_task(db, task);
    // An empty list means no column of the new row still holds its default, so insert_task wrote
    // every field.
    EXPECT_EQ(test::columns_left_default(db, "todo", task.id), QStringList());
    bool found = false;
    EXPECT_EQ(read_task(db, task.id, &found), task);
    EXPECT_TRUE(found);

    // Hidden until its list is shown.
    EXPECT_TRUE(read_shown_tasks(db).isEmpty());
    const Task updated = changed(task);
    EXPECT_TRUE(update_task(db, updated));
    EXPECT_EQ(read_task(db, task.id), updated);
    // The listing carries only the fields of TaskListEntry, in this order; updated.afiseaza is
    // true, so the row now appears.
    EXPECT_EQ(read_shown_tasks(db),
              (QList<TaskListEntry>{{updated.id, updated.nume, updated.status, updated.completed,
                                     updated.ultima_data, updated.alert_task, updated.repetare,
                                     updated.nume_lista}}));

    // After the delete, every call on the id reports absence: read_task clears found, and update
    // and delete return false because no row matches.
    EXPECT_TRUE(delete_task(db, task.id));
    read_task(db, task.id, &found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(update_task(db, updated));
    EXPECT_FALSE(delete_task(db, task.id));
}

TEST(TaskRecord, NeverCompletedIsStoredAsTheColumnDefault)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // A default-constructed Task reads back with ultima_data 2000-01-01 and status 1.
    const qint64 id = insert_task(db, Task{});
    EXPECT_EQ(read_task(db, id).ultima_data, QDate(2000, 1, 1));
    EXPECT_EQ(read_task(db, id).status, 1);
}

TEST(TaskRecord, ShownListsGroupedByListThenStatus)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The expected order groups "home" with "Home" ahead of "Work", then sorts by status: Laundry
    // (Home, 1) and Shopping (home, 1) come first in the order they were inserted, then Dishes
    // (home, 3), then Report. Garden's task is hidden.
    const qint64 homeDone = insert_task(db, inList("Dishes", "home", 3));
    const qint64 work = insert_task(db, inList("Report", "Work", 1));
    const qint64 homeWaiting = insert_task(db, inList("Laundry", "Home", 1));
    insert_task(db, inList("Hidden", "Garden", 1, false));
    const qint64 homeWaitingLater = insert_task(db, inList("Shopping", "home", 1));

    QList<qint64> ids;
    for (const TaskListEntry& task : read_shown_tasks(db))
        ids << task.id;
    EXPECT_EQ(ids, (QList<qint64>{homeWaiting, homeWaitingLater, homeDone, work}));
    EXPECT_EQ(count_tasks(db), 5);
    // "home" and "Home" are two lists to the count, as they always were.
    EXPECT_EQ(count_task_lists(db), 4);

    // Showing and hiding work per list, so Garden's task joins and Work's task leaves; Hidden
    // sorts first because Garden precedes Home.
    set_task_list_shown(db, "Garden", true);
    set_task_list_shown(db, "Work", false);
    QStringList names;
    for (const TaskListEntry& task : read_shown_tasks(db))
        names << task.nume;
    EXPECT_EQ(names, (QStringList{"Hidden", "Laundry", "Shopping", "Dishes"}));

    // The delete matches the exact name: only the two "home" tasks (Dishes and Shopping) go, while
    // Laundry in "Home" stays, leaving 3 of 5.
    EXPECT_EQ(delete_task_list(db, "home"), 2);
    EXPECT_EQ(count_tasks(db), 3);
}

TEST(TaskRecord, StatusChangeWritesOnlyWhatItSays)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Task task = report();
    task.id = insert_task(db, task);

    // Members of the change that are left unset leave their columns alone: with only status and
    // completed set, nothing else in the task differs.
    TaskStatusChange change;
    change.status = 4;
    change.completed = 10;
    EXPECT_TRUE(update_task_status(db, task.id, change));
    Task expected = task;
    expected.status = 4;
    expected.completed = 10;
    EXPECT_EQ(read_task(db, task.id), expected);

    change.status = 3;
    change.completed = 100;
    change.completedOn = QDate(2007, 3, 9);
    // completedOn is written to ultima_data, and countsAsSolved adds one to tot_rezolvari rather
    // than setting it.
    change.countsAsSolved = true;
    EXPECT_TRUE(update_task_status(db, task.id, change));
    expected.status = 3;
    expected.completed = 100;
    expected.ultima_data = QDate(2007, 3, 9);
    expected.tot_rezolvari += 1;
    EXPECT_EQ(read_task(db, task.id), expected);
    // No row has id + 1, so the update reports false.
    EXPECT_FALSE(update_task_status(db, task.id + 1, change));
}

TEST(TaskRecord, RecurringTasksRestartTogether)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Task daily = inList("Water", "Home", 3);
    daily.repetare = true;
    daily.tip_repetare = 1;
    daily.id = insert_task(db, daily);
    Task once = inList("Paint", "Home", 3);
    once.id = insert_task(db, once);
    Task weekly = inList("Bins", "Home", 2);
    weekly.repetare = true;
    weekly.tip_repetare = 2;
    weekly.tot_repetari = 7;
    weekly.id = insert_task(db, weekly);

    // Only tasks with repetare true are returned, in insertion order here; once, whose repetare is
    // false, is left out.
    EXPECT_EQ(read_recurring_tasks(db), (QList<Task>{daily, weekly}));

    const QDateTime start(QDate(2007, 3, 9), QTime(8, 0));
    const QDate chosen(2007, 1, 9);
    // Each entry gives a task id, its new datainreg and its zi_repetare; as the loop below
    // expects, the restart also sets status to 1 and adds one to tot_repetari.
    restart_task_periods(db, {{daily.id, start, chosen}, {weekly.id, start, chosen}});
    for (Task expected : {daily, weekly}) {
        expected.status = 1;
        expected.datainreg = start;
        expected.zi_repetare = chosen;
        expected.tot_repetari += 1;
        EXPECT_EQ(read_task(db, expected.id), expected) << expected.nume.toStdString();
    }
    // A task not named in the restart keeps every field.
    EXPECT_EQ(read_task(db, once.id), once);
}

} // namespace
