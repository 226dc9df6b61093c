/*
 * Checks that plain::Connection and plain::Query open and use the file the Qt-based Database
 * writes, given the key cache entry that Database::open leaves in the registry. The fixture stores
 * one note and keeps that entry. The tests then read, write and provoke errors through the plain
 * side, and feed it entries, files and page sizes that do not fit. The last test compares the
 * string and Qt forms of the key cache.
 */
#include "core/registry.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/key_cache.h"
#include "store/key_cache_text.h"
#include "store/plain_connection.h"
#include "support/page_size_fixture.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

using namespace pinvara;
using plain::Connection;
using plain::Query;

namespace {

// Every open in this file uses this passphrase; only the "wrong passphrase" case below passes
// another.
const std::string kPassphrase = "jzk";

// The settings' cache entry after the program with Qt opened the file (which fills it).
std::string cacheTextAfterQtOpens(const QString& path, const QString& passphrase = "jzk")
{
    // The returned object is dropped; the open is done only for the registry entry read next.
    Database::open(path, passphrase);
    return read_registry("db_key_cache").toStdString();
}

std::int64_t notesIn(Connection& db)
{
    Query count(db, "SELECT count(*) FROM notes");
    // Returns -1 when no row comes back, so a failed query cannot pass for an empty table.
    return count.next() ? count.integer(0) : -1;
}

class PlainConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = database_path().toStdString();
        // The title and text hold non-ASCII letters, so the plain side is checked on the same
        // UTF-8 text.
        Database::open(database_path(), "jzk")
            ->run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", QString::fromUtf8("Întâlnire"),
                  QString::fromUtf8("la școală"));
        cacheText = read_registry("db_key_cache").toStdString();
        ASSERT_NE(cacheText, kNotFound.toStdString());
    }
    test::TestEnvironment env;
    std::string path;
    std::string cacheText;
};

} // namespace

TEST_F(PlainConnection, CacheTheProgramWroteOpensTheDatabaseForReadingAndWriting)
{
    // An unchanged count after the open shows the cached key was used as it stands, with no
    // derivation.
    const int derivationsBefore = key_cache::derivations_run();
    const auto db = Connection::open_with_cached_key(path, kPassphrase, cacheText);
    ASSERT_TRUE(db);
    EXPECT_EQ(key_cache::derivations_run(), derivationsBefore);

    Query note(*db, "SELECT textnota FROM notes WHERE titlu = ?1");
    ASSERT_TRUE(note.ok());
    ASSERT_TRUE(note.bind(1, "Întâlnire").next());
    EXPECT_EQ(note.text(0), "la școală");
    EXPECT_FALSE(note.next());

    Query insert(*db, "INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)");
    EXPECT_TRUE(insert.bind(1, "from the terminal").bind(2, std::string_view()).run());
    insert.reset();
    EXPECT_TRUE(insert.bind(1, "again").bind(2, "x").run());
    Query settings(*db, "PRAGMA foreign_keys");
    ASSERT_TRUE(settings.next());
    EXPECT_EQ(settings.integer(0), 0);
    EXPECT_TRUE(db->execute("CREATE TEMP TABLE t (x)"));
    EXPECT_FALSE(db->execute("SELECT no_such_function()"));

    const auto qt = Database::open(database_path(), "jzk");
    EXPECT_EQ(qt->scalar("SELECT count(*) FROM notes WHERE titlu IN ('from the terminal', 'again')"), 2);
    // An empty text is bound as a text, not as NULL.
    EXPECT_EQ(qt->scalar("SELECT count(*) FROM notes WHERE textnota = '' AND titlu = 'from the terminal'"),
              1);
}

TEST_F(PlainConnection, QueriesReportTheirErrors)
{
    const auto db = Connection::open_with_cached_key(path, kPassphrase, cacheText);
    ASSERT_TRUE(db);
    Query wrong(*db, "SELECT * FROM no_such_table");
    // A statement that fails to prepare reports it through ok(), and next, bind and run on it all
    // fail afterwards.
    EXPECT_FALSE(wrong.ok());
    EXPECT_FALSE(wrong.next());
    EXPECT_FALSE(wrong.bind(1, std::int64_t{1}).run());

    Query outOfRange(*db, "SELECT ?1");
    ASSERT_TRUE(outOfRange.ok());
    // Index 2 is past the single parameter, so the bind fails and run returns false; after reset
    // the same statement works with index 1.
    EXPECT_FALSE(outOfRange.bind(2, std::int64_t{7}).run());
    outOfRange.reset();
    ASSERT_TRUE(outOfRange.bind(1, std::int64_t{7}).next());
    EXPECT_EQ(outOfRange.integer(0), 7);

    Query constraint(*db, "INSERT INTO notes (id, titlu) VALUES (?1, 'a')");
    EXPECT_TRUE(constraint.bind(1, std::int64_t{1000}).run());
    constraint.reset();
    // The same id a second time is refused, so run reports errors raised while stepping, not only
    // at preparation.
    EXPECT_FALSE(constraint.bind(1, std::int64_t{1000}).run());

    // The second row overflows: the read ends early, and says so.
    Query read(*db, "SELECT abs(v) FROM (SELECT 1 AS v UNION ALL SELECT -9223372036854775807 - 1)");
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read.next());
    // abs of the smallest 64-bit integer has no positive value: the first row, 1, comes back, then
    // the second step fails and ok() turns false.
    EXPECT_FALSE(read.next());
    EXPECT_FALSE(read.ok());
    EXPECT_NE(db->error_text().find("overflow"), std::string::npos) << db->error_text();
    read.reset();
    EXPECT_TRUE(read.ok());
}

TEST_F(PlainConnection, EntryThatDoesNotFitIsRefused)
{
    const QString other = env.path("other.pva");
    Database::create(other, "jzk")->execute("CREATE TABLE t (x)");
    const std::string otherFilesEntry = cacheTextAfterQtOpens(other);
    ASSERT_NE(otherFilesEntry, cacheText);
    std::string otherKey = cacheText;
    // Flipping the last hex digit keeps the entry well formed but gives a key that does not open
    // the file.
    otherKey.back() = otherKey.back() == '0' ? '1' : '0';

    struct Case {
        const char* what;
        std::string passphrase;
        std::string entry;
    };
    // Each case changes one thing about the entry or the passphrase; the parts are
    // colon-separated, and the key's hex digits end the entry.
    const Case cases[] = {
        {"wrong passphrase", "not the key", cacheText},
        {"another file's salt", kPassphrase, otherFilesEntry},
        {"key that does not open the file", kPassphrase, otherKey},
        {"empty entry", kPassphrase, ""},
        {"missing entry", kPassphrase, kNotFound.toStdString()},
        {"two parts", kPassphrase, cacheText.substr(0, cacheText.rfind(':'))},
        {"four parts", kPassphrase, cacheText + ":00"},
        {"short key", kPassphrase, cacheText.substr(0, cacheText.size() - 2)},
        {"not hex", kPassphrase, cacheText.substr(0, cacheText.size() - 1) + "g"},
        {"spaces", kPassphrase, " " + cacheText},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Connection::open_with_cached_key(path, c.passphrase, c.entry)) << c.what;
    EXPECT_TRUE(Connection::open_with_cached_key(path, kPassphrase, cacheText));
    // The program with Qt reads the entry by the same rules.
    write_registry("db_key_cache", QString::fromStdString(cacheText + ":00"));
    EXPECT_TRUE(key_cache::cached_key(key_cache::file_salt(database_path()), "jzk").isEmpty());
}

TEST_F(PlainConnection, BorrowedConnectionLeavesItsOwnersOpen)
{
    const auto qt = Database::open(database_path(), "jzk");
    {
        // The wrapper uses the Qt connection's handle; leaving this scope destroys only the
        // wrapper, as the count through qt afterwards shows.
        const auto borrowed = Connection::borrowing(qt->handle());
        EXPECT_EQ(notesIn(*borrowed), 1);
        EXPECT_FALSE(borrowed->execute("SELECT * FROM no_such_table"));
        EXPECT_NE(borrowed->error_text().find("no_such_table"), std::string::npos) << borrowed->error_text();
    }
    EXPECT_EQ(qt->scalar("SELECT count(*) FROM notes"), 1);
}

TEST_F(PlainConnection, MissingOrForeignFileIsRefused)
{
    EXPECT_FALSE(
        Connection::open_with_cached_key(env.path("missing.pva").toStdString(), kPassphrase, cacheText));
    EXPECT_FALSE(Connection::open_with_cached_key(env.root().toStdString(), kPassphrase, cacheText));
    const QString shortFile = env.path("short.pva");
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Eight bytes taken from the path text; all that matters is that the file is this short and
    // not a database.
    file.write(QByteArray::fromStdString(path).left(8));
    file.close();
    EXPECT_FALSE(Connection::open_with_cached_key(shortFile.toStdString(), kPassphrase, cacheText));
}

TEST_F(PlainConnection, FileWithOldSmallPagesOpens)
{
    close_database();
    const QString large = env.path("large.pva");
    // The file is copied to the current page size and then back with the old one, so
    // database_path() ends with the old page size.
    test::copy_with_page_size(database_path(), large, "jzk", kDatabasePageSize);
    test::copy_with_page_size(large, database_path(), "jzk", kOldDatabasePageSize);
    ASSERT_EQ(test::page_size_of_file(database_path(), "jzk"), kOldDatabasePageSize);
    const std::string entry = cacheTextAfterQtOpens(database_path());
    ASSERT_NE(entry, cacheText); // the copy has a salt of its own
    const auto db = Connection::open_with_cached_key(path, kPassphrase, entry);
    ASSERT_TRUE(db);
    EXPECT_EQ(notesIn(*db), 1);
}

TEST(PlainPageSizes, SameOrderAsTheProgram)
{
    using Sizes = std::array<int, 2>;
    // The file size chooses which page size is tried first: eight current pages put the current
    // size first, nine old pages put the old size first.
    EXPECT_EQ(plain::page_sizes_to_try(8 * kDatabasePageSize),
              (Sizes{kDatabasePageSize, kOldDatabasePageSize}));
    EXPECT_EQ(plain::page_sizes_to_try(9 * kOldDatabasePageSize),
              (Sizes{kOldDatabasePageSize, kDatabasePageSize}));
}

// The Qt-side key_cache functions and the std::string ones used by the plain side must write and
// read one entry the same way.
TEST(KeyCacheText, ProgramAndFrontWriteTheSameEntry)
{
    test::TestEnvironment env;
    const QByteArray salt = key_cache::file_salt(database_path());
    const QByteArray key = key_cache::derive_key("jzk", salt);
    ASSERT_EQ(key.size(), key_cache::kKeyBytes);
    key_cache::remember(salt, "jzk", key);
    const std::string entry = read_registry("db_key_cache").toStdString();
    EXPECT_EQ(entry, key_cache::cache_text(salt.toStdString(), "jzk", key.toStdString()));
    EXPECT_EQ(key_cache::key_from_cache_text(entry, salt.toStdString(), "jzk"), key.toStdString());
    EXPECT_EQ(key_cache::raw_key_text(key.toStdString()), key_cache::raw_key_text(key).toStdString());
    // The tag: the first 16 bytes of SHA-256 over salt and passphrase.
    EXPECT_EQ(key_cache::passphrase_tag("salt", "jzk").size(), 16u);
    EXPECT_NE(key_cache::passphrase_tag("salt", "jzk"), key_cache::passphrase_tag("salt", "jzl"));
    EXPECT_EQ(entry.find("jzk"), std::string::npos);
}
