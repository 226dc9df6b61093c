/*
 * Tests the conversion of the user's database from kOldDatabasePageSize pages to kDatabasePageSize
 * pages, and the page size of new databases. makeOldPageDatabase replaces the environment's file
 * with an old-page copy holding extra rows, and convert_to_large_pages then rebuilds it through
 * files in the user folder's temp directory. The tests check that a conversion keeps every table's
 * row count, the salt and the write-ahead log mode, needs no new key derivation, and runs only
 * once. They also check that any failed conversion leaves the old file byte for byte as it was and
 * in use; digest and rowsPerTable give these byte and row comparisons.
 */
#include "core/settings.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/key_cache.h"
#include "store/page_conversion.h"
#include "store/schema_check.h"
#include "store/user_folder.h"
#include "support/page_size_fixture.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>

using namespace pinvara;

namespace {

QByteArray digest(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty digest.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Rows of every table, by name.
std::map<QString, qint64> rowsPerTable(Database& db)
{
    std::map<QString, qint64> rows;
    QStringList tables;
    {
        // Table names cannot be bound as parameters, so each is spliced into the count query in
        // double quotes; the names are collected in their own scope before any count runs.
        Statement names = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.next())
            tables << names.toText(0);
    }
    for (const QString& table : tables)
        rows[table] = db.scalar("SELECT count(*) FROM \"" + table + "\"");
    return rows;
}

// Notes and contacts enough for a few hundred 1 KiB pages.
void addRows(Database& db, int count)
{
    Transaction transaction(db);
    // Note i's text repeats the letter 'a' + i % 26, so with 400 rows the 'c' texts are i = 2, 28,
    // ..., 392, which makes 16 notes.
    for (int i = 0; i < count; ++i) {
        db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", QString("note %1").arg(i),
               QString(200, QChar('a' + i % 26)));
        db.run("INSERT INTO nume (nume, data) VALUES (?1, '1980-05-17')", QString("contact %1").arg(i));
    }
    transaction.commit();
}

// The user's database as the template made it before its pages grew: 1 KiB pages, with rows.
void makeOldPageDatabase(test::TestEnvironment& env, int rows = 400)
{
    // The shared connection is closed first so the file can be renamed and replaced by the
    // old-page copy.
    close_database();
    const QString path = database_path();
    const QString large = env.path("large.pva");
    ASSERT_TRUE(QFile::rename(path, large));
    test::copy_with_page_size(large, path, "jzk", kOldDatabasePageSize);
    addRows(*Database::open(path, "jzk"), rows);
    // The rows were added through a normal open, so this confirms that opening and writing did not
    // change the page size.
    ASSERT_EQ(test::page_size_of_file(path, "jzk"), kOldDatabasePageSize);
}

QString tempFile(const char* name)
{
    // Conversion files live under the user folder's temp directory.
    return QDir(settings().user_dir).filePath(QString("temp/") + name);
}

} // namespace

TEST(PageSize, NewUserFolderDatabaseHas4KiBPages)
{
    // A new folder gets large pages both with the template key and with a key of the user's own.
    for (const QString& key : {kTemplateKey, QString("a key of my own")}) {
        test::TestEnvironment env(false);
        const QString dir = env.path("new");
        QString error;
        ASSERT_TRUE(create_user_folder(dir, key, &error)) << error.toStdString();
        const QString path = QDir(dir).filePath("main.pva");
        EXPECT_EQ(test::page_size_of_file(path, key), kDatabasePageSize) << key.toStdString();
        // The file length must be a whole number of large pages.
        EXPECT_EQ(QFileInfo(path).size() % kDatabasePageSize, 0) << key.toStdString();
        EXPECT_EQ(Database::open(path, key)->pageSize(), kDatabasePageSize) << key.toStdString();
    }
}

// The length of a file is a whole number of its pages; a 1 KiB file whose length 4 KiB divides is
// first tried with 4 KiB pages, and must still open.
TEST(PageSize, OldPageDatabaseOpensWhateverItsLength)
{
    for (const bool lengthOfWholeLargePages : {false, true}) {
        test::TestEnvironment env;
        makeOldPageDatabase(env, 50);
        const QString path = database_path();
        {
            auto db = Database::open(path, "jzk");
            // Bounded: each row of 700 bytes adds a page or two, so the length reaches either
            // remainder within a few rows.
            for (int i = 0;
                 i < 40 && (QFileInfo(path).size() % kDatabasePageSize == 0) != lengthOfWholeLargePages; ++i)
                db->run("INSERT INTO notes (titlu, textnota) VALUES ('filler', ?1)", QString(700, 'f'));
        }
        // This confirms the filler rows reached the wanted remainder before the file is reopened.
        ASSERT_EQ(QFileInfo(path).size() % kDatabasePageSize == 0, lengthOfWholeLargePages);
        auto db = Database::open(path, "jzk");
        // The page size must still read as the old one in both cases.
        EXPECT_EQ(db->pageSize(), kOldDatabasePageSize) << lengthOfWholeLargePages;
        // The file holds at least the 50 rows, plus any filler notes.
        EXPECT_GE(db->scalar("SELECT count(*) FROM notes"), 50) << lengthOfWholeLargePages;
    }
}

TEST(PageConversion, ConvertsOnceKeepingEveryRowKeyAndSalt)
{
    test::TestEnvironment env;
    makeOldPageDatabase(env);
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    const std::map<QString, qint64> before = rowsPerTable(open_database());
    ASSERT_EQ(before.at("notes"), 400);
    const QByteArray salt = key_cache::file_salt(database_path());

    // The derivation total is taken before the conversion to show the copy needed no new
    // derivation.
    const int derivations = key_cache::derivations_run();
    EXPECT_EQ(convert_to_large_pages(settings().user_dir), PageConversion::Converted);
    // The cached derived key serves the copy too: same salt, no derivation.
    EXPECT_EQ(key_cache::derivations_run(), derivations);

    Database& db = open_database();
    EXPECT_EQ(db.pageSize(), kDatabasePageSize);
    EXPECT_EQ(rowsPerTable(db), before);
    // This is the 16 notes of 'c' text worked out in addRows, found again after the copy.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notes WHERE textnota = ?1", QString(200, 'c')), 16);
    Statement mode = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.next());
    EXPECT_EQ(mode.toText(0), "wal");
    EXPECT_EQ(key_cache::file_salt(database_path()), salt);
    // Neither temp file remains after a successful conversion.
    EXPECT_FALSE(QFileInfo::exists(tempFile("main.pva.old")));
    EXPECT_FALSE(QFileInfo::exists(tempFile("main.pva.pagini")));
    // The log must hold the line written after a conversion.
    EXPECT_TRUE(env.logText().contains("trecuta la pagini de 4 KiB in"));

    // The digest is taken after closing so that the log has been written back; a second run
    // reports NotNeeded and leaves the bytes as they were.
    close_database();
    EXPECT_EQ(test::page_size_of_file(database_path(), "jzk"), kDatabasePageSize);
    const QByteArray converted = digest(database_path());
    EXPECT_EQ(convert_to_large_pages(settings().user_dir), PageConversion::NotNeeded);
    close_database();
    EXPECT_EQ(digest(database_path()), converted);
}

// Whatever goes wrong, the old file is the one in use afterwards, exactly as it was.
TEST(PageConversion, FailureLeavesTheOldDatabaseUnchangedAndInUse)
{
    enum class Fault { TempNotAFolder, CopyLosesARow, CopyCutShort, CopyRefusedByTheCheck };
    const std::pair<Fault, const char*> cases[] = {
        {Fault::TempNotAFolder, "temp is a file, the copy cannot be written"},
        {Fault::CopyLosesARow, "the copy lacks a row"},
        {Fault::CopyCutShort, "the copy is cut short"},
        {Fault::CopyRefusedByTheCheck, "the copy matches but the start's check refuses it"},
    };
    for (const auto& item : cases) {
        const Fault fault = item.first;
        SCOPED_TRACE(item.second);
        test::TestEnvironment env;
        makeOldPageDatabase(env);
        ASSERT_EQ(check_database(), DatabaseCheck::Usable);
        // The checkpoint puts every commit into the main file, so its digest captures the whole
        // database before the attempt.
        ASSERT_TRUE(checkpoint_database());
        const std::map<QString, qint64> before = rowsPerTable(open_database());
        const QByteArray original = digest(database_path());
        if (fault == Fault::TempNotAFolder) {
            // The temp folder is replaced by an empty file of that name so the copy cannot be
            // created there.
            ASSERT_TRUE(QDir(tempFile("")).removeRecursively());
            QFile file(QDir(settings().user_dir).filePath("temp"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }

        // It is preset to true for TempNotAFolder so the check below holds even if breakCopy is
        // never called there.
        bool oldKeptWhileTheCopyWasMade = fault == Fault::TempNotAFolder;
        // convert_to_large_pages calls this with the copy's path; it records whether the file in
        // use is still unchanged at that moment, then damages the copy according to the fault.
        const auto breakCopy = [&](const QString& copy) {
            oldKeptWhileTheCopyWasMade = digest(database_path()) == original;
            if (fault == Fault::CopyLosesARow) {
                // One note is removed, so the copy's row counts no longer match the original's.
                Database::open(copy, "jzk")->run("DELETE FROM notes WHERE id = 7");
            } else if (fault == Fault::CopyCutShort) {
                QFile file(copy);
                ASSERT_TRUE(file.resize(file.size() / 2));
            } else if (fault == Fault::CopyRefusedByTheCheck) {
                // The rows still match, but db_ver 3 makes the check refuse the copy.
                Database::open(copy, "jzk")->run("UPDATE db_ver SET db_ver = 3");
            }
        };
        EXPECT_EQ(convert_to_large_pages(settings().user_dir, breakCopy), PageConversion::Failed);
        EXPECT_TRUE(oldKeptWhileTheCopyWasMade);
        EXPECT_EQ(digest(database_path()), original);
        EXPECT_TRUE(env.logText().contains("nu a putut fi trecuta la pagini de 4 KiB"));
        // Leftover temp files are checked only where temp is a folder.
        if (fault != Fault::TempNotAFolder) {
            EXPECT_FALSE(QFileInfo::exists(tempFile("main.pva.old")));
            EXPECT_FALSE(QFileInfo::exists(tempFile("main.pva.pagini")));
        }

        // The old file still passes the check, with old pages and the same rows.
        ASSERT_EQ(check_database(), DatabaseCheck::Usable);
        EXPECT_EQ(open_database().pageSize(), kOldDatabasePageSize);
        EXPECT_EQ(rowsPerTable(open_database()), before);
    }
}
