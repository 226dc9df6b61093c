#pragma once

#include <span>

namespace pinvara {

class Database;

// An index that every database of ours carries. The template is built with these, and a database
// made by an earlier version gains the ones it lacks when it is checked: this list is the one place
// where they are declared.
struct SchemaIndex {
    const char* name;
    const char* definition; // "CREATE [UNIQUE] INDEX IF NOT EXISTS name ON table (columns)"
};

std::span<const SchemaIndex> schema_indexes();

// Creates every index of the list that the database lacks, in one transaction; returns how many
// were created. An index that cannot be made (a unique one over duplicate rows) is logged and
// skipped, since the database works without it, only slower. Throws DatabaseError when the
// database cannot be read or written.
int add_missing_indexes(Database& db);

} // namespace pinvara
