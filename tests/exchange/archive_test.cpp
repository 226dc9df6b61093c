/*
 * Tests the encrypted archive of a user folder. export_archive writes a copy of the database as
 * main.pvz, plus the sm attachment tree, into a zip whose entries use AES-256. A restore runs
 * stage_archive, close_database and place_staged_archive, then swap_replacement_database,
 * check_database, and finally keep or reject, as restoreAndRestart chains them. Damaged or crafted
 * archives must be refused at staging, leaving the folder byte for byte as it was. Declared sizes
 * are checked by checked_unpack_total and entry names by safe_entry_path. The sample tests restore
 * the shipped archive and move its dates near a given day.
 */
#include "engine/upcoming.h"
#include "exchange/archive_export.h"
#include "exchange/archive_file.h"
#include "exchange/archive_restore.h"
#include "exchange/sample_dates.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/task.h"
#include "records/upcoming_row.h"

#include "core/app_paths.h"
#include "core/settings.h"
#include "records/holiday.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/database_copy.h"
#include "store/schema_check.h"
#include "store/user_folder.h"
#include "support/fifo_watch.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

using namespace pinvara;
using pinvara::test::TestEnvironment;

namespace {

// Shared password for exporting and restoring in these tests; the string is used exactly as given.
const QString kPassword = QStringLiteral("EDL~axhvvfmn~Ijoh");

// Creates the parent folders first. A file that cannot be opened fails the test through
// ASSERT_TRUE, which in a void function returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file and folder below `root` with the hash of its content, relative names sorted.
QMap<QString, QByteArray> treeOf(const QString& root)
{
    QMap<QString, QByteArray> tree;
    // Hidden and system entries are included, so nothing left behind escapes the comparison.
    // Folders get a trailing slash and an empty hash, so an empty folder still counts.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString name = QDir(root).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            tree.insert(name + "/", {});
        } else {
            QFile file(it.filePath());
            file.open(QIODevice::ReadOnly);
            tree.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
    }
    return tree;
}

void addAttachments(const QString& userDir)
{
    // 70,000 identical bytes compress well and so should be deflated. The empty file and the empty
    // folder check that zero-size entries and bare folders survive the round trip.
    writeFile(userDir + "/sm/photo_1.jpg", QByteArray(70000, '\xd8'));
    writeFile(userDir + "/sm/files/3/contract.pdf", "%PDF-1.4 pretend");
    writeFile(userDir + "/sm/files/3/empty.txt", "");
    QDir().mkpath(userDir + "/sm/empty_folder");
}

qint64 addHoliday(Database& db, const QString& name)
{
    Holiday h;
    h.denumire = name;
    h.data = QDate(2000, 5, 1);
    // The CRLF checks that line breaks survive the database copy.
    h.random = "line one\r\nline two";
    return insert_holiday(db, h);
}

// The whole restore as the program does it: stage, place, then the next start's swap and check.
bool restoreAndRestart(const QString& archive, const QString& userDir, const QString& password,
                       QString* error)
{
    // Staging unpacks and checks the archive in a folder of its own. An empty path means it was
    // refused, with the reason in error, and nothing in the user folder has changed yet.
    const QString staging = stage_archive(archive, userDir, password, settings().db_key, {}, error);
    if (staging.isEmpty())
        return false;
    // The live database must be closed before its files are replaced.
    close_database();
    if (!place_staged_archive(staging, userDir, error))
        return false;
    // The swap and the check stand for the next start. A database that is not usable is rejected,
    // which brings the old one back; otherwise the replacement is kept.
    if (!swap_replacement_database(userDir))
        return false;
    if (check_database() != DatabaseCheck::Usable) {
        reject_replacement_database(userDir);
        return false;
    }
    keep_replacement_database(userDir);
    return true;
}

TEST(Archive, ExportThenRestoreReproducesRowsAndAttachments)
{
    TestEnvironment env;
    addHoliday(env.db(), "Labour Day");
    // A name with non-ASCII letters checks that text comes back unchanged.
    addHoliday(env.db(), QString::fromUtf8("Ziua Muncii – ăîșțâ"));
    addAttachments(env.userDir());
    const QList<Holiday> rows = read_holidays(env.db());
    // Taken before the user changes anything, so it can be compared with the folder after the
    // restore.
    const QMap<QString, QByteArray> attachments = treeOf(env.userDir() + QString("/sm"));
    const QString archive = env.path("backup.pvd");
    QString error;
    int lastPercent = -1;
    // The callback keeps only the last value it is given, which must be 100 once the export ends.
    ASSERT_TRUE(export_archive(
        env.db(), env.userDir(), archive, kPassword, settings().db_key, [&](int p) { lastPercent = p; },
        &error))
        << error.toStdString();
    EXPECT_EQ(lastPercent, 100);
    // Nothing is left beside the archive or in the work folder.
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden).filter(".pvd").size(), 1);
    EXPECT_TRUE(
        QDir(env.userDir() + QString("/temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // The user goes on working, then restores.
    addHoliday(env.db(), "Added later");
    // Every change after the export must be undone by the restore: a new row, a deleted row, lost
    // attachments and a new one.
    delete_holiday(env.db(), rows[0].id);
    QDir(env.userDir() + QString("/sm/files")).removeRecursively();
    writeFile(env.userDir() + QString("/sm/new.png"), "new");

    ASSERT_TRUE(restoreAndRestart(archive, env.userDir(), kPassword, &error)) << error.toStdString();
    EXPECT_EQ(read_holidays(env.db()), rows);
    EXPECT_EQ(treeOf(env.userDir() + QString("/sm")), attachments);
    // Once the replacement is kept, neither the old attachments nor the staged database remains in
    // temp.
    EXPECT_FALSE(QFileInfo::exists(env.userDir() + QString("/temp/sm.old")));
    EXPECT_FALSE(QFileInfo::exists(env.userDir() + QString("/temp/ndb")));
}

TEST(Archive, WrittenEntriesAreAes256AndDeflatedWhereThatHelps)
{
    TestEnvironment env;
    addAttachments(env.userDir());
    // Random bytes stand for a photo: deflating them gains nothing, so they are stored.
    QByteArray noise(100000, Qt::Uninitialized);
    // The fixed seed gives the same noise on every run; fillRange writes size / 4 words of 32
    // bits, 25,000 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    writeFile(env.userDir() + "/sm/noise.jpg", noise);
    const QString archive = env.path("a.pvd");
    QString error;
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), archive, kPassword, settings().db_key, {}, &error));
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    ASSERT_NE(za, nullptr);
    QMap<QString, zip_uint16_t> methods;
    // Collects each entry's compression method by name; every entry that is not a folder must be
    // encrypted with AES-256.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        methods.insert(QString::fromUtf8(st.name), st.comp_method);
        if (!QString::fromUtf8(st.name).endsWith('/')) {
            EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256) << st.name;
        }
    }
    zip_discard(za);
    // Folders are entries of their own, named with a trailing slash, which is how an empty folder
    // comes back.
    EXPECT_TRUE(methods.contains("sm/files/3/contract.pdf"));
    EXPECT_TRUE(methods.contains("sm/empty_folder/"));
    EXPECT_EQ(methods.value("sm/photo_1.jpg"), ZIP_CM_DEFLATE);
    EXPECT_EQ(methods.value("sm/noise.jpg"), ZIP_CM_STORE);
    // The database is encrypted: as good as random.
    ASSERT_TRUE(methods.contains("main.pvz"));
    // main.pvz is already encrypted by the database, so deflating gains nothing and it is stored.
    EXPECT_EQ(methods.value("main.pvz"), ZIP_CM_STORE);
    // What was stored restores like the rest.
    const QMap<QString, QByteArray> attachments = treeOf(env.userDir() + QString("/sm"));
    // Removing sm before the restore shows that stored entries unpack to the same bytes as
    // deflated ones.
    QDir(env.userDir() + QString("/sm")).removeRecursively();
    ASSERT_TRUE(restoreAndRestart(archive, env.userDir(), kPassword, &error)) << error.toStdString();
    EXPECT_EQ(treeOf(env.userDir() + QString("/sm")), attachments);
}

TEST(Archive, WithoutAttachmentsTheRestoredFolderHasNoSm)
{
    TestEnvironment env;
    // The exported folder has no sm, so the attachments added afterwards must not survive the
    // restore.
    QDir(env.userDir() + QString("/sm")).removeRecursively();
    const QString archive = env.path("plain.pvd");
    QString error;
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), archive, kPassword, settings().db_key, {}, &error));
    addAttachments(env.userDir());
    ASSERT_TRUE(restoreAndRestart(archive, env.userDir(), kPassword, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(env.userDir() + QString("/sm")));
}

// The archive's copy of the database has a salt of its own: checking it must not put its key in
// the settings' cache, which belongs to the user's database (the terminal front reads it).
TEST(Archive, ExportLeavesTheSettingsFileUnchanged)
{
    TestEnvironment env;
    addHoliday(env.db(), "Mine");
    QFile settingsFile(env.settingsFile());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray before = settingsFile.readAll();
    settingsFile.close();
    // The cache must be there beforehand, or an unchanged file would prove nothing.
    ASSERT_TRUE(before.contains("db_key_cache"));
    QString error;
    ASSERT_TRUE(
        export_archive(env.db(), env.userDir(), env.path("a.pvd"), kPassword, settings().db_key, {}, &error))
        << error.toStdString();
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(settingsFile.readAll(), before);
}

TEST(Archive, RestoredDatabaseThatFailsTheStartCheckBringsEverythingBack)
{
    TestEnvironment env;
    addAttachments(env.userDir());
    const QString archive = env.path("a.pvd");
    QString error;
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), archive, kPassword, settings().db_key, {}, &error));
    writeFile(env.userDir() + QString("/sm/only_now.txt"), "kept");
    const QMap<QString, QByteArray> before = treeOf(env.userDir() + QString("/sm"));
    // These are the steps of restoreAndRestart, done by hand up to the swap, so that the rejection
    // can be called in place of keeping the replacement.
    const QString staging = stage_archive(archive, env.userDir(), kPassword, settings().db_key, {}, &error);
    ASSERT_FALSE(staging.isEmpty());
    close_database();
    ASSERT_TRUE(place_staged_archive(staging, env.userDir(), &error));
    ASSERT_TRUE(swap_replacement_database(env.userDir()));
    // The start's check failed: the old database and attachments come back.
    ASSERT_TRUE(reject_replacement_database(env.userDir()));
    // The file added after the export is back as well, since rejecting restores the attachments as
    // they were just before the restore.
    EXPECT_EQ(treeOf(env.userDir() + QString("/sm")), before);
}

TEST(Archive, StandardZipWithPasswordRestores)
{
    const QString zip = QStandardPaths::findExecutable("zip");
    // Skipped, not failed, when the zip tool is missing.
    if (zip.isEmpty())
        GTEST_SKIP() << "zip is not installed (scripts/bootstrap installs it)";
    TestEnvironment env;
    addHoliday(env.db(), "From a zip");
    const QList<Holiday> rows = read_holidays(env.db());
    // A snapshot of the live database, encrypted with the user's key, is copied in as main.pvz,
    // and the snapshot's own files are removed.
    const QString snapshot = snapshot_database(env.db(), env.userDir(), settings().db_key, nullptr);
    QTemporaryDir source;
    QFile::copy(snapshot, source.filePath("main.pvz"));
    remove_database_files(snapshot);
    writeFile(source.filePath("sm/a/b.txt"), "traditional");
    QProcess run;
    run.setWorkingDirectory(source.path());
    // zip -P writes the traditional zip encryption rather than AES, so the restore must also read
    // that kind.
    run.start(zip, {"-q", "-r", "-P", kPassword, env.path("std.pvd"), "main.pvz", "sm"});
    ASSERT_TRUE(run.waitForFinished());
    ASSERT_EQ(run.exitCode(), 0);
    addHoliday(env.db(), "Not in the zip");
    QString error;
    ASSERT_TRUE(restoreAndRestart(env.path("std.pvd"), env.userDir(), kPassword, &error))
        << error.toStdString();
    EXPECT_EQ(read_holidays(env.db()), rows);
    QFile restored(env.userDir() + QString("/sm/a/b.txt"));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "traditional");
}

// Builds an archive entry by entry with libzip; `link` marks the entry as a symbolic link.
struct Entry {
    QString name;
    QByteArray data;
    bool link = false;
};
void makeArchive(const QString& path, const QList<Entry>& entries, const QString& password)
{
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(za, nullptr);
    // libzip reads the buffers when the archive is closed; they live until then.
    QList<QByteArray> kept;
    for (const Entry& e : entries) {
        kept.append(e.data);
        // With 0 as its last argument, zip_source_buffer borrows the bytes instead of freeing
        // them, which is why kept holds them until zip_close.
        zip_source_t* src = zip_source_buffer(za, kept.last().constData(), kept.last().size(), 0);
        const zip_int64_t index = zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // Each entry gets AES-256 with the given password, the way the export writes its entries.
        zip_file_set_encryption(za, index, ZIP_EM_AES_256, password.toUtf8().constData());
        if (e.link)
            zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// An entry that inflates to more than its headers declare is stopped there: a crafted archive
// cannot fill the disk while the staging folder is written.
TEST(Archive, EntryLargerThanItDeclaresIsRefusedWhileUnpacking)
{
    TestEnvironment env;
    const QString path = env.path("bomb.pvd");
    // 400,000 zero bytes deflate to very little, so the archive stays small while its real size
    // far exceeds the 100 bytes written into its headers.
    makeArchive(path, {{"sm/big.bin", QByteArray(400000, '\0')}}, kPassword);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Finds the first header with the signature and overwrites the 4-byte uncompressed size at the
    // given offset: 22 in the local header, 24 in the central directory.
    const auto declare = [&bytes](const QByteArray& signature, int offset) {
        const qsizetype at = bytes.indexOf(signature);
        ASSERT_GE(at, 0);
        const char small[4] = {100, 0, 0, 0}; // little-endian 100
        bytes.replace(at + offset, 4, QByteArray(small, 4));
    };
    declare(QByteArray("PK\x03\x04", 4), 22); // local header: uncompressed size
    declare(QByteArray("PK\x01\x02", 4), 24); // central directory: uncompressed size
    file.seek(0);
    file.write(bytes);
    file.close();

    QTemporaryDir staging;
    QString error;
    // Unpacking must stop at the declared 100 bytes and say so, instead of writing all 400,000.
    EXPECT_FALSE(unpack_archive(path, kPassword, staging.path(), true, {}, &error));
    EXPECT_TRUE(error.contains("more data than the archive declares")) << error.toStdString();
}

// Each way an archive can be unfit to restore; one parameterised test runs over all of them.
enum class Fault {
    Truncated,
    WrongPassword,
    NotADatabase,
    ZipSlip,
    AbsolutePath,
    Symlink,
    NoDatabase,
    NotAZip,
    OldVersionFromAnotherFile
};
struct FaultCase {
    const char* name;
    Fault fault;
};
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArchiveFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArchiveFault, LeavesTheUserFolderByteForByteUnchanged)
{
    TestEnvironment env;
    addHoliday(env.db(), "Mine");
    addAttachments(env.userDir());
    QString error;
    const QString good = env.root() + "/good.pvd";
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), good, kPassword, settings().db_key, {}, &error));
    QFile goodFile(good);
    goodFile.open(QIODevice::ReadOnly);
    const QByteArray goodBytes = goodFile.readAll();
    goodFile.close();

    const QString bad = env.root() + "/bad.pvd";
    QString password = kPassword;
    switch (GetParam().fault) {
    case Fault::Truncated:
        // Keeps the first two thirds of a good archive, which cuts off its end.
        writeFile(bad, goodBytes.left(goodBytes.size() * 2 / 3));
        break;
    case Fault::WrongPassword:
        // Neither the password given nor the built-in one opens it.
        ASSERT_TRUE(
            export_archive(env.db(), env.userDir(), bad, "my own secret", settings().db_key, {}, &error));
        // Differs from the export's password only in the case of its last letter.
        password = "my own secreT";
        break;
    case Fault::NotADatabase:
        // 8,192 'x' bytes under the database's name, so the file opens as a zip but not as a
        // database.
        makeArchive(bad, {{"main.pvz", QByteArray(8192, 'x')}, {"sm/a.txt", "a"}}, kPassword);
        break;
    case Fault::ZipSlip:
        // A parent step, an absolute path and a symlink entry would each reach outside the staging
        // folder; staging must refuse every one of them.
        makeArchive(bad, {{"main.pvz", "x"}, {"sm/../../evil.txt", "evil"}}, kPassword);
        break;
    case Fault::AbsolutePath:
        makeArchive(bad, {{"/tmp/evil.txt", "evil"}, {"main.pvz", "x"}}, kPassword);
        break;
    case Fault::Symlink:
        makeArchive(bad, {{"sm/link", "/etc/passwd", true}, {"main.pvz", "x"}}, kPassword);
        break;
    case Fault::NoDatabase:
        makeArchive(bad, {{"sm/a.txt", "a"}}, kPassword);
        break;
    case Fault::NotAZip:
        // Starts with the local header signature but is no zip.
        writeFile(bad, "PK\x03\x04 not really");
        break;
    case Fault::OldVersionFromAnotherFile: {
        // Opens with the key but has a salt of its own, and is refused after the open.
        const QString other = env.path("other.pvz");
        // A copy of the live database is set to version 3 through an open that leaves the key
        // cache untouched, so it opens with the key and fails only the later checks.
        copy_database(env.db(), other, settings().db_key);
        Database::open(other, settings().db_key, KeyCache::Untouched)
            ->run("UPDATE db_ver SET db_ver = ?1", 3);
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        makeArchive(bad, {{"main.pvz", file.readAll()}}, kPassword);
        QFile::remove(other);
        break;
    }
    }
    // Closed so the database files stay unchanged while the tree is recorded and compared.
    close_database();
    // The settings file (with its key cache) and the log live in the root beside the user folder.
    ASSERT_TRUE(QFileInfo(env.settingsFile()).isFile());
    // The whole root is compared, not only the user folder, so the settings file and the log must
    // stay the same too.
    const QMap<QString, QByteArray> before = treeOf(env.root());
    // Every fault must end in an empty staging path with a reason.
    const QString staging = stage_archive(bad, env.userDir(), password, settings().db_key, {}, &error);
    EXPECT_TRUE(staging.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    close_database();
    EXPECT_EQ(treeOf(env.root()), before);
    EXPECT_FALSE(QFileInfo::exists(env.root() + "/evil.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveFault,
    ::testing::Values(FaultCase{"truncated", Fault::Truncated},
                      FaultCase{"wrong_password", Fault::WrongPassword},
                      FaultCase{"main_pvz_not_a_database", Fault::NotADatabase},
                      FaultCase{"zip_slip", Fault::ZipSlip}, FaultCase{"absolute_path", Fault::AbsolutePath},
                      FaultCase{"symlink", Fault::Symlink}, FaultCase{"no_database", Fault::NoDatabase},
                      FaultCase{"not_a_zip", Fault::NotAZip},
                      FaultCase{"old_version_from_another_file", Fault::OldVersionFromAnotherFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, EntryNames)
{
    // Backslashes become slashes, and a trailing slash marks a folder. The refused names are
    // empty, absolute or carry a drive letter, a colon, a parent step or a current-folder step.
    EXPECT_EQ(safe_entry_path("sm/a/b.jpg").value_or("refused"), "sm/a/b.jpg");
    EXPECT_EQ(safe_entry_path("sm\\a\\b.jpg").value_or("refused"), "sm/a/b.jpg");
    EXPECT_EQ(safe_entry_path("sm/").value_or("refused"), "sm/");
    for (const char* bad : {"", "/etc/passwd", "\\x", "C:/x", "c:x", "sm/../../x", "..", "sm/./x", "a:b"})
        EXPECT_FALSE(safe_entry_path(bad)) << bad;
}

} // namespace

namespace {

TEST(SampleDatabase, ShippedArchiveRestoresIntoANewUserFolder)
{
    TestEnvironment env;
    QString error;
    // restore_archive_now does the whole restore in one call; the shipped sample is found among
    // the program files.
    ASSERT_TRUE(restore_archive_now(paths::programFile("sample_database.pvd"), env.userDir(), kPassword,
                                    settings().db_key, &error))
        << error.toStdString();
    // The shipped sample holds 8 rows in nume and 6 holidays, at database version 5.
    EXPECT_EQ(env.db().scalar("SELECT count(*) FROM nume"), 8);
    EXPECT_EQ(count_holidays(env.db()), 6);
    EXPECT_EQ(env.db().scalar("SELECT db_ver FROM db_ver"), 5);
    // Its attachment folder is empty but there.
    EXPECT_TRUE(QFileInfo(env.userDir() + "/sm").isDir());
    EXPECT_FALSE(QFileInfo::exists(env.userDir() + "/temp/main.pva.old"));
}

TEST(SampleDatabase, MissingArchiveLeavesTheEmptyDatabase)
{
    TestEnvironment env;
    // A missing archive fails and leaves the new folder's empty database as it was.
    const int before = count_holidays(env.db());
    QString error;
    EXPECT_FALSE(
        restore_archive_now(env.path("nowhere.pvd"), env.userDir(), kPassword, settings().db_key, &error));
    EXPECT_EQ(count_holidays(env.db()), before);
}

} // namespace

namespace {

TEST(SampleDatabase, EventsAndTasksMoveWithTheDayOfInstallation)
{
    TestEnvironment env;
    QString error;
    ASSERT_TRUE(restore_archive_now(paths::programFile("sample_database.pvd"), env.userDir(), kPassword,
                                    settings().db_key, &error));
    // A day far from the sample's own, to show that every date moves by the same offset.
    const QDate today(2031, 9, 14);
    bring_sample_dates_near(env.db(), today);
    QList<QDate> dates;
    for (const Event& event : read_events(env.db()))
        dates << event.data;
    std::sort(dates.begin(), dates.end());
    ASSERT_EQ(dates.size(), 3);
    // 36 days after the day the sample was written for: 36 days after installation.
    EXPECT_EQ(dates.first(), today.addDays(kSampleWrittenOn.daysTo(QDate(2026, 2, 10))));
    for (const TaskListEntry& entry : read_shown_tasks(env.db()))
        EXPECT_EQ(read_task(env.db(), entry.id).datainreg.date(), today);
}

} // namespace

QString fixture(const QString& name)
{
    // Fixtures are looked up under the folder named by PINVARA_SOURCE_DIR.
    return QDir(qEnvironmentVariable("PINVARA_SOURCE_DIR")).filePath("tests/exchange/fixtures/" + name);
}

// A fuzzer's archive: one entry declares 2^63-1 bytes, so the sum of the declared sizes used to
// overflow; it must be refused before anything is written, the user folder untouched.
TEST(Archive, DeclaredSizesThatOverflowAreRefusedBeforeUnpacking)
{
    TestEnvironment env;
    addHoliday(env.db(), "Mine");
    close_database();
    // Taken with the database closed, so its files are at rest while the tree is recorded.
    const QMap<QString, QByteArray> before = treeOf(env.userDir());
    QString error;
    const QString staging = stage_archive(fixture("archive-size-overflow.pvd"), env.userDir(), kPassword,
                                          settings().db_key, {}, &error);
    EXPECT_TRUE(staging.isEmpty());
    EXPECT_TRUE(error.contains("declare")) << error.toStdString();
    EXPECT_EQ(treeOf(env.userDir()), before);
}

struct DeclaredCase {
    const char* name;
    QList<quint64> sizes;
    qint64 archiveBytes;
    std::optional<qint64> total;
};
void PrintTo(const DeclaredCase& c, std::ostream* os)
{
    *os << c.name;
}
class DeclaredTotal : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredTotal, IsSummedWithoutOverflowAndHeldToARatioOfTheArchive)
{
    const DeclaredCase& c = GetParam();
    QString error;
    // A total comes back when the sum fits and stays within the ratio; otherwise nullopt comes
    // back with a reason, so error is empty exactly when there is a total.
    EXPECT_EQ(checked_unpack_total(c.sizes, c.archiveBytes, &error), c.total);
    EXPECT_EQ(error.isEmpty(), c.total.has_value());
}

// The cases fix the limit: an archiveBytes of 1000 allows at most 1100 * 1000 + 1 MiB, which is
// 1,100 bytes per archive byte plus 1 MiB, and one byte more is refused.
constexpr quint64 kMiB = 1024 * 1024;
// The largest qint64; one more reads as negative when taken as signed.
constexpr quint64 kInt64Max = 9223372036854775807ULL;
// Two int64 maxima would overflow the sum. A huge archive size must not wrap the limit when it is
// multiplied. One tebibyte in 143 KB is far past the ratio.
INSTANTIATE_TEST_SUITE_P(
    Archive, DeclaredTotal,
    ::testing::Values(
        DeclaredCase{"empty", {}, 100, qint64(0)}, DeclaredCase{"ordinary", {1000, 2000}, 1000, qint64(3000)},
        DeclaredCase{"at_the_ratio", {1100 * 1000 + kMiB}, 1000, qint64(1100 * 1000 + kMiB)},
        DeclaredCase{"one_past_the_ratio", {1100 * 1000 + kMiB + 1}, 1000, std::nullopt},
        DeclaredCase{"sum_past_the_ratio", {kMiB, 1100 * 1000 + 1}, 1000, std::nullopt},
        DeclaredCase{"negative_as_signed", {kInt64Max + 1}, 1000, std::nullopt},
        DeclaredCase{"all_ones", {~quint64(0)}, 1000, std::nullopt},
        DeclaredCase{"two_int64_max_overflow_the_sum", {kInt64Max, kInt64Max}, 143000, std::nullopt},
        DeclaredCase{"huge_archive_size_does_not_wrap", {kInt64Max}, 9223372036854775807LL, std::nullopt},
        DeclaredCase{"one_tebibyte_in_143_kb", {kMiB * kMiB}, 143000, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A restore tries the user's own password, then the built-in one, so archives written before the
// password was changed (or by another installation) still restore; the reason never names either.
TEST(Archive, RestoreTriesTheUsersPasswordThenTheBuiltInOne)
{
    TestEnvironment env;
    addHoliday(env.db(), "Mine");
    QString error;
    const QString builtIn = env.path("built-in.pvd"), own = env.path("own.pvd");
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), builtIn, kDefaultArchivePassword, settings().db_key,
                               {}, &error));
    ASSERT_TRUE(export_archive(env.db(), env.userDir(), own, "own secret", settings().db_key, {}, &error));
    close_database();
    struct Case {
        const char* name;
        QString archive;
        QString password;
        bool restores;
    };
    // An archive under the built-in password opens even when the user's own password is given,
    // because the built-in one is tried second; an archive under the user's own password opens
    // only with that password.
    const Case cases[] = {
        {"built_in_archive_with_own_password", builtIn, "own secret", true},
        {"own_archive_with_own_password", own, "own secret", true},
        {"own_archive_with_the_built_in_password", own, kDefaultArchivePassword, false},
        {"own_archive_with_another_password", own, "other secret", false},
    };
    for (const Case& c : cases) {
        error.clear();
        const QString staging =
            stage_archive(c.archive, env.userDir(), c.password, settings().db_key, {}, &error);
        EXPECT_EQ(!staging.isEmpty(), c.restores) << c.name << ": " << error.toStdString();
        if (!staging.isEmpty()) {
            // A successful staging holds main.pvz at its root; the folder is removed here because
            // it is never placed.
            EXPECT_TRUE(QFileInfo(QDir(staging).filePath("main.pvz")).isFile()) << c.name;
            QDir(staging).removeRecursively();
        } else {
            // A failure reason never quotes either password.
            EXPECT_FALSE(error.contains("secret") || error.contains(kDefaultArchivePassword)) << c.name;
        }
    }
    // Nothing is left in the work folder by the tries.
    EXPECT_TRUE(QDir(env.userDir() + QString("/temp")).entryList({"restore-*"}, QDir::Dirs).isEmpty());
}

// A FIFO where an archive is expected is refused at once instead of blocking on its first read.
TEST(Archive, FifoIsRefusedWithoutBeingOpened)
{
    TestEnvironment env;
    const QString fifo = env.path("pipe.pvd");
    ASSERT_TRUE(pinvara::test::make_fifo(fifo));
    QString error;
    QString staging;
    // Staging must refuse the FIFO by its file type, before opening it.
    EXPECT_FALSE(pinvara::test::fifo_was_opened(fifo, [&] {
        staging = stage_archive(fifo, env.userDir(), kPassword, settings().db_key, {}, &error);
    }));
    EXPECT_TRUE(staging.isEmpty());
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
}
namespace {

// Whatever the day of installation, one sample birthday is tomorrow and in its notice, so the
// upcoming list shows it at the first start.
class SampleBirthday : public ::testing::TestWithParam<QDate> {};

TEST_P(SampleBirthday, IsTomorrowWithItsNoticeBegunTwoDaysAgo)
{
    TestEnvironment env;
    QString error;
    ASSERT_TRUE(restore_archive_now(paths::programFile("sample_database.pvd"), env.userDir(), kPassword,
                                    settings().db_key, &error));
    const QDate today = GetParam();
    // Moves the sample dates near today; the test expects exactly one birthday tomorrow, with
    // alarma three days before it.
    bring_sample_dates_near(env.db(), today);
    const QDate tomorrow = today.addDays(1);
    QStringList tomorrows;
    for (const Contact& contact : read_all_contacts_by_id(env.db())) {
        // Birthdays are stored in the year 2000, so tomorrow's month and day are compared there;
        // 2000 is a leap year, so a 29 February tomorrow still matches.
        if (contact.aniversare && contact.data == QDate(2000, tomorrow.month(), tomorrow.day())) {
            tomorrows << contact.nume;
            EXPECT_EQ(contact.alarma, contact.data.addDays(-3));
        }
    }
    ASSERT_EQ(tomorrows.size(), 1);
    // lista_curenta builds the upcoming list for today, which read_curent then reads back.
    lista_curenta(env.db(), today);
    QStringList upcoming;
    for (const CurentRow& row : read_curent(env.db()))
        upcoming << row.nume;
    EXPECT_TRUE(upcoming.join('|').contains(tomorrows.first())) << upcoming.join('|').toStdString();
}

// The days include a year end and 28 February in a leap year and in a common year, where tomorrow
// is 29 February or 1 March.
INSTANTIATE_TEST_SUITE_P(DaysOfInstallation, SampleBirthday,
                         ::testing::Values(QDate(2026, 1, 5), QDate(2031, 9, 14), QDate(2027, 12, 31),
                                           QDate(2028, 2, 28), QDate(2027, 2, 28)));

} // namespace
