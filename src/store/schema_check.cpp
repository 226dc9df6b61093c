#include "schema_check.h"

#include "connection.h"
#include "database.h"
#include "schema_indexes.h"
#include "user_password.h"

#include "core/log.h"

namespace pinvara {

namespace {
// A database without an index is slower, not broken: a failure here does not stop the start.
void addMissingIndexes(Database& db)
{
    try {
        add_missing_indexes(db);
    } catch (const DatabaseError& e) {
        log(log_line(QString("Indexurile bazei de date nu pot fi completate: ") + e.what()));
    }
}
// Columns that came after version 5: a database made before one existed gains it when checked.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* definition;
};

constexpr AddedColumn kAddedColumns[] = {
    {"todo", "zi_repetare", "zi_repetare TEXT"},
};

// Tables that came after version 5: a database made before one existed gains it when checked.
constexpr const char* kAddedTables[] = {
    "CREATE TABLE IF NOT EXISTS ical_uid (kind INTEGER NOT NULL, row_id INTEGER NOT NULL,"
    " uid TEXT NOT NULL UNIQUE, extra TEXT NOT NULL DEFAULT '', PRIMARY KEY (kind, row_id))",
    // Reminders put off (tip as in curent), answered "done" for a day, and the last moment the
    // program ran.
    "CREATE TABLE IF NOT EXISTS snoozed_reminder (tip INTEGER NOT NULL, row_id INTEGER NOT NULL,"
    " day TEXT, name TEXT NOT NULL DEFAULT '', until TEXT NOT NULL, PRIMARY KEY (tip, row_id))",
    "CREATE TABLE IF NOT EXISTS reminder_done (tip INTEGER NOT NULL, row_id INTEGER NOT NULL,"
    " day TEXT NOT NULL, PRIMARY KEY (tip, row_id, day))",
    "CREATE TABLE IF NOT EXISTS reminder_mark (name TEXT PRIMARY KEY, at TEXT)",
    // Sync with calendar and address-book servers.
    "CREATE TABLE IF NOT EXISTS sync_account (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL "
    "UNIQUE,"
    " url TEXT NOT NULL, user TEXT NOT NULL DEFAULT '', password_command TEXT NOT NULL DEFAULT '',"
    " allow_http INTEGER NOT NULL DEFAULT 0, trusted_cert TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS sync_collection (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER "
    "NOT NULL,"
    " url TEXT NOT NULL, roles INTEGER NOT NULL, sync_token TEXT NOT NULL DEFAULT '', UNIQUE (account_id, "
    "url))",
    "CREATE TABLE IF NOT EXISTS sync_item (collection_id INTEGER NOT NULL, href TEXT NOT NULL,"
    " uid TEXT NOT NULL DEFAULT '', etag TEXT NOT NULL DEFAULT '', server_text BLOB NOT NULL DEFAULT '',"
    " base_text BLOB NOT NULL DEFAULT '', PRIMARY KEY (collection_id, href))",
    "CREATE TABLE IF NOT EXISTS sync_row (kind INTEGER NOT NULL, row_id INTEGER NOT NULL,"
    " collection_id INTEGER NOT NULL, href TEXT NOT NULL, dirty INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (kind, row_id, collection_id))",
};

// Triggers of those tables, each made when the table it watches exists.
struct AddedTrigger {
    const char* watched;
    const char* definition;
};

constexpr AddedTrigger kAddedTriggers[] = {
    {"eveniment_tx", "CREATE TRIGGER IF NOT EXISTS ical_uid_eveniment AFTER DELETE ON eveniment_tx"
                     " BEGIN DELETE FROM ical_uid WHERE kind = 1 AND row_id = old.id; END"},
    {"sarbatori", "CREATE TRIGGER IF NOT EXISTS ical_uid_sarbatori AFTER DELETE ON sarbatori"
                  " BEGIN DELETE FROM ical_uid WHERE kind = 2 AND row_id = old.id; END"},
    {"nume", "CREATE TRIGGER IF NOT EXISTS ical_uid_nume AFTER DELETE ON nume"
             " BEGIN DELETE FROM ical_uid WHERE kind = 3 AND row_id = old.id; END"},
    {"todo", "CREATE TRIGGER IF NOT EXISTS ical_uid_todo AFTER DELETE ON todo"
             " BEGIN DELETE FROM ical_uid WHERE kind = 4 AND row_id = old.id; END"},
    {"notes", "CREATE TRIGGER IF NOT EXISTS ical_uid_notes AFTER DELETE ON notes"
              " BEGIN DELETE FROM ical_uid WHERE kind = 5 AND row_id = old.id; END"},
    // A deleted item is not put off any more.
    {"nume", "CREATE TRIGGER IF NOT EXISTS snoozed_reminder_nume AFTER DELETE ON nume"
             " BEGIN DELETE FROM snoozed_reminder WHERE tip = 1 AND row_id = old.id; END"},
    {"sarbatori", "CREATE TRIGGER IF NOT EXISTS snoozed_reminder_sarbatori AFTER DELETE ON sarbatori"
                  " BEGIN DELETE FROM snoozed_reminder WHERE tip = 2 AND row_id = old.id; END"},
    {"eveniment_tx", "CREATE TRIGGER IF NOT EXISTS snoozed_reminder_eveniment AFTER DELETE ON eveniment_tx"
                     " BEGIN DELETE FROM snoozed_reminder WHERE tip = 3 AND row_id = old.id; END"},
    {"todo", "CREATE TRIGGER IF NOT EXISTS snoozed_reminder_todo AFTER DELETE ON todo"
             " BEGIN DELETE FROM snoozed_reminder WHERE tip = 4 AND row_id = old.id; END"},
    // A local edit of a synced row is sent at the next sync.
    {"eveniment_tx", "CREATE TRIGGER IF NOT EXISTS sync_row_eveniment AFTER UPDATE ON eveniment_tx"
                     " BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 1 AND row_id = new.id; END"},
    {"sarbatori", "CREATE TRIGGER IF NOT EXISTS sync_row_sarbatori AFTER UPDATE ON sarbatori"
                  " BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 2 AND row_id = new.id; END"},
    {"nume", "CREATE TRIGGER IF NOT EXISTS sync_row_nume AFTER UPDATE ON nume"
             " BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 3 AND row_id = new.id; END"},
    {"todo", "CREATE TRIGGER IF NOT EXISTS sync_row_todo AFTER UPDATE ON todo"
             " BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 4 AND row_id = new.id; END"},
};

bool hasTable(Database& db, const char* table)
{
    return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1",
                     QString::fromLatin1(table)) > 0;
}

} // namespace

void add_missing_tables(Database& db)
{
    // One transaction: a table never exists without its triggers.
    Transaction transaction(db);
    for (const char* definition : kAddedTables)
        db.execute(QString::fromLatin1(definition));
    for (const AddedTrigger& trigger : kAddedTriggers) {
        if (hasTable(db, trigger.watched))
            db.execute(QString::fromLatin1(trigger.definition));
    }
    transaction.commit();
}

void add_missing_columns(Database& db)
{
    for (const AddedColumn& added : kAddedColumns) {
        if (hasTable(db, added.table) && !db.hasColumn(added.table, added.column))
            db.execute(QString("ALTER TABLE %1 ADD COLUMN %2").arg(added.table, added.definition));
    }
}

DatabaseCheck check_database()
{
    try {
        Database& db = open_database();
        int version = -1;
        {
            // Finished before the checks below: an unfinished read would keep the journal mode fixed.
            Statement row = db.prepare("SELECT db_ver FROM db_ver");
            if (row.next())
                version = row.toInt(0);
        }
        if (version < 0) {
            close_database();
            return DatabaseCheck::Unknown;
        }
        if (version != 4 && version != 5) {
            close_database();
            return DatabaseCheck::OldVersion;
        }
        load_user_password(db);
        if (version == 4)
            upgrade_to_v5(db);
        add_missing_columns(db);
        add_missing_tables(db);
        addMissingIndexes(db);
        // Every list refresh rebuilds `curent` and commits: without a disk sync per commit. Only a
        // database found ours is changed.
        db.useWriteAheadLog();
        return DatabaseCheck::Usable;
    } catch (const DatabaseError& e) {
        // The reason goes to the log, never the key.
        log(log_line(QString("Baza de date nu poate fi deschisa: ") + e.what()));
        close_database();
        return DatabaseCheck::Unknown;
    }
}

void upgrade_to_v5(Database& db)
{
    Transaction transaction(db);
    if (!db.hasColumn("eveniment_tx", "data_sf"))
        db.execute("ALTER TABLE eveniment_tx ADD COLUMN data_sf TEXT NOT NULL DEFAULT '1980-01-01'");
    db.execute("UPDATE eveniment_tx SET data_sf = '1980-01-01'");
    if (!db.hasColumn("eveniment_tx", "are_sf"))
        db.execute("ALTER TABLE eveniment_tx ADD COLUMN are_sf INTEGER NOT NULL DEFAULT 0");
    db.execute("UPDATE eveniment_tx SET are_sf = 0");
    db.execute("UPDATE db_ver SET db_ver = 5");
    transaction.commit();
}

} // namespace pinvara
