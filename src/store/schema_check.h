#pragma once

namespace pinvara {

class Database;

enum class DatabaseCheck {
    Usable,     // version 5, or version 4 upgraded now
    Unknown,    // not a database of ours: a file of another engine, a wrong key, damaged, no db_ver row
    OldVersion, // a version other than 4 or 5
};

// Opens the user's database, checks its version, loads the user password, upgrades a version 4
// file, adds the columns and the indexes of the current schema that it lacks and switches it to a write-ahead
// log. A file found Unknown is left exactly as it was.
DatabaseCheck check_database();

// Adds the end date of recurring events (data_sf, are_sf) and sets version 5, in one transaction
// so that an interrupted upgrade leaves version 4 to be upgraded again. A column that already
// exists is kept.
void upgrade_to_v5(Database& db);

// Adds the columns of the current schema that came after version 5 and that the database lacks
// (a table the database does not have is left alone). Throws DatabaseError when it cannot write.
void add_missing_columns(Database& db);

// Creates the tables (and their triggers) of the current schema that came after version 5 and that
// the database lacks. Throws DatabaseError when it cannot write.
void add_missing_tables(Database& db);

} // namespace pinvara
