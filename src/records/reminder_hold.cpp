/*
 * Keeps the reminder state that outlives a run: snoozed items, items answered done for a day, and
 * a last-alive mark. Snoozes and done answers are keyed by item kind, row id and, for answers, the
 * day. take_ended_snoozes wraps the matching read and delete of ended snoozes in one transaction.
 */
#include "records/reminder_hold.h"

#include "store/database.h"

namespace pinvara {

namespace {

// The name of the reminder_mark row that holds the last-alive time.
constexpr char kLastAlive[] = "last_alive";

SnoozedReminder snoozeOf(const Statement& row)
{
    return SnoozedReminder{row.toInt(0), row.toInt64(1), row.toDate(2), row.toText(3), row.toDateTime(4)};
}

} // namespace

void write_snoozed_reminder(Database& db, const SnoozedReminder& snooze)
{
    // Relies on OR REPLACE to overwrite the item's earlier snooze.
    db.run("INSERT OR REPLACE INTO snoozed_reminder (tip, row_id, day, name, until)"
           " VALUES (?1, ?2, ?3, ?4, ?5)",
           snooze.tip, snooze.id, snooze.day, snooze.name, snooze.until);
}

QList<SnoozedReminder> read_snoozed_reminders(Database& db)
{
    QList<SnoozedReminder> snoozes;
    Statement row = db.prepare("SELECT tip, row_id, day, name, until FROM snoozed_reminder"
                               " ORDER BY until, tip, row_id");
    while (row.next())
        snoozes.append(snoozeOf(row));
    return snoozes;
}

bool delete_snoozed_reminder(Database& db, int tip, qint64 id)
{
    return db.run("DELETE FROM snoozed_reminder WHERE tip = ?1 AND row_id = ?2", tip, id) > 0;
}

QList<SnoozedReminder> read_ended_snoozes(Database& db, const QDateTime& until)
{
    QList<SnoozedReminder> ended;
    Statement row = db.prepare("SELECT tip, row_id, day, name, until FROM snoozed_reminder"
                               " WHERE until <= ?1 ORDER BY until, tip, row_id");
    row.bind(1, until);
    while (row.next())
        ended.append(snoozeOf(row));
    return ended;
}

void delete_ended_snoozes(Database& db, const QDateTime& until)
{
    db.run("DELETE FROM snoozed_reminder WHERE until <= ?1", until);
}

QList<SnoozedReminder> take_ended_snoozes(Database& db, const QDateTime& until)
{
    Transaction transaction(db);
    // The read and the delete use the same inclusive bound, so the rows returned are the ones
    // removed; for example, a snooze ending at 10:00 is taken by until 10:00.
    QList<SnoozedReminder> ended = read_ended_snoozes(db, until);
    delete_ended_snoozes(db, until);
    transaction.commit();
    return ended;
}

QString upcoming_item_name(Database& db, int tip, qint64 id)
{
    Statement row = db.prepare("SELECT nume FROM curent WHERE tip = ?1 AND id = ?2");
    row.bind(1, tip).bind(2, id);
    return row.next() ? row.toText(0) : QString();
}

void write_reminder_done(Database& db, int tip, qint64 id, const QDate& day)
{
    db.run("INSERT OR IGNORE INTO reminder_done (tip, row_id, day) VALUES (?1, ?2, ?3)", tip, id, day);
}

bool is_reminder_done(Database& db, int tip, qint64 id, const QDate& day)
{
    // Only whether the count exceeds zero matters, so a repeated answer for the same day changes
    // nothing.
    return db.scalar("SELECT count(*) FROM reminder_done WHERE tip = ?1 AND row_id = ?2 AND day = ?3", tip,
                     id, day) > 0;
}

void forget_reminders_done_before(Database& db, const QDate& day)
{
    // The comparison is strict: with day 10 March, the answers of 9 March and earlier are removed
    // and those of 10 March stay.
    db.run("DELETE FROM reminder_done WHERE day < ?1", day);
}

std::optional<QDateTime> read_last_alive(Database& db)
{
    Statement row = db.prepare("SELECT at FROM reminder_mark WHERE name = ?1");
    row.bind(1, kLastAlive);
    if (!row.next())
        return std::nullopt;
    const QDateTime at = row.toDateTime(0);
    // A stored value that does not read as a valid time is treated like no mark at all.
    if (!at.isValid())
        return std::nullopt;
    return at;
}

void write_last_alive(Database& db, const QDateTime& at)
{
    db.run("INSERT OR REPLACE INTO reminder_mark (name, at) VALUES (?1, ?2)", kLastAlive, at);
}

} // namespace pinvara
