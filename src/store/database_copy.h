#pragma once

#include <QString>

namespace pinvara {

class Database;

// Writes one consistent snapshot of the open database into a new file at `target`, encrypted with
// `passphrase`, through the engine itself: a copy of the live file could miss commits that still
// sit in the write-ahead log, or catch a page half-written. Throws DatabaseError; a failed copy
// leaves no file.
void copy_database(Database& db, const QString& target, const QString& passphrase);

// The version in db_ver; 0 when the table has no row. Throws DatabaseError when it cannot be read.
int database_version(Database& db);

} // namespace pinvara
