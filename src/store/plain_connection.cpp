/*
 * Opens the encrypted database through the engine's C interface with a key taken from the cache
 * text, and wraps the handle and its prepared statements. open_with_cached_key checks the file's
 * size and salt, decodes the key, opens the file without creating it, and keys the handle. It then
 * finds a page size that reads. Connection closes the handle only when it opened it. Query turns
 * prepare, bind and step errors into a flag that stays set until reset, so a caller can check ok()
 * or run() once.
 */
#include "plain_connection.h"

#include "key_cache_text.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pinvara::plain {

namespace {

constexpr int kPageSize = 4096;
constexpr int kOldPageSize = 1024;

// The first bytes of an encrypted file: the salt of its key derivation. Empty when unreadable.
std::string fileSalt(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string salt(key_cache::kSaltBytes, '\0');
    if (!file || !file.read(salt.data(), static_cast<std::streamsize>(salt.size())))
        return {};
    return salt;
}

// A wrong key or page size is not reported by the key call; the first read of the schema fails
// instead. The same connection is told the other page size and reads again.
bool readsWithOnePageSize(sqlite3* db, std::int64_t fileLength)
{
    for (const int pageSize : page_sizes_to_try(fileLength)) {
        const std::string pragma = "PRAGMA cipher_page_size = " + std::to_string(pageSize);
        sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
    }
    return false;
}

} // namespace

std::array<int, 2> page_sizes_to_try(std::int64_t fileLength)
{
    // Example: 5120 bytes (five 1 KiB pages) leaves 1024 over, so 1024 is tried first; 8192 tries
    // 4096 first and can still fall back to 1024.
    if (fileLength % kPageSize != 0)
        return {kOldPageSize, kPageSize};
    return {kPageSize, kOldPageSize};
}

std::unique_ptr<Connection> Connection::open_with_cached_key(const std::string& path,
                                                             const std::string& passphrase,
                                                             const std::string& cacheText)
{
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    if (error)
        return nullptr;
    const std::string salt = fileSalt(path);
    if (salt.empty())
        return nullptr;
    std::string key = key_cache::key_from_cache_text(cacheText, salt, passphrase);
    if (key.empty())
        return nullptr;
    std::string keyText = key_cache::raw_key_text(key);
    key_cache::wipe(key);

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails instead of becoming an empty database. A
    // handle that sqlite3_open_v2 hands back on failure is still closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        key_cache::wipe(keyText);
        return nullptr;
    }
    const int keyed = sqlite3_key(db, keyText.data(), static_cast<int>(keyText.size()));
    // The hex key text is wiped as soon as the engine has it, before the result is checked.
    key_cache::wipe(keyText);
    if (keyed != SQLITE_OK || !readsWithOnePageSize(db, static_cast<std::int64_t>(length))) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    std::unique_ptr<Connection> connection(new Connection(db, true));
    // Crash safe with a write-ahead log, as the program with Qt sets it.
    Query mode(*connection, "PRAGMA journal_mode");
    // synchronous=NORMAL is set only when the file is already in WAL mode; this connection never
    // changes the journal mode.
    if (mode.next() && (mode.text(0) == "wal" || mode.text(0) == "WAL"))
        connection->execute("PRAGMA synchronous=NORMAL");
    return connection;
}

std::unique_ptr<Connection> Connection::borrowing(sqlite3* db)
{
    return std::unique_ptr<Connection>(new Connection(db, false));
}

Connection::~Connection()
{
    // A borrowed handle is left to its owner; sqlite3_close_v2 defers the close until any
    // statements still open are finalized.
    if (owned_)
        sqlite3_close_v2(db_);
}

bool Connection::execute(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Connection::error_text() const
{
    return sqlite3_errmsg(db_);
}

Query::Query(Connection& db, const char* sql)
{
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        // With a null statement, each later call reports failure or returns an empty value.
        stmt_ = nullptr;
    }
}

Query::~Query()
{
    sqlite3_finalize(stmt_);
}

Query& Query::bind(int position, std::int64_t value)
{
    // failed_ stays set until reset, so one bad bind makes next and run fail.
    if (!stmt_ || sqlite3_bind_int64(stmt_, position, value) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Query& Query::bind(int position, std::string_view utf8)
{
    // A null pointer would bind NULL; an empty text stays a text.
    if (!stmt_ || sqlite3_bind_text64(stmt_, position, utf8.data() ? utf8.data() : "", utf8.size(),
                                      SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        failed_ = true;
    return *this;
}

bool Query::next()
{
    if (!stmt_ || failed_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the rows without marking a failure; any other code marks one.
    if (rc != SQLITE_DONE)
        failed_ = true;
    return false;
}

bool Query::run()
{
    while (next()) {
    }
    return stmt_ && !failed_;
}

void Query::reset()
{
    if (!stmt_)
        return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

std::int64_t Query::integer(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string_view Query::text(int column) const
{
    if (!stmt_)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // A NULL column has no text pointer and gives an empty view, the same as an empty text.
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view();
}

} // namespace pinvara::plain
