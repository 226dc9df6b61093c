/*
 * Checks the automatic backup cycle against a fixed day: automatic_backup_target decides from
 * settings() and the backup_last registry entry whether a backup is due and where it goes,
 * export_archive writes the archive, and finish_automatic_backup then records the date and prunes
 * or keeps old files. Each test builds its own TestEnvironment and fills settings() before the
 * calls, because automatic_backup_target reads the interval and folder from there rather than
 * taking them as arguments.
 */
#include "exchange/archive_export.h"
#include "exchange/backup.h"

#include "core/registry.h"
#include "core/settings.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pinvara;
using pinvara::test::TestEnvironment;

namespace {

// A fixed "today" makes every expected file name and date text below known in advance; a backup
// made on it is named for 09Mar2026.
const QDate kToday(2026, 3, 9);

TEST(Backup, NamesUseEnglishMonthsWhateverTheLocale)
{
    // A non-English default locale is set before formatting to show that month names still come
    // out in English; it is reset to C before reading so it does not leak into later tests.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    EXPECT_EQ(backup_file_name(QDate(2026, 1, 5)), "Pinvara_backup_05Jan2026.pvd");
    EXPECT_EQ(backup_last_text(QDate(2026, 8, 15)), "15 August 2026");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(read_backup_last("15 August 2026"), QDate(2026, 8, 15));
    // Text that is not a date, including "Not Found", reads as 1 January 2000.
    EXPECT_EQ(read_backup_last("Not Found"), QDate(2000, 1, 1));
    EXPECT_EQ(read_backup_last("garbage"), QDate(2000, 1, 1));
}

// One row of the due-date table: the interval setting, how many days before kToday the last backup
// was made, and whether a target is expected.
struct DueCase {
    const char* name;
    int interval;
    int daysAgo;
    bool due;
};
// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.name;
}
class BackupDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(BackupDue, FromSettingsAndLastBackup)
{
    TestEnvironment env;
    QDir().mkpath(env.path("backups"));
    settings().backup_interval = GetParam().interval;
    // The trailing slash matters because the expected target is this folder followed directly by
    // the file name.
    settings().backup_path = env.path("backups") + "/";
    // backup_last holds the date as text, in the same form backup_last_text writes.
    write_registry("backup_last", backup_last_text(kToday.addDays(-GetParam().daysAgo)));
    const QString target = automatic_backup_target(kToday);
    EXPECT_EQ(!target.isEmpty(), GetParam().due);
    if (GetParam().due) {
        EXPECT_EQ(target, env.path("backups/Pinvara_backup_09Mar2026.pvd"));
    }
}

// The rows show a backup is due only once more days than the interval have passed: with 7, seven
// days is not enough and eight is, and interval 0 turns it off even after 400 days.
INSTANTIATE_TEST_SUITE_P(Backup, BackupDue,
                         ::testing::Values(DueCase{"interval_7_six_days", 7, 6, false},
                                           DueCase{"interval_7_seven_days", 7, 7, false},
                                           DueCase{"interval_7_eight_days", 7, 8, true},
                                           DueCase{"interval_0_never", 0, 400, false},
                                           DueCase{"interval_1_two_days", 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The backup folder is never created, so no target is offered even though the last backup is 30
// days old.
TEST(Backup, MissingFolderMakesNoBackup)
{
    TestEnvironment env;
    settings().backup_interval = 1;
    settings().backup_path = env.path("gone") + "/";
    write_registry("backup_last", backup_last_text(kToday.addDays(-30)));
    EXPECT_TRUE(automatic_backup_target(kToday).isEmpty());
}

// An ASSERT here only returns from this helper, so a file that cannot be created fails the test
// without stopping it.
void touch(const QString& path, const QByteArray& bytes = "old")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Two backups named in the program's pattern and one other archive share the folder; with
// backup_pastreaza_1_copie set, only the older program backups are removed once today's archive is
// written, and backup_last moves to today.
TEST(Backup, OneCopyKeptDeletesOnlyTheProgramsOwnBackups)
{
    TestEnvironment env;
    const QString folder = env.path("backups");
    QDir().mkpath(folder);
    touch(folder + "/Pinvara_backup_01Feb2026.pvd");
    touch(folder + "/Pinvara_backup_01Mar2026.pvd");
    touch(folder + "/my_own_archive.pvd");
    settings().backup_interval = 7;
    settings().backup_pastreaza_1_copie = true;
    settings().archive_password = "EDL~axhvvfmn~Ijoh";
    settings().backup_path = folder + "/";
    write_registry("backup_last", backup_last_text(kToday.addDays(-8)));

    const QString target = automatic_backup_target(kToday);
    ASSERT_FALSE(target.isEmpty());
    QString error;
    const bool written = export_archive(env.db(), settings().user_dir, target, settings().archive_password,
                                        settings().db_key, {}, &error);
    ASSERT_TRUE(written) << error.toStdString();
    finish_automatic_backup(target, kToday, written, error);
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left.join(','), "Pinvara_backup_09Mar2026.pvd,my_own_archive.pvd");
    EXPECT_EQ(read_registry("backup_last"), "09 March 2026");
}

// Packing fails here, and finish_automatic_backup must then leave the earlier backup's bytes and
// backup_last unchanged; listing with QDir::Hidden also catches a dot-named leftover.
TEST(Backup, FailedPackingKeepsOldBackupsAndTheLastDate)
{
    TestEnvironment env;
    const QString folder = env.path("backups");
    QDir().mkpath(folder);
    touch(folder + "/Pinvara_backup_01Feb2026.pvd", "previous backup");
    settings().backup_interval = 7;
    settings().backup_pastreaza_1_copie = true;
    settings().archive_password = "EDL~axhvvfmn~Ijoh";
    settings().backup_path = folder + "/";
    const QString last = backup_last_text(kToday.addDays(-8));
    write_registry("backup_last", last);

    const QString target = automatic_backup_target(kToday);
    // A folder in the way of the archive's name: the final rename fails after packing.
    QDir().mkpath(target);
    QString error;
    const bool written = export_archive(env.db(), settings().user_dir, target, settings().archive_password,
                                        settings().db_key, {}, &error);
    EXPECT_FALSE(written);
    finish_automatic_backup(target, kToday, written, error);
    QFile old(folder + "/Pinvara_backup_01Feb2026.pvd");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous backup");
    EXPECT_EQ(read_registry("backup_last"), last);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Pinvara_backup_01Feb2026.pvd"});
    EXPECT_TRUE(env.logText().contains("Backup automat esuat"));
}

} // namespace
