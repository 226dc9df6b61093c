/*
 * Tests the archive command line. run_archive_command returns whether the arguments belong to it
 * and sets an exit code: 0 on success, 1 when the operation fails and 2 on a usage error. Each
 * test points the commands at a TestEnvironment's user folder through --user-dir. The commands
 * export and import holiday packages, and export and restore whole archives. The tests then count
 * or read the holiday rows to see what changed.
 */
#include "exchange/archive_command_line.h"

#include "core/settings.h"
#include "records/holiday.h"
#include "store/connection.h"
#include "support/fifo_watch.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace pinvara;
using pinvara::test::TestEnvironment;

namespace {

// code stays -1 only if run_archive_command never sets it; the EXPECT fails the test when the
// arguments are not taken as an archive command.
int run(const QStringList& args)
{
    // The command reads the settings record afresh, as its own process would; the test's record
    // (its user folder) comes back afterwards.
    const Settings saved = settings();
    int code = -1;
    EXPECT_TRUE(run_archive_command(args, &code));
    settings() = saved;
    return code;
}

// Inserts one holiday with only a name and a placeholder in random, and returns the new row's id.
qint64 addHoliday(Database& db, const QString& name)
{
    Holiday h;
    h.denumire = name;
    h.random = "-";
    return insert_holiday(db, h);
}

// An option that is no archive command returns false and leaves the code untouched, so the caller
// can go on and handle it some other way.
TEST(ArchiveCommandLine, OtherOptionsAreNotOurs)
{
    int code = -1;
    EXPECT_FALSE(run_archive_command({"--agenda"}, &code));
    EXPECT_EQ(code, -1);
}

// One bad argument list per case; name is what PrintTo shows, and the suite also uses it as the
// test name.
struct UsageCase {
    const char* name;
    QStringList args;
};
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}
class ArchiveUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ArchiveUsage, IsAUsageError)
{
    TestEnvironment env;
    EXPECT_EQ(run(GetParam().args), 2);
}

// Covers a package export without its title, a title given to an import, two commands at once, a
// command missing its file and an option that no command knows.
INSTANTIATE_TEST_SUITE_P(
    ArchiveCommandLine, ArchiveUsage,
    ::testing::Values(UsageCase{"export_pvh_without_title", {"--export-pvh", "x.pvh"}},
                      UsageCase{"title_with_import", {"--import-pvh", "x.pvh", "--title", "T"}},
                      UsageCase{"two_commands", {"--import-pvh", "x.pvh", "--export-archive", "y.pvd"}},
                      UsageCase{"missing_file", {"--export-archive"}},
                      UsageCase{"unknown_option", {"--export-archive", "y.pvd", "--colour", "red"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveCommandLine, PackageOutAndBackIn)
{
    TestEnvironment env;
    addHoliday(env.db(), "Scripted");
    const int before = count_holidays(env.db());
    const QString package = env.path("s.pvh");
    EXPECT_EQ(run({"--export-pvh", package, "--title", "Scripts", "--user-dir", env.userDir()}), 0);
    // The "--option=value" form is accepted as well as a separate value. Importing the package
    // adds its holidays a second time, which doubles the count.
    EXPECT_EQ(run({"--import-pvh=" + package, "--user-dir", env.userDir()}), 0);
    EXPECT_EQ(count_holidays(env.db()), 2 * before);
    QFile bad(env.path("bad.pvh"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The bytes begin like a package but are not a valid one, so the import exits with 1 and the
    // count stays doubled.
    bad.write("PVH1!000");
    bad.close();
    EXPECT_EQ(run({"--import-pvh", env.path("bad.pvh"), "--user-dir", env.userDir()}), 1);
    EXPECT_EQ(count_holidays(env.db()), 2 * before);
}

TEST(ArchiveCommandLine, ArchiveOutAndRestoredAtOnce)
{
    TestEnvironment env;
    addHoliday(env.db(), "In the archive");
    const QList<Holiday> rows = read_holidays(env.db());
    const QString archive = env.path("s.pvd");
    EXPECT_EQ(run({"--export-archive", archive, "--user-dir", env.userDir()}), 0);
    // This row is added after the export, so it must be gone once the archive is restored.
    addHoliday(env.db(), "After the archive");
    // The database is closed before the restore, so the restore can replace its files.
    close_database();
    EXPECT_EQ(run({"--restore-archive", archive, "--user-dir", env.userDir()}), 0);
    EXPECT_EQ(read_holidays(env.db()), rows);
    // After an immediate restore, the temp folder holds neither the staged database nor the old
    // one kept for a rollback.
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/ndb")));
    EXPECT_FALSE(QFileInfo::exists(QDir(env.userDir()).filePath("temp/main.pva.old")));
}

TEST(ArchiveCommandLine, RestoreRefusesWhilePinvaraRuns)
{
    TestEnvironment env;
    const QString archive = env.path("s.pvd");
    ASSERT_EQ(run({"--export-archive", archive, "--user-dir", env.userDir()}), 0);
    addHoliday(env.db(), "Stays");
    const int before = count_holidays(env.db());
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime);
    // Holding the runtime lock file stands for a running instance of the program; the restore then
    // exits with 1 and leaves the rows alone.
    QLockFile running(QDir(runtime).filePath("pinvara.lock"));
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_EQ(run({"--restore-archive", archive, "--user-dir", env.userDir()}), 1);
    running.unlock();
    EXPECT_EQ(count_holidays(env.db()), before);
}

TEST(ArchiveCommandLine, DamagedArchiveFailsAndChangesNothing)
{
    TestEnvironment env;
    addHoliday(env.db(), "Stays");
    const int before = count_holidays(env.db());
    QFile bad(env.path("bad.pvd"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 3,000 bytes of 'z' form no archive at all.
    bad.write(QByteArray(3000, 'z'));
    bad.close();
    EXPECT_EQ(run({"--restore-archive", env.path("bad.pvd"), "--user-dir", env.userDir()}), 1);
    EXPECT_EQ(count_holidays(env.db()), before);
}

// A FIFO (or a device) given where a package or an archive is read is refused with a message and
// never opened: reading it would block forever.
TEST(ArchiveCommandLine, FifoIsRefusedWithoutBeingOpened)
{
    TestEnvironment env;
    addHoliday(env.db(), "Stays");
    const int before = count_holidays(env.db());
    const QString fifo = env.path("pipe.pvh");
    ASSERT_TRUE(pinvara::test::make_fifo(fifo));
    for (const char* command : {"--import-pvh", "--restore-archive"}) {
        // Closed before each command, as in the restore test, so both rounds start from the same
        // state.
        close_database();
        int code = -1;
        // fifo_was_opened reports whether anything opened the FIFO while the lambda ran; it must
        // be false for both commands.
        EXPECT_FALSE(pinvara::test::fifo_was_opened(fifo, [&] {
            code = run({command, fifo, "--user-dir", env.userDir()});
        })) << command;
        EXPECT_EQ(code, 1) << command;
    }
    EXPECT_EQ(count_holidays(env.db()), before);
}

} // namespace
