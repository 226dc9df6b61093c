#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinvara {

class Database;

// One row of table todo.
struct Task {
    qint64 id = 0;
    QString nume;
    int status = 1;      // 1 waiting, 2 in progress, 3 completed, 4 delayed, 5 cancelled
    QDateTime datainreg; // when it was written, or when its period last started
    QString nume_lista;  // the list it belongs to
    bool repetare = false;
    int tip_repetare = 0; // the period of a recurring task: 1 daily, 2 weekly, 3 monthly, 4 yearly
    bool afiseaza = true; // its list is shown
    int alert_task = 0;   // reminded: 1 while waiting or in progress, other values while waiting only
    int tot_repetari = 0;
    int tot_rezolvari = 0;
    QDate ultima_data; // last completed; 1 January 2000 when never
    int completed = 0; // percent
    // The day the user set a recurring task's rhythm on; `datainreg` may be a clamped day (28
    // February for a task on the 31st). Invalid: the day of `datainreg`.
    QDate zi_repetare;

    bool operator==(const Task&) const = default;
};

// The columns of the tasks list.
struct TaskListEntry {
    qint64 id = 0;
    QString nume;
    int status = 1;
    int completed = 0;
    QDate ultima_data;
    int alert_task = 0;
    bool repetare = false;
    QString nume_lista;

    bool operator==(const TaskListEntry&) const = default;
};

// An unknown id gives an empty record and *found false.
Task read_task(Database& db, qint64 id, bool* found = nullptr);
// The tasks of the shown lists, grouped by list (without regard to case), then by status and id.
QList<TaskListEntry> read_shown_tasks(Database& db);
// The recurring tasks, by id.
QList<Task> read_recurring_tasks(Database& db);
// Every task with all of its columns, by id (the calendar export).
QList<Task> read_all_tasks(Database& db);
int count_tasks(Database& db);
int count_task_lists(Database& db);

// Writes every column but the id and returns the new id. A never-completed date is stored as the
// column's default (1 January 2000).
qint64 insert_task(Database& db, const Task& task);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_task(Database& db, const Task& task);
bool delete_task(Database& db, qint64 id);
// Deletes every task of a list; returns how many.
int delete_task_list(Database& db, const QString& list);
void set_task_list_shown(Database& db, const QString& list, bool shown);

// A change of status: the new status and percentage, the completion day when the task becomes
// completed (invalid otherwise), and whether it counts as one more solving.
struct TaskStatusChange {
    int status = 1;
    int completed = 0;
    QDate completedOn;
    bool countsAsSolved = false;
};
bool update_task_status(Database& db, qint64 id, const TaskStatusChange& change);

// A recurring task whose period starts again: waiting, from `start`, one repetition more.
struct TaskRestart {
    qint64 id = 0;
    QDateTime start;
    QDate chosenDay; // kept beside the new start, which may be a clamped day
};
// All in one unit of work.
void restart_task_periods(Database& db, const QList<TaskRestart>& restarts);

// The name of every task list once, in the order of first use.
QStringList read_task_list_names(Database& db);
// The tasks of one list, by status and then id (the printed task list).
QList<Task> read_tasks_of_list(Database& db, const QString& list);

} // namespace pinvara
