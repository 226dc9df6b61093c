#include "page_conversion.h"

#include "connection.h"
#include "database.h"
#include "key_cache.h"
#include "schema_check.h"
#include "user_folder.h"

#include "core/log.h"
#include "core/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace pinvara {

namespace {

// The schema entries of a database; the root pages differ between copies and are left out.
QStringList schemaOf(Database& db, const QString& schema)
{
    QStringList entries;
    Statement rows = db.prepare("SELECT type, name, tbl_name, coalesce(sql, '') FROM " + schema +
                                ".sqlite_master ORDER BY type, name");
    while (rows.next())
        entries << rows.toText(0) + '|' + rows.toText(1) + '|' + rows.toText(2) + '|' + rows.toText(3);
    return entries;
}

// Table names cannot be bound: each is quoted as an identifier.
qint64 rowsOf(Database& db, const QString& schema, QString table)
{
    return db.scalar("SELECT count(*) FROM " + schema + ".\"" + table.replace('"', "\"\"") + '"');
}

// The derived key and the salt of the database, in the engine's "x'<key><salt>'" form: the copy then
// gets the same salt, so its derived key is the same and the key cache stays valid.
QByteArray keyWithSalt(const QString& path, const QString& passphrase)
{
    const QByteArray salt = key_cache::file_salt(path);
    if (salt.isEmpty())
        return {};
    QByteArray key = key_cache::cached_key(salt, passphrase);
    if (key.isEmpty())
        key = key_cache::derive_key(passphrase, salt);
    if (key.isEmpty())
        return {};
    QByteArray text = key_cache::raw_key_text(key + salt);
    key.fill('\0');
    return text;
}

// Writes the copy through the open connection.
void exportCopy(Database& db, const QString& copy, const QByteArray& key)
{
    // The connection may open files but not create them: an empty file is an empty database. It
    // is the user's alone before anything is written into it.
    QFile empty(copy);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError("Cannot create " + copy, 0);
    empty.close();
    restrict_to_owner(copy);
    db.run("ATTACH DATABASE ?1 AS pagini KEY ?2", copy, QString::fromLatin1(key));
    try {
        db.execute("PRAGMA pagini.cipher_page_size = " + QString::number(kDatabasePageSize));
        db.execute("SELECT sqlcipher_export('pagini')");
    } catch (const DatabaseError&) {
        db.execute("DETACH DATABASE pagini");
        throw;
    }
    db.execute("DETACH DATABASE pagini");
}

// The copy, read through a connection of its own as the program will read it, holds what the
// database holds. Empty when it does, else what differs.
QString differenceOf(Database& db, const QString& copyPath, const QString& passphrase)
{
    std::unique_ptr<Database> copy = Database::open(copyPath, passphrase);
    if (copy->pageSize() != kDatabasePageSize)
        return "pagini de " + QString::number(copy->pageSize()) + " octeti";
    const QStringList schema = schemaOf(db, "main");
    if (schemaOf(*copy, "main") != schema)
        return "alta schema";
    Statement tables = db.prepare("SELECT name FROM main.sqlite_master WHERE type = 'table'");
    while (tables.next()) {
        const QString table = tables.toText(0);
        if (rowsOf(db, "main", table) != rowsOf(*copy, "main", table))
            return "alt numar de randuri in " + table;
    }
    return {};
}

PageConversion failed(const QString& copy, const QString& reason)
{
    remove_database_files(copy);
    log(log_line("Baza de date nu a putut fi trecuta la pagini de 4 KiB (" + reason +
                 "); se foloseste cea veche"));
    return PageConversion::Failed;
}

} // namespace

PageConversion convert_to_large_pages(const QString& userDir, const CopyWritten& copyWritten)
{
    const QString copy = QDir(userDir).filePath("temp/main.pva.pagini");
    const QString passphrase = settings().db_key;
    QElapsedTimer timer;
    timer.start();
    try {
        Database& db = open_database();
        if (db.pageSize() >= kDatabasePageSize)
            return PageConversion::NotNeeded;
        // A copy left by a start that stopped half-way is never used. (A folder made before "temp"
        // existed gains it.)
        remove_database_files(copy);
        if (QDir(userDir).mkpath("temp"))
            restrict_to_owner(QDir(userDir).filePath("temp"));
        // The export reads the file and its write-ahead log alike; written back first, the old file
        // alone is what a failure leaves in use.
        if (!db.checkpoint())
            return failed(copy, "jurnalul nu a putut fi scris inapoi");
        QByteArray key = keyWithSalt(db.path(), passphrase);
        if (key.isEmpty())
            return failed(copy, "cheia nu a putut fi citita");
        try {
            exportCopy(db, copy, key);
        } catch (const DatabaseError&) {
            key.fill('\0');
            throw;
        }
        key.fill('\0');
        if (copyWritten)
            copyWritten(copy);
        const QString difference = differenceOf(db, copy, passphrase);
        if (!difference.isEmpty())
            return failed(copy, "copia difera: " + difference);
    } catch (const DatabaseError& e) {
        return failed(copy, QString::fromUtf8(e.what()));
    }

    if (!swap_in_database(userDir, copy))
        return failed(copy, "nu am putut inlocui fisierul");
    if (check_database() == DatabaseCheck::Usable) {
        keep_replacement_database(userDir);
        log(log_line("Baza de date a fost trecuta la pagini de 4 KiB in " + QString::number(timer.elapsed()) +
                     " ms"));
        return PageConversion::Converted;
    }
    if (!restore_previous_database(userDir))
        log(log_line("Nu am putut readuce baza de date anterioara"));
    return failed(copy, "copia nu a trecut verificarea");
}

} // namespace pinvara
