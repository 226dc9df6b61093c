#include "task.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "store/database.h"
#include "store/savepoint.h"

namespace pinvara {

namespace {

// Read by position, in this order.
constexpr char kTaskColumns[] =
    "SELECT id, nume, status, datainreg, nume_lista, repetare, tip_repetare, afiseaza,"
    " alert_task, tot_repetari, tot_rezolvari, ultima_data, completed, zi_repetare FROM todo";

const QDate kNeverCompleted(2000, 1, 1); // the column's default

// Positions 0 to 13 follow the order of kTaskColumns.
Task taskFromRow(const Statement& row)
{
    Task t;
    t.id = row.toInt64(0);
    t.nume = row.toText(1);
    t.status = row.toInt(2);
    t.datainreg = row.toDateTime(3);
    t.nume_lista = row.toText(4);
    t.repetare = row.toBool(5);
    t.tip_repetare = row.toInt(6);
    t.afiseaza = row.toBool(7);
    t.alert_task = row.toInt(8);
    t.tot_repetari = row.toInt(9);
    t.tot_rezolvari = row.toInt(10);
    t.ultima_data = row.toDate(11);
    t.completed = row.toInt(12);
    t.zi_repetare = row.toDate(13);
    return t;
}

// Binds every column but the id, in the order of the insert and update statements.
void bindColumns(Statement& s, const Task& t)
{
    // A null name or list name is stored as empty text, and an invalid completion date as 1
    // January 2000; zi_repetare is bound as it is, even when invalid.
    s.bindAll(records::stored_text(t.nume), t.status, t.datainreg, records::stored_text(t.nume_lista),
              t.repetare, t.tip_repetare, t.afiseaza, t.alert_task, t.tot_repetari, t.tot_rezolvari,
              records::stored_date(t.ultima_data, kNeverCompleted), t.completed, t.zi_repetare);
}

} // namespace

Task read_task(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<Task>(db, QString::fromLatin1(kTaskColumns) + " WHERE id = ?", id, found,
                                     taskFromRow);
}

QList<TaskListEntry> read_shown_tasks(Database& db)
{
    // Only rows with afiseaza set are read; NOCASE puts lists whose names differ only in case into
    // one group.
    QList<TaskListEntry> entries;
    // Grouped by list; within a list by status, as the tasks were always read.
    Statement row =
        db.prepare("SELECT id, nume, status, completed, ultima_data, alert_task, repetare, nume_lista"
                   " FROM todo WHERE afiseaza <> 0 ORDER BY nume_lista COLLATE NOCASE, status, id");
    while (row.next()) {
        entries.append(TaskListEntry{row.toInt64(0), row.toText(1), row.toInt(2), row.toInt(3), row.toDate(4),
                                     row.toInt(5), row.toBool(6), row.toText(7)});
    }
    return entries;
}

QList<Task> read_recurring_tasks(Database& db)
{
    Statement rows = db.prepare(QString::fromLatin1(kTaskColumns) + " WHERE repetare <> 0 ORDER BY id");
    return records::read_all<Task>(rows, taskFromRow);
}

QList<Task> read_all_tasks(Database& db)
{
    Statement rows = db.prepare(QString::fromLatin1(kTaskColumns) + " ORDER BY id");
    return records::read_all<Task>(rows, taskFromRow);
}

int count_tasks(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM todo"));
}

int count_task_lists(Database& db)
{
    // count(DISTINCT) leaves NULL list names uncounted, while an empty name counts as one list.
    return int(db.scalar("SELECT count(DISTINCT nume_lista) FROM todo"));
}

qint64 insert_task(Database& db, const Task& task)
{
    Statement insert =
        db.prepare("INSERT INTO todo (nume, status, datainreg, nume_lista, repetare, tip_repetare,"
                   " afiseaza, alert_task, tot_repetari, tot_rezolvari, ultima_data, completed, zi_repetare)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    // The id is not bound; the database assigns it, and lastInsertId returns it.
    bindColumns(insert, task);
    insert.exec();
    return db.lastInsertId();
}

bool update_task(Database& db, const Task& task)
{
    Statement update =
        db.prepare("UPDATE todo SET nume = ?1, status = ?2, datainreg = ?3, nume_lista = ?4,"
                   " repetare = ?5, tip_repetare = ?6, afiseaza = ?7, alert_task = ?8,"
                   " tot_repetari = ?9, tot_rezolvari = ?10, ultima_data = ?11, completed = ?12,"
                   " zi_repetare = ?13 WHERE id = ?14");
    bindColumns(update, task);
    // The id takes ?14, after bindColumns has filled ?1 to ?13.
    update.bind(14, task.id);
    // A result of zero changed rows, as for an unknown id, gives false.
    return update.exec() > 0;
}

bool delete_task(Database& db, qint64 id)
{
    return db.run("DELETE FROM todo WHERE id = ?1", id) > 0;
}

int delete_task_list(Database& db, const QString& list)
{
    // Returns the number of deleted rows; an unknown list gives 0.
    return db.run("DELETE FROM todo WHERE nume_lista = ?1", list);
}

void set_task_list_shown(Database& db, const QString& list, bool shown)
{
    db.run("UPDATE todo SET afiseaza = ?1 WHERE nume_lista = ?2", shown, list);
}

bool update_task_status(Database& db, qint64 id, const TaskStatusChange& change)
{
    // The statement is built from the change with fixed parameter numbers: ?3 is always the id,
    // and ?4 exists only with a valid completion day. Example: a valid completedOn with
    // countsAsSolved gives SET status = ?1, completed = ?2, ultima_data = ?4, tot_rezolvari =
    // tot_rezolvari + 1 WHERE id = ?3.
    QString sql = "UPDATE todo SET status = ?1, completed = ?2";
    if (change.completedOn.isValid())
        sql += ", ultima_data = ?4";
    // The count is raised in SQL, so it does not need to be read first.
    if (change.countsAsSolved)
        sql += ", tot_rezolvari = tot_rezolvari + 1";
    sql += " WHERE id = ?3";
    Statement update = db.prepare(sql);
    update.bind(1, change.status).bind(2, change.completed).bind(3, id);
    // ?4 is bound only when the statement text contains it.
    if (change.completedOn.isValid())
        update.bind(4, change.completedOn);
    return update.exec() > 0;
}

void restart_task_periods(Database& db, const QList<TaskRestart>& restarts)
{
    // The statement is prepared once for every restart, and all updates are released together.
    Savepoint work(db);
    Statement update = db.prepare("UPDATE todo SET status = 1, datainreg = ?1, zi_repetare = ?3,"
                                  " tot_repetari = tot_repetari + 1 WHERE id = ?2");
    for (const TaskRestart& restart : restarts) {
        // Reset before binding so that the statement can run again for each restart.
        update.reset();
        update.bind(1, restart.start).bind(2, restart.id).bind(3, restart.chosenDay);
        update.exec();
    }
    work.release();
}

QStringList read_task_list_names(Database& db)
{
    QStringList names;
    // Grouping with min(id) orders the lists by their oldest task, which is the order of first
    // use.
    Statement row = db.prepare("SELECT nume_lista FROM todo GROUP BY nume_lista ORDER BY min(id)");
    while (row.next())
        names << row.toText(0);
    return names;
}

QList<Task> read_tasks_of_list(Database& db, const QString& list)
{
    Statement rows =
        db.prepare(QString::fromLatin1(kTaskColumns) + " WHERE nume_lista = ? ORDER BY status, id");
    rows.bind(1, list);
    return records::read_all<Task>(rows, taskFromRow);
}

} // namespace pinvara
