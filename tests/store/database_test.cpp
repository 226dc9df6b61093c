/*
 * Tests the encrypted database layer: the template file and its key, opening while another
 * connection writes, value binding, transactions, and the shared connection's write-ahead log with
 * its checkpoint and close. Most tests use the file the test environment puts at database_path()
 * and check counts read back through scalar. ownerOnly and notesInCopyOfTheFileAlone support the
 * permission and log checks.
 */
#include "core/settings.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/schema_check.h"
#include "store/user_folder.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace pinvara;

TEST(Database, TemplateIsEncryptedAndAtVersion5)
{
    test::TestEnvironment env;
    QFile file(database_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this header text; the template's first 16 bytes differ from
    // it, so the file is not stored in plain form.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    EXPECT_EQ(env.db().scalar("SELECT db_ver FROM db_ver"), 5);
}

TEST(Database, WrongKeyIsRefusedAtOpen)
{
    test::TestEnvironment env;
    // The wrong passphrase is refused by open itself rather than at the first query.
    EXPECT_THROW(Database::open(database_path(), "not the key"), DatabaseError);
}

// A second connection (a sync's, on its worker) opened while the first holds the file for a write
// waits for its turn; the busy file is not taken for one that is not ours.
TEST(Database, OpensWhileAnotherConnectionWrites)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The insert stays uncommitted until the thread below commits after about 150 ms, so the
    // second open runs while the file is locked.
    db.execute("BEGIN EXCLUSIVE");
    db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", QStringLiteral("held"),
           QStringLiteral("-"));
    std::thread release([&db] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        db.execute("COMMIT");
    });
    std::unique_ptr<Database> second;
    EXPECT_NO_THROW(second = Database::open(database_path(), settings().db_key, KeyCache::Untouched));
    release.join();
    ASSERT_TRUE(second);
    // The second connection sees the row, so it read after the commit went through.
    EXPECT_EQ(second->scalar("SELECT count(*) FROM notes WHERE titlu = 'held'"), 1);
}

TEST(Database, ValuesAreBoundNotSpliced)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The name holds quotes, a separator and SQL text; it must read back identical while the nume
    // table remains, which holds only if ?1 is bound as a value.
    const QString name = "O'Brien | x'); DROP TABLE nume; --";
    db.run("INSERT INTO nume (nume, data, aniversare) VALUES (?1, ?2, ?3)", name, QDate(2000, 3, 14), true);
    Statement read = db.prepare("SELECT nume, data, aniversare FROM nume WHERE nume = ?1");
    read.bind(1, name);
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.toText("nume"), name);
    EXPECT_EQ(read.toDate("data"), QDate(2000, 3, 14));
    EXPECT_TRUE(read.toBool("aniversare"));
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    test::TestEnvironment env;
    Database& db = env.db();
    {
        // A Transaction that goes out of scope without commit() rolls back, so the first insert is
        // gone.
        Transaction tx(db);
        db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notes"), 0);
    {
        Transaction tx(db);
        db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
        tx.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notes"), 1);
}

namespace {
bool ownerOnly(const QString& path)
{
    // Any group or other permission bit makes the path fail the check.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFileInfo(path).permissions() & others) == 0;
}

int notesInCopyOfTheFileAlone(const test::TestEnvironment& env)
{
    // QFile::copy does not overwrite an existing file, hence the remove first. Only the main file
    // is copied, without -wal and -shm, so the count shows only commits already written into the
    // file itself.
    const QString copy = env.path("copy.pva");
    QFile::remove(copy);
    QFile::copy(database_path(), copy);
    const int notes = static_cast<int>(Database::open(copy, "jzk")->scalar("SELECT count(*) FROM notes"));
    QFile::remove(copy);
    return notes;
}
} // namespace

TEST(SharedConnection, CommitsGoToAWriteAheadLogReadableByTheUserAlone)
{
    test::TestEnvironment env;
    // The main file is restricted before the commit, and the loop below checks that the -wal and
    // -shm files created afterwards are owner-only too.
    restrict_to_owner(database_path());
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    Database& db = env.db();
    {
        Statement mode = db.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.toText(0), "wal");
    }
    EXPECT_EQ(db.scalar("PRAGMA synchronous"), 1); // NORMAL: no disk sync per commit
    db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
    // Both side files exist once a commit has gone through the log.
    for (const char* sidecar : {"-wal", "-shm"}) {
        ASSERT_TRUE(QFileInfo::exists(database_path() + sidecar)) << sidecar;
        EXPECT_TRUE(ownerOnly(database_path() + sidecar)) << sidecar;
    }
    // Another connection (the agenda command, say) reads the commit while the log holds it.
    EXPECT_EQ(Database::open(database_path(), "jzk")->scalar("SELECT count(*) FROM notes"), 1);
}

TEST(SharedConnection, CheckpointLeavesEveryCommitInTheFileItself)
{
    test::TestEnvironment env;
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    env.db().run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
    // Until written back, the commit lives in the log: a copy of the file alone would miss it.
    EXPECT_EQ(notesInCopyOfTheFileAlone(env), 0);
    // The checkpoint writes the logged commit back into the main file, so the copy now holds it.
    EXPECT_TRUE(checkpoint_database());
    EXPECT_EQ(notesInCopyOfTheFileAlone(env), 1);
}

TEST(SharedConnection, ClosingWritesTheLogBackAndRemovesIt)
{
    test::TestEnvironment env;
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    env.db().run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
    // Closing the shared connection writes the log back and removes the -wal file, so the copy of
    // the main file sees the commit without a checkpoint.
    close_database();
    EXPECT_FALSE(QFileInfo::exists(database_path() + "-wal"));
    EXPECT_EQ(notesInCopyOfTheFileAlone(env), 1);
}
