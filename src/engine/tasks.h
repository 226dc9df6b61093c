#pragma once

#include <QDateTime>
#include <QString>

namespace pinvara {

class Database;

// Task status codes.
enum TaskStatus { kWaiting = 1, kInProgress = 2, kCompleted = 3, kDelayed = 4, kCancelled = 5 };

// Changes a task's status with its counters. Returns true when the row changed, and sets
// *hasAlert when the task asks for a reminder.
bool schimba_status(Database& db, qint64 id, int status, int completed, const QDate& today,
                    bool* hasAlert = nullptr);

// Resets the recurring tasks whose period has passed; returns how many were reset and logs it.
int prelucreaza_taskuri(Database& db, const QDateTime& now);

// The new start of a recurring task's period when it has passed at `now`; invalid otherwise.
// `chosenDay` is the day the user set the rhythm on (its day of month, or day and month); it differs
// from the start when the start was clamped to a shorter month. Invalid: the start's own day.
QDateTime task_period_restart(int tip_repetare, const QDateTime& start, const QDate& chosenDay,
                              const QDateTime& now);

// The start of the current period of a task the user sets a rhythm on: daily, today at `detail`
// o'clock; weekly, the latest day of week `detail` (Qt's 1 Monday .. 7 Sunday) on or before today;
// monthly, the latest day `detail` (clamped to shorter months) on or before today; yearly, the
// latest `chosenDay`'s day and month on or before today. Never a moment after today. Invalid for
// another rhythm.
QDateTime task_period_start(int tip_repetare, int detail, const QDate& chosenDay, const QDateTime& now);

// The deletions; the caller asks the question first ("esti_sigur_stergi").
void sterge_todo(Database& db, qint64 id);
void sterge_lista_todo(Database& db, const QString& list);
void seteaza_afisare_lista(Database& db, const QString& list, bool shown);

} // namespace pinvara
