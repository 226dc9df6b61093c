#pragma once

#include "database.h"

namespace pinvara {

// user folder + "main.pva"
QString database_path();

// The program's database, opened once with the key of the setting db_key and reused: keying
// costs tens of milliseconds, so opening per operation would be felt. Throws DatabaseError.
Database& open_database();

// Closes the shared connection (before the file is replaced or moved).
void close_database();

} // namespace pinvara
