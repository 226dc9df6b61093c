#include "database.h"

#include "key_cache.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

#include <array>
#include <chrono>
#include <thread>

namespace pinvara {

namespace {

// Another connection (a sync on its worker) holds the write lock: try again every millisecond, for
// up to two seconds. SQLite's own timeout backs off to sleeps of 25 to 100 ms, and a writer that
// gives the lock back only for a moment between its units of work would keep such a waiter out.
int waitForTheLock(void*, int attempts)
{
    if (attempts >= 2000)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

[[noreturn]] void fail(sqlite3* db, int rc, const QString& context)
{
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DatabaseError(context + ": " + message, rc);
}

// The engine reads a file only with the page size it is told, and cannot find it out itself: files
// made before the 4 KiB pages have 1 KiB pages until the start converts them. A file's length is a
// whole number of its pages, so a length that 4 KiB does not divide is tried with 1 KiB first; a
// failed try costs one page read, no key derivation.
std::array<int, 2> pageSizesToTry(const QString& path)
{
    const qint64 length = QFileInfo(path).size();
    if (length % kDatabasePageSize != 0)
        return {kOldDatabasePageSize, kDatabasePageSize};
    return {kDatabasePageSize, kOldDatabasePageSize};
}

// key: a passphrase, or a derived key in the engine's "x'<hex>'" form.
sqlite3* openHandle(const QString& path, const QByteArray& key, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString("out of memory");
        sqlite3_close(db);
        throw DatabaseError("Cannot open " + path + ": " + message, rc);
    }
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    // Before the first read: a connection opened while another one writes waits for its turn
    // instead of taking the busy file for one that is not ours.
    sqlite3_busy_handler(db, waitForTheLock, nullptr);
    // A wrong key or page size is not reported by the key call; the first read of the schema fails
    // instead. The same connection is told the other page size and reads again: the key is kept, so
    // a passphrase is not derived twice.
    int check = SQLITE_OK;
    QString message;
    for (const int pageSize : pageSizesToTry(path)) {
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        char* error = nullptr;
        check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error);
        message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        if (check == SQLITE_OK)
            break;
    }
    if (check != SQLITE_OK) {
        sqlite3_close(db);
        throw DatabaseError("Not a database of ours (" + message + "): " + path, check);
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    return db;
}

// Null when the derived key does not open the file.
sqlite3* openWithDerivedKey(const QString& path, const QByteArray& derived)
{
    QByteArray text = key_cache::raw_key_text(derived);
    sqlite3* db = nullptr;
    try {
        db = openHandle(path, text, SQLITE_OPEN_READWRITE);
    } catch (const DatabaseError&) {
    }
    text.fill('\0');
    return db;
}

// The derived key comes from the cache when it holds one for this file's salt and this passphrase,
// else from our own derivation (which then fills the cache), so an open with the right passphrase
// costs one derivation at most and usually none. The engine's own derivation from the passphrase
// remains the last resort, for a file whose key was derived with other settings.
sqlite3* openExisting(const QString& path, const QString& passphrase, KeyCache keyCache)
{
    const QByteArray salt = keyCache == KeyCache::Used ? key_cache::file_salt(path) : QByteArray();
    if (!salt.isEmpty()) {
        QByteArray derived = key_cache::cached_key(salt, passphrase);
        if (!derived.isEmpty()) {
            sqlite3* db = openWithDerivedKey(path, derived);
            derived.fill('\0');
            if (db)
                return db;
            key_cache::forget();
        }
        derived = key_cache::derive_key(passphrase, salt);
        if (!derived.isEmpty()) {
            sqlite3* db = openWithDerivedKey(path, derived);
            if (db)
                key_cache::remember(salt, passphrase, derived);
            derived.fill('\0');
            if (db)
                return db;
        }
    }
    key_cache::count_derivation();
    return openHandle(path, passphrase.toUtf8(), SQLITE_OPEN_READWRITE);
}

} // namespace

// Built by hand: lists and builders write thousands of dates, and the general date formatter costs
// microseconds a call. Years outside 1000-9999 (and invalid dates) take the formatter.
QString sql_date(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1000 || year > 9999)
        return date.toString("yyyy-MM-dd");
    char text[10];
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, day, 2);
    return QString::fromLatin1(text, 10);
}

QString sql_date_time(const QDateTime& value)
{
    return value.toString("yyyy-MM-dd HH:mm:ss");
}

namespace {
// Decimal digits text[from, from + count), -1 when any is not a digit. Dates are read for every row
// of every list, and the format parser of QDate costs microseconds each time.
int digits(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}
} // namespace

QDate parse_sql_date(const QString& text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for a day or month out of range
}

QDateTime parse_sql_date_time(const QString& text)
{
    const QDate date = parse_sql_date(text);
    if (text.size() == 10)
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    if (!date.isValid() || text.size() < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return {};
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    const QTime time(hour, minute, second); // invalid for negative (non-digit) or out-of-range parts
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

// --- Statement ---

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(db_, rc, "bind");
}

Statement& Statement::bind(int position, int value)
{
    check(sqlite3_bind_int(stmt_, position, value));
    return *this;
}

Statement& Statement::bind(int position, qint64 value)
{
    check(sqlite3_bind_int64(stmt_, position, value));
    return *this;
}

Statement& Statement::bind(int position, bool value)
{
    check(sqlite3_bind_int(stmt_, position, value ? 1 : 0));
    return *this;
}

Statement& Statement::bind(int position, double value)
{
    check(sqlite3_bind_double(stmt_, position, value));
    return *this;
}

Statement& Statement::bind(int position, const QString& value)
{
    if (value.isNull())
        return bindNull(position);
    const QByteArray bytes = value.toUtf8();
    check(sqlite3_bind_text(stmt_, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int position, const QDate& value)
{
    return value.isValid() ? bind(position, sql_date(value)) : bindNull(position);
}

Statement& Statement::bind(int position, const QDateTime& value)
{
    return value.isValid() ? bind(position, sql_date_time(value)) : bindNull(position);
}

Statement& Statement::bindNull(int position)
{
    check(sqlite3_bind_null(stmt_, position));
    return *this;
}

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, rc, QString("step: ") + sqlite3_sql(stmt_));
}

int Statement::exec()
{
    while (next()) {
    }
    return sqlite3_changes(db_);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

int Statement::columnIndex(const char* name) const
{
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        if (sqlite3_stricmp(sqlite3_column_name(stmt_, i), name) == 0)
            return i;
    }
    return -1;
}

int Statement::require(const char* name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseError(QString("no column ") + name + " in " + sqlite3_sql(stmt_), SQLITE_ERROR);
    return index;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::toInt(int column) const
{
    return sqlite3_column_int(stmt_, column);
}

qint64 Statement::toInt64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::toBool(int column) const
{
    return sqlite3_column_int(stmt_, column) != 0;
}

double Statement::toDouble(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString Statement::toText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

QDate Statement::toDate(int column) const
{
    return parse_sql_date(toText(column));
}

QDateTime Statement::toDateTime(int column) const
{
    return parse_sql_date_time(toText(column));
}

// --- Database ---

std::unique_ptr<Database> Database::open(const QString& path, const QString& key, KeyCache keyCache)
{
    if (!QFileInfo::exists(path))
        throw DatabaseError("No such file: " + path, SQLITE_CANTOPEN);
    std::unique_ptr<Database> db(new Database(openExisting(path, key, keyCache), path, keyCache));
    Statement mode = db->prepare("PRAGMA journal_mode");
    if (mode.next() && mode.toText(0).compare("wal", Qt::CaseInsensitive) == 0)
        db->execute("PRAGMA synchronous=NORMAL"); // crash safe with a write-ahead log
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& key)
{
    return std::unique_ptr<Database>(
        new Database(openHandle(path, key.toUtf8(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), path));
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

Statement Database::prepare(const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray bytes = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, bytes.constData(), bytes.size(), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db_, rc, "prepare: " + sql);
    return Statement(db_, stmt);
}

void Database::execute(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw DatabaseError(message + " in: " + sql, rc);
    }
}

bool Database::hasColumn(const QString& table, const QString& column)
{
    // PRAGMA takes no bound values: accept plain identifiers only.
    for (const QChar c : table) {
        if (!(c.isLetterOrNumber() || c == '_'))
            throw DatabaseError("Bad table name: " + table, SQLITE_MISUSE);
    }
    Statement info = prepare("PRAGMA table_info(" + table + ")");
    const int nameColumn = info.columnIndex("name");
    while (info.next()) {
        if (info.toText(nameColumn).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int Database::pageSize()
{
    return static_cast<int>(scalar("PRAGMA page_size"));
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void Database::rekey(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    const int rc = sqlite3_rekey(db_, bytes.constData(), bytes.size());
    if (rc != SQLITE_OK)
        fail(db_, rc, "rekey");
    // The cached derived key belonged to the old passphrase.
    if (keyCache_ == KeyCache::Used)
        key_cache::forget();
}

bool Database::useWriteAheadLog()
{
    try {
        Statement mode = prepare("PRAGMA journal_mode=WAL");
        if (!mode.next() || mode.toText(0).compare("wal", Qt::CaseInsensitive) != 0)
            return false;
    } catch (const DatabaseError&) {
        return false; // busy: the rollback journal stays, which is as safe
    }
    // In WAL mode NORMAL syncs at each checkpoint: crash safe, without a sync per commit.
    execute("PRAGMA synchronous=NORMAL");
    return true;
}

bool Database::checkpoint()
{
    int logFrames = 0;
    int written = 0;
    return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &written) ==
           SQLITE_OK;
}

// --- Transaction ---

Transaction::Transaction(Database& db, TransactionMode mode) : db_(db)
{
    db_.execute(mode == TransactionMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            db_.execute("ROLLBACK");
        } catch (const DatabaseError&) {
        }
    }
}

void Transaction::commit()
{
    db_.execute("COMMIT");
    open_ = false;
}

void Transaction::rollback()
{
    db_.execute("ROLLBACK");
    open_ = false;
}

} // namespace pinvara
