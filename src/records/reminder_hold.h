#pragma once

#include "records/upcoming_row.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

class Database;

// A reminder put off: the upcoming-list item (kind, row id, the day it is due, its name when it was
// put off) and when it comes back. One per item: a new snooze replaces the one before.
struct SnoozedReminder {
    int tip = 0; // CurentType
    qint64 id = 0;
    QDate day;
    QString name;
    QDateTime until;

    bool operator==(const SnoozedReminder&) const = default;
};

// Stores the snooze, replacing the item's earlier one.
void write_snoozed_reminder(Database& db, const SnoozedReminder& snooze);
// Every snooze, soonest end first.
QList<SnoozedReminder> read_snoozed_reminders(Database& db);
// Drops the item's snooze; false when it had none.
bool delete_snoozed_reminder(Database& db, int tip, qint64 id);
// The snoozes that end at or before `until`, and their removal (inside the caller's unit of work).
QList<SnoozedReminder> read_ended_snoozes(Database& db, const QDateTime& until);
void delete_ended_snoozes(Database& db, const QDateTime& until);
// Takes away the snoozes that end at or before `until` and returns them, in one unit of work, so a
// snooze comes back once even when the program stops right after.
QList<SnoozedReminder> take_ended_snoozes(Database& db, const QDateTime& until);

// An item answered "done" on `day`: it is not reminded again that day.
void write_reminder_done(Database& db, int tip, qint64 id, const QDate& day);
bool is_reminder_done(Database& db, int tip, qint64 id, const QDate& day);
// Forgets the answers of the days before `day`.
void forget_reminders_done_before(Database& db, const QDate& day);

// The item's name in the upcoming list (empty when it is not listed).
QString upcoming_item_name(Database& db, int tip, qint64 id);

// The last moment the program was known to run (written every minute while it runs).
std::optional<QDateTime> read_last_alive(Database& db);
void write_last_alive(Database& db, const QDateTime& at);

} // namespace pinvara
