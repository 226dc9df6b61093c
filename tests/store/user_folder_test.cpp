/*
 * Tests the on-disk user folder. create_user_folder makes the folder and its subfolders for the
 * owner alone and adds an encrypted database keyed as asked, without touching a database already
 * there. A replacement database is staged as temp/ndb: swap_replacement_database moves it in and
 * sets the old file aside as temp/main.pva.old. keep_replacement_database then deletes that copy,
 * while reject_replacement_database puts it back and keeps the replacement as temp/ndb.rejected.
 * remove_stale_staging clears leftover restore- and check- folders in temp.
 */
#include "core/settings.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/schema_check.h"
#include "store/user_folder.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {
// True when the file or folder grants nothing to group or others, whatever the owner bits are.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFileInfo(path).permissions() & others) == 0;
}

// A failed ASSERT in a void helper returns from this helper only; the test records the failure and
// carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An empty array for a missing or unreadable file, so comparisons with expected contents fail
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(UserFolder, CreatesEncryptedDatabaseAndSubfoldersForTheUserAlone)
{
    test::TestEnvironment env(false);
    const QString dir = env.path("documents/My Pinvara Files");
    QString error;
    ASSERT_TRUE(create_user_folder(dir, kTemplateKey, &error)) << error.toStdString();
    // The empty name stands for the folder itself, which must also be owner-only.
    for (const char* name : {"", "sm", "temp", "main.pva"}) {
        const QString path = QDir(dir).filePath(name);
        EXPECT_TRUE(QFileInfo::exists(path)) << name;
        EXPECT_TRUE(ownerOnly(path)) << name;
    }
    EXPECT_TRUE(readFile(QDir(dir).filePath(".directory")).startsWith("[Desktop Entry]\nIcon="));
    const QByteArray head = readFile(QDir(dir).filePath("main.pva")).left(16);
    // A plain SQLite file starts with this header, so its absence shows main.pva is encrypted.
    EXPECT_FALSE(head.startsWith("SQLite format 3"));
    EXPECT_EQ(Database::open(QDir(dir).filePath("main.pva"), "jzk")->scalar("SELECT db_ver FROM db_ver"), 5);
}

TEST(UserFolder, DatabaseIsRekeyedWhenTheKeySettingDiffers)
{
    test::TestEnvironment env(false);
    const QString dir = env.path("elsewhere/data");
    QString error;
    ASSERT_TRUE(create_user_folder(dir, "a key of my own", &error)) << error.toStdString();
    const QString db = QDir(dir).filePath("main.pva");
    // Only the chosen key opens the new database, and no leftover ".new" file remains once it has
    // been rekeyed.
    EXPECT_THROW(Database::open(db, "jzk"), DatabaseError);
    EXPECT_EQ(Database::open(db, "a key of my own")->scalar("SELECT db_ver FROM db_ver"), 5);
    EXPECT_FALSE(QFileInfo::exists(db + ".new"));
}

TEST(UserFolder, ExistingDatabaseIsNeverOverwritten)
{
    test::TestEnvironment env;
    env.db().run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "keep", "me");
    // The connection is closed so create_user_folder meets the existing main.pva on disk; the note
    // surviving shows the file was not replaced.
    close_database();
    QString error;
    ASSERT_TRUE(create_user_folder(env.userDir(), kTemplateKey, &error));
    EXPECT_EQ(env.db().scalar("SELECT count(*) FROM notes"), 1);
}

TEST(UserFolder, FolderThatCannotBeMadeIsReported)
{
    test::TestEnvironment env(false);
    // A regular file named "blocker" makes any folder beneath it impossible to create, so the call
    // must fail and fill error.
    writeFile(env.path("blocker"), "a file where a folder should be");
    QString error;
    EXPECT_FALSE(create_user_folder(env.path("blocker/My Pinvara Files"), kTemplateKey, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReplacementDatabase, MovedIntoPlaceByRenameAndTheOldKeptUntilChecked)
{
    test::TestEnvironment env;
    const QByteArray before = readFile(database_path());
    const QString previous = QDir(env.userDir()).filePath("temp/main.pva.old");
    writeFile(QDir(env.userDir()).filePath("temp/ndb"), "restored");
    // The swap renames temp/ndb over database_path() and keeps the previous bytes in
    // temp/main.pva.old until keep_replacement_database deletes them.
    EXPECT_TRUE(swap_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), "restored");
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/ndb")));
    EXPECT_EQ(readFile(previous), before);
    keep_replacement_database(env.userDir());
    EXPECT_EQ(readFile(database_path()), "restored");
    EXPECT_FALSE(QFileInfo::exists(previous));
}

TEST(ReplacementDatabase, RejectedReplacementIsSetAsideAndTheOldComesBack)
{
    test::TestEnvironment env;
    const QByteArray before = readFile(database_path());
    const QString rejected = QDir(env.userDir()).filePath("temp/ndb.rejected");
    // A rejected file from an earlier start is already there; rejecting again replaces it with the
    // newer replacement.
    writeFile(rejected, "rejected at an earlier start");
    writeFile(QDir(env.userDir()).filePath("temp/ndb"), "restored");
    ASSERT_TRUE(swap_replacement_database(env.userDir()));
    EXPECT_TRUE(reject_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), before);
    EXPECT_EQ(readFile(rejected), "restored");
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/main.pva.old")));
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/ndb")));
}

TEST(ReplacementDatabase, OldDatabaseLeftAsideByAnInterruptedSwapIsNeverLost)
{
    test::TestEnvironment env;
    const QByteArray before = readFile(database_path());
    const QString previous = QDir(env.userDir()).filePath("temp/main.pva.old");
    // The program stopped after setting the old database aside and before moving the new one in.
    ASSERT_TRUE(QFile::rename(database_path(), previous));
    writeFile(QDir(env.userDir()).filePath("temp/ndb"), "restored");
    ASSERT_TRUE(swap_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(previous), before);
    ASSERT_TRUE(reject_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), before);
    // Without a replacement waiting, the old database simply comes back.
    ASSERT_TRUE(QFile::rename(database_path(), previous));
    // With nothing in temp/ndb the swap reports false, yet it still restores the set-aside copy to
    // database_path().
    EXPECT_FALSE(swap_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), before);
}

TEST(ReplacementDatabase, NothingWaitingChangesNothing)
{
    test::TestEnvironment env;
    const QByteArray before = readFile(database_path());
    EXPECT_FALSE(swap_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), before);
}

TEST(ReplacementDatabase, FailedSwapLeavesTheOldDatabase)
{
    test::TestEnvironment env;
    const QByteArray before = readFile(database_path());
    writeFile(QDir(env.userDir()).filePath("temp/ndb"), "restored");
    // A folder in the way of the set-aside copy makes the swap fail half-way.
    QDir(env.userDir()).mkpath("temp/main.pva.old/in the way");
    EXPECT_FALSE(swap_replacement_database(env.userDir()));
    EXPECT_EQ(readFile(database_path()), before);
    EXPECT_TRUE(env.logText().contains("Nu am putut inlocui baza de date"));
}

TEST(ReplacementDatabase, LogOfTheOldDatabaseLeftByACrashIsNotPlayedIntoTheReplacement)
{
    test::TestEnvironment env;
    const QString database = database_path();
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    // A commit still in the write-ahead log when the program died.
    env.db().run("INSERT INTO notes (titlu, textnota) VALUES ('old', 'x')");
    ASSERT_TRUE(QFileInfo::exists(database + "-wal"));
    // Closing the connection can fold the log into the main file and delete it, so copies of both
    // are taken first. Putting them back afterwards recreates the state left by a crash.
    ASSERT_TRUE(QFile::copy(database, env.path("crash.pva")));
    ASSERT_TRUE(QFile::copy(database + "-wal", env.path("crash.pva-wal")));
    close_database();
    QFile::remove(database);
    ASSERT_TRUE(QFile::rename(env.path("crash.pva"), database));
    ASSERT_TRUE(QFile::rename(env.path("crash.pva-wal"), database + "-wal"));

    const QString replacement = QDir(env.userDir()).filePath("temp/ndb");
    // The replacement is a fresh copy of the template holding only a 'restored' note, so any 'old'
    // row found later would have come from the stale log.
    ASSERT_TRUE(QFile::copy(test::templatePath(), replacement));
    Database::open(replacement, "jzk")->run("INSERT INTO notes (titlu, textnota) VALUES ('restored', 'x')");

    ASSERT_TRUE(swap_replacement_database(env.userDir()));
    keep_replacement_database(env.userDir());
    EXPECT_EQ(env.db().scalar("SELECT count(*) FROM notes WHERE titlu = 'restored'"), 1);
    EXPECT_EQ(env.db().scalar("SELECT count(*) FROM notes WHERE titlu = 'old'"), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/main.pva.old-wal")));
}

// A restore or check that died leaves its staging folder in "temp": the next start clears those,
// and only those.
TEST(UserFolder, StaleStagingFoldersAreRemovedAndNothingElse)
{
    test::TestEnvironment env;
    const QDir temp(QDir(env.userDir()).filePath("temp"));
    // Shadows the file-level writeFile so it can create parent folders first; ::writeFile reaches
    // the helper in the unnamed namespace.
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        ::writeFile(path, bytes);
    };
    writeFile(temp.filePath("restore-a1b2c3/main.pvz"), "half");
    writeFile(temp.filePath("restore-a1b2c3/sm/photo.jpg"), "half");
    writeFile(temp.filePath("check-zz9/main.pvz"), "half");
    writeFile(temp.filePath("ndb"), "waiting");
    writeFile(temp.filePath("sm.old/kept.txt"), "kept");
    writeFile(temp.filePath("restore-file-not-folder"), "kept");
    // Only the restore-a1b2c3 and check-zz9 folders count. temp/ndb, sm.old and the plain file
    // named restore-file-not-folder stay, and a second run finds nothing to remove.
    EXPECT_EQ(remove_stale_staging(env.userDir()), 2);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("restore-a1b2c3")));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("check-zz9")));
    EXPECT_EQ(readFile(temp.filePath("ndb")), "waiting");
    EXPECT_EQ(readFile(temp.filePath("sm.old/kept.txt")), "kept");
    EXPECT_EQ(readFile(temp.filePath("restore-file-not-folder")), "kept");
    EXPECT_EQ(remove_stale_staging(env.userDir()), 0);
}
