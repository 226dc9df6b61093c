#pragma once

// A connection to the user's encrypted database without Qt, for the terminal front: it opens the file
// only with the derived key the settings already keep, so that it never runs the slow key derivation;
// when that key does not fit, the front hands the start to the program with Qt, which reads through
// a connection of this kind borrowing its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pinvara::plain {

// The page sizes to try, in order, for a file of this length: files made before the 4 KiB pages have
// 1 KiB pages, and a length that 4 KiB does not divide points at those.
std::array<int, 2> page_sizes_to_try(std::int64_t fileLength);

class Connection {
public:
    // Opens the database with the derived key in cacheText (the settings' "db_key_cache" entry), never
    // deriving a key itself: nullptr when that entry does not belong to this file's salt and this
    // passphrase, or the file does not open with it. Read-write, busy timeout 2000 ms, foreign keys off.
    static std::unique_ptr<Connection> open_with_cached_key(const std::string& path,
                                                            const std::string& passphrase,
                                                            const std::string& cacheText);
    // A connection another owner opened and closes, such as the program's own with Qt, used through
    // this one for as long as it lives.
    static std::unique_ptr<Connection> borrowing(sqlite3* db);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Statements without values; false on error.
    bool execute(const char* sql);
    // The database's words about the last statement that failed.
    std::string error_text() const;
    sqlite3* handle() const { return db_; }

private:
    Connection(sqlite3* db, bool owned) : db_(db), owned_(owned) {}
    sqlite3* db_;
    bool owned_;
};

// One prepared statement. Every value is bound, never written into the SQL.
class Query {
public:
    Query(Connection& db, const char* sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Prepared, and no value or step failed since the last reset: a read that stopped at an error is
    // told from one that reached the end.
    bool ok() const { return stmt_ != nullptr && !failed_; }
    Query& bind(int position, std::int64_t value);
    Query& bind(int position, std::string_view utf8); // bound as text, copied
    // Steps; true while a row is there.
    bool next();
    // Steps to the end; false on error (also when it was not prepared or a value did not bind).
    bool run();
    // Back to the start, values cleared.
    void reset();
    std::int64_t integer(int column) const;
    // Valid until the next step.
    std::string_view text(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

} // namespace pinvara::plain
