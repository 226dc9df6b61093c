/*
 * Test helpers for encrypted database page sizes. copy_with_page_size exports a keyed database
 * into a new file written with a chosen page size. page_size_of_file finds the size a file opens
 * with by trying each candidate through raw sqlite3 calls.
 */
#include "page_size_fixture.h"

#include "store/database.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

namespace pinvara::test {

void copy_with_page_size(const QString& from, const QString& to, const QString& key, int pageSize)
{
    QFile::remove(to);
    // The connection opens files without creating them: an empty file is an empty database.
    QFile empty(to);
    if (!empty.open(QIODevice::WriteOnly))
        throw DatabaseError("Cannot create " + to, 0);
    empty.close();
    auto db = Database::open(from, key);
    // The ATTACH binds the same key, so the copy is encrypted like its source.
    db->run("ATTACH DATABASE ?1 AS copia KEY ?2", to, key);
    // The page size is set on the attached database before sqlcipher_export writes any page to it.
    db->execute("PRAGMA copia.cipher_page_size = " + QString::number(pageSize));
    db->execute("SELECT sqlcipher_export('copia')");
    db->execute("DETACH DATABASE copia");
}

int page_size_of_file(const QString& path, const QString& key)
{
    // Each size needs a fresh connection, because the key and cipher_page_size must be set before
    // the first read.
    for (const int size : {1024, 2048, 4096, 8192}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even on failure, so it is closed before
            // returning 0.
            sqlite3_close(db);
            return 0;
        }
        const QByteArray secret = key.toUtf8();
        sqlite3_key(db, secret.constData(), static_cast<int>(secret.size()));
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(size);
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        // The key and page size are tried only on this first real read; the wrong size makes it
        // fail.
        const bool opens =
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (opens)
            return size;
    }
    return 0;
}

} // namespace pinvara::test
