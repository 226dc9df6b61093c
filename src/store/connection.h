#pragma once

#include "database.h"

namespace pinvara {

// user folder + "main.pva"
QString database_path();

// The program's database, opened once with the key of the setting db_key and reused: keying
// costs tens of milliseconds, so opening per operation would be felt. Throws DatabaseError.
Database& open_database();

// Closes the shared connection (before the file is replaced or moved). Closing the last connection
// writes the write-ahead log back and removes it.
void close_database();

// A database that check_database() accepted keeps its commits in a write-ahead log beside "main.pva"
// until they are written back. Call this before copying "main.pva" (archives, backups): afterwards the file
// alone holds every commit. False when another process's reading kept part of the log. Throws DatabaseError
// when the database cannot be opened.
bool checkpoint_database();

} // namespace pinvara
