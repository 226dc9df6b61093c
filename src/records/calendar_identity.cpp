/*
 * Keeps the ical_uid table, which ties rows of five record tables to stable iCalendar UIDs and to
 * the component lines the program does not model. Exports read one kind's identities at once and
 * give random UIDs to rows that lack one, in a single transaction. Imports look UIDs up only among
 * identities whose rows still exist, through kRowExists. Stores first delete any stale identity
 * that holds the same UID. calendar_item_table maps each kind to its table, and the stored kind
 * numbers are the enum values.
 */
#include "calendar_identity.h"

#include "store/database.h"

#include <QUuid>

namespace pinvara {

namespace {

// Needs the columns in the order kind, row_id, uid, extra, which every query feeding it selects.
CalendarIdentity identityOf(const Statement& row)
{
    return CalendarIdentity{static_cast<CalendarItemKind>(row.toInt(0)), row.toInt64(1), row.toText(2),
                            row.toText(3)};
}

// The identities of rows that exist, as a condition on the columns kind and row_id. The triggers
// drop the identity of a deleted row; this keeps a stale one (a database changed by an older
// version) from standing for a row that is gone.
constexpr char kRowExists[] = " ((kind = 1 AND EXISTS (SELECT 1 FROM eveniment_tx WHERE id = row_id))"
                              " OR (kind = 2 AND EXISTS (SELECT 1 FROM sarbatori WHERE id = row_id))"
                              " OR (kind = 3 AND EXISTS (SELECT 1 FROM nume WHERE id = row_id))"
                              " OR (kind = 4 AND EXISTS (SELECT 1 FROM todo WHERE id = row_id))"
                              " OR (kind = 5 AND EXISTS (SELECT 1 FROM notes WHERE id = row_id)))";

// A random UUID without braces with "@pinvara" appended, so a UID made here carries that suffix.
QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@pinvara");
}

} // namespace

QString calendar_item_table(CalendarItemKind kind)
{
    switch (kind) {
    case CalendarItemKind::kEvent:
        return QStringLiteral("eveniment_tx");
    case CalendarItemKind::kHoliday:
        return QStringLiteral("sarbatori");
    case CalendarItemKind::kBirthday:
        return QStringLiteral("nume");
    case CalendarItemKind::kTask:
        return QStringLiteral("todo");
    case CalendarItemKind::kNote:
        return QStringLiteral("notes");
    }
    // A value outside the five kinds gives an empty table name.
    return QString();
}

bool calendar_row_exists(Database& db, CalendarItemKind kind, qint64 rowId)
{
    // The table name is substituted as text because it cannot be bound, and it only ever comes
    // from calendar_item_table.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE id = ?1").arg(calendar_item_table(kind)),
                     rowId) > 0;
}

QList<qint64> calendar_row_ids(Database& db, CalendarItemKind kind)
{
    QList<qint64> ids;
    Statement row =
        db.prepare(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(calendar_item_table(kind)));
    while (row.next())
        ids.append(row.toInt64(0));
    return ids;
}

std::optional<CalendarIdentity> read_calendar_identity(Database& db, CalendarItemKind kind, qint64 rowId)
{
    Statement row =
        db.prepare("SELECT kind, row_id, uid, extra FROM ical_uid WHERE kind = ?1 AND row_id = ?2");
    row.bind(1, static_cast<int>(kind)).bind(2, rowId);
    if (!row.next())
        return std::nullopt;
    return identityOf(row);
}

QString calendar_uid(Database& db, CalendarItemKind kind, qint64 rowId)
{
    // An existing UID is reused, so repeated exports of one row write the same UID; otherwise a
    // new one is inserted and returned.
    if (auto identity = read_calendar_identity(db, kind, rowId))
        return identity->uid;
    const QString uid = newUid();
    db.run("INSERT INTO ical_uid (kind, row_id, uid) VALUES (?1, ?2, ?3)", static_cast<int>(kind), rowId,
           uid);
    return uid;
}

QHash<qint64, CalendarIdentity> read_calendar_identities(Database& db, CalendarItemKind kind)
{
    QHash<qint64, CalendarIdentity> identities;
    Statement row = db.prepare("SELECT kind, row_id, uid, extra FROM ical_uid WHERE kind = ?1");
    row.bind(1, static_cast<int>(kind));
    while (row.next()) {
        CalendarIdentity identity = identityOf(row);
        identities.insert(identity.rowId, std::move(identity));
    }
    return identities;
}

void give_calendar_uids(Database& db, CalendarItemKind kind, const QList<qint64>& rowIds,
                        QHash<qint64, CalendarIdentity>& known)
{
    // New identities are gathered first, so no transaction is opened when every row already has a
    // UID.
    QList<CalendarIdentity> added;
    for (const qint64 rowId : rowIds) {
        if (!known.contains(rowId))
            added.append(CalendarIdentity{kind, rowId, newUid(), QString()});
    }
    if (added.isEmpty())
        return;
    Transaction transaction(db);
    Statement insert = db.prepare("INSERT INTO ical_uid (kind, row_id, uid) VALUES (?1, ?2, ?3)");
    for (const CalendarIdentity& identity : added) {
        insert.bind(1, static_cast<int>(kind)).bind(2, identity.rowId).bind(3, identity.uid);
        insert.exec();
        // Reset lets the one prepared insert run again with the next bindings.
        insert.reset();
    }
    transaction.commit();
    // known is extended only after commit returns, so it lists only identities that were written.
    for (const CalendarIdentity& identity : added)
        known.insert(identity.rowId, identity);
}

std::optional<CalendarIdentity> find_calendar_uid(Database& db, const QString& uid)
{
    Statement row = db.prepare(
        QStringLiteral("SELECT kind, row_id, uid, extra FROM ical_uid WHERE uid = ?1 AND") + kRowExists);
    row.bind(1, uid);
    if (!row.next())
        return std::nullopt;
    return identityOf(row);
}

QList<CalendarIdentity> present_calendar_identities(Database& db)
{
    QList<CalendarIdentity> identities;
    Statement row = db.prepare(QStringLiteral("SELECT kind, row_id, uid FROM ical_uid WHERE") + kRowExists);
    while (row.next())
        identities.append(
            {static_cast<CalendarItemKind>(row.toInt(0)), row.toInt64(1), row.toText(2), QString()});
    return identities;
}

void add_calendar_identities(Database& db, const QList<CalendarIdentity>& identities)
{
    Statement stale = db.prepare(
        QStringLiteral("DELETE FROM ical_uid WHERE uid = ?1 AND NOT (kind = ?2 AND row_id = ?3) AND NOT") +
        kRowExists);
    Statement replace = db.prepare("DELETE FROM ical_uid WHERE kind = ?1 AND row_id = ?2");
    Statement insert = db.prepare("INSERT INTO ical_uid (kind, row_id, uid, extra) VALUES (?1, ?2, ?3, ?4)");
    for (const CalendarIdentity& identity : identities) {
        const int kind = static_cast<int>(identity.kind);
        // For each identity: drop other identities with this UID whose rows are gone, drop this
        // row's own previous identity, then insert.
        stale.bindAll(identity.uid, kind, identity.rowId).exec();
        stale.reset();
        replace.bindAll(kind, identity.rowId).exec();
        replace.reset();
        // A null extra is stored as an empty string, as write_calendar_identity does.
        insert
            .bindAll(kind, identity.rowId, identity.uid,
                     identity.extra.isNull() ? QString("") : identity.extra)
            .exec();
        insert.reset();
    }
}

void write_calendar_identity(Database& db, const CalendarIdentity& identity)
{
    // A stale identity of a vanished row may still hold the UID: it gives way.
    db.run(QStringLiteral("DELETE FROM ical_uid WHERE uid = ?1 AND NOT (kind = ?2 AND row_id = ?3) AND NOT") +
               kRowExists,
           identity.uid, static_cast<int>(identity.kind), identity.rowId);
    // The UPDATE reports how many rows it changed; zero means the row had no identity yet, so it
    // is inserted instead.
    const QString extra = identity.extra.isNull() ? QString("") : identity.extra;
    // The SQLite beneath SQLCipher here has no upsert: update, else insert.
    if (db.run("UPDATE ical_uid SET uid = ?1, extra = ?2 WHERE kind = ?3 AND row_id = ?4", identity.uid,
               extra, static_cast<int>(identity.kind), identity.rowId) == 0)
        db.run("INSERT INTO ical_uid (kind, row_id, uid, extra) VALUES (?1, ?2, ?3, ?4)",
               static_cast<int>(identity.kind), identity.rowId, identity.uid, extra);
}

} // namespace pinvara
