#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace pinvara {

// Raised by the database layer; callers trap it at the edge of one operation.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, int code) : std::runtime_error(message.toStdString()), code_(code)
    {
    }
    int code() const { return code_; }

private:
    int code_;
};

// Dates travel as ISO text: "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS".
QString sql_date(const QDate& date);
QString sql_date_time(const QDateTime& value);
// Reads a stored date; a date-and-time value gives its date. Invalid for anything else.
QDate parse_sql_date(const QString& text);
QDateTime parse_sql_date_time(const QString& text);

class Database;

// The page size of new database files. Files made before it have the engine's former default of
// 1 KiB and are read as they are; the start converts the user's database once.
constexpr int kDatabasePageSize = 4096;
constexpr int kOldDatabasePageSize = 1024;

// One prepared statement; values are always bound, never spliced into the text.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Positions count from 1, as in SQLite.
    Statement& bind(int position, int value);
    Statement& bind(int position, qint64 value);
    Statement& bind(int position, bool value);
    Statement& bind(int position, double value);
    Statement& bind(int position, const QString& value);
    Statement& bind(int position, const char* value) { return bind(position, QString::fromUtf8(value)); }
    Statement& bind(int position, const QDate& value);
    Statement& bind(int position, const QDateTime& value);
    Statement& bindNull(int position);

    // Binds the values in order from position 1.
    template <typename... Values> Statement& bindAll(const Values&... values)
    {
        int position = 1;
        (bind(position++, values), ...);
        return *this;
    }

    // Advances to the next row; false when there are no more.
    bool next();
    // Runs to completion and returns the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Column index by name, -1 when the result has no such column.
    int columnIndex(const char* name) const;
    bool isNull(int column) const;
    int toInt(int column) const;
    qint64 toInt64(int column) const;
    bool toBool(int column) const;
    double toDouble(int column) const;
    QString toText(int column) const;
    QDate toDate(int column) const;
    QDateTime toDateTime(int column) const;

    // Column access by name (for SELECT * readers); throws when the column does not exist.
    int toInt(const char* name) const { return toInt(require(name)); }
    qint64 toInt64(const char* name) const { return toInt64(require(name)); }
    bool toBool(const char* name) const { return toBool(require(name)); }
    QString toText(const char* name) const { return toText(require(name)); }
    QDate toDate(const char* name) const { return toDate(require(name)); }
    QDateTime toDateTime(const char* name) const { return toDateTime(require(name)); }

private:
    friend class Database;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    int require(const char* name) const;
    void check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// Whether opening a database may read and fill the settings' cache of derived keys. Only the user's
// own database may: the cache holds one entry, and a file checked on the side (an archive's copy, a
// restore candidate) must not take its place nor change the settings.
enum class KeyCache { Used, Untouched };

// A connection to one encrypted database file.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with the key and checks the key at once (a wrong key is only noticed
    // by the first statement). Throws DatabaseError when the file is missing, not a database of
    // this engine or the key does not fit.
    static std::unique_ptr<Database> open(const QString& path, const QString& key,
                                          KeyCache keyCache = KeyCache::Used);
    // Creates (or opens) a file, encrypted with the key; a new file has pages of kDatabasePageSize.
    static std::unique_ptr<Database> create(const QString& path, const QString& key);

    Statement prepare(const QString& sql);
    // Runs SQL text that carries no values (schema, fixed statements); several statements allowed.
    void execute(const QString& sql);
    // Convenience for one statement with bound values; returns the rows changed.
    template <typename... Values> int run(const QString& sql, const Values&... values)
    {
        Statement statement = prepare(sql);
        statement.bindAll(values...);
        return statement.exec();
    }
    // The first column of the first row, as an integer (0 when there is no row).
    template <typename... Values> qint64 scalar(const QString& sql, const Values&... values)
    {
        Statement statement = prepare(sql);
        statement.bindAll(values...);
        return statement.next() ? statement.toInt64(0) : 0;
    }
    bool hasColumn(const QString& table, const QString& column);
    // The size of the file's pages in bytes.
    int pageSize();

    qint64 lastInsertId() const;
    // Re-encrypts the file under a new key (the salt stays) and drops the cached derived key.
    void rekey(const QString& key);

    // Commits go to a write-ahead log beside the file and wait for the disk only when the log is
    // written back, so a commit costs no disk sync. A crash or power loss leaves the file whole; a
    // power loss may lose the last commits. The mode stays with the file; false when it keeps its
    // rollback journal (another connection in a transaction, a file system without shared memory).
    bool useWriteAheadLog();
    // Writes the log back into the file and empties it, so that the file alone holds every commit
    // (before it is copied). False when another connection's reading kept part of the log.
    bool checkpoint();
    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    Database(sqlite3* db, QString path, KeyCache keyCache = KeyCache::Used)
        : db_(db), path_(std::move(path)), keyCache_(keyCache)
    {
    }
    sqlite3* db_;
    QString path_;
    KeyCache keyCache_;
};

// A transaction that rolls back unless committed.
// Deferred takes the write lock at the first write; Immediate at once, for a connection that reads
// and then writes while another connection may write (a deferred one would fail there instead of
// waiting for its turn).
enum class TransactionMode { Deferred, Immediate };

class Transaction {
public:
    explicit Transaction(Database& db, TransactionMode mode = TransactionMode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace pinvara
