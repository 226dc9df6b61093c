#include "database_copy.h"

#include "database.h"
#include "user_folder.h"

#include <QFile>

namespace pinvara {

void copy_database(Database& db, const QString& target, const QString& passphrase)
{
    remove_database_files(target);
    // The engine opens the file but must not create it in the open: an empty file is an empty
    // database, and it is the user's alone before anything is written into it.
    QFile empty(target);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError("Cannot create " + target, 0);
    empty.close();
    restrict_to_owner(target);
    db.run("ATTACH DATABASE ?1 AS copie KEY ?2", target, passphrase);
    try {
        db.execute("PRAGMA copie.cipher_page_size = " + QString::number(kDatabasePageSize));
        // One read transaction: every table comes from the same moment.
        db.execute("BEGIN");
        try {
            db.execute("SELECT sqlcipher_export('copie')");
            db.execute("COMMIT");
        } catch (const DatabaseError&) {
            db.execute("ROLLBACK");
            throw;
        }
    } catch (const DatabaseError&) {
        db.execute("DETACH DATABASE copie");
        remove_database_files(target);
        throw;
    }
    db.execute("DETACH DATABASE copie");
}

int database_version(Database& db)
{
    return static_cast<int>(db.scalar("SELECT db_ver FROM db_ver"));
}

} // namespace pinvara
