/*
 * Drives the --import-ics command-line entry point. Options it does not own are left unclaimed,
 * usage errors exit with 2, and an unreadable or damaged file exits with 1 without changing the
 * database. A good file imports with 0, and importing it again also gives 0 but adds nothing,
 * because its UID is already stored.
 */
#include "exchange/ics_import_command_line.h"

#include "records/calendar_identity.h"
#include "records/event.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace pinvara;

namespace {

int run(const QStringList& args)
{
    int code = -1;
    EXPECT_TRUE(run_ics_import_command(args, &code));
    return code;
}

// f is closed when it goes out of scope, so the bytes are on disk by the time the path is used.
QString writeFile(const test::TestEnvironment& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.path(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

const QByteArray kFile = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand//EN\r\n"
                         "BEGIN:VEVENT\r\nUID:cli@test\r\nDTSTAMP:20260101T000000Z\r\n"
                         "DTSTART:20260305T143000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

} // namespace

TEST(IcsImportCommandLine, LeavesOtherOptionsAlone)
{
    int code = -1;
    EXPECT_FALSE(run_ics_import_command({"--import-contacts", "x.vcf"}, &code));
    EXPECT_EQ(code, -1);
}

TEST(IcsImportCommandLine, UsageErrors)
{
    test::TestEnvironment env;
    EXPECT_EQ(run({"--import-ics"}), 2);
    // Naming the file twice is a usage error.
    EXPECT_EQ(run({"--import-ics", "a.ics", "--import-ics", "b.ics", "--user-dir", env.userDir()}), 2);
    EXPECT_EQ(run({"--import-ics", "a.ics", "--colour", "--user-dir", env.userDir()}), 2);
}

TEST(IcsImportCommandLine, ImportsOnceAndRefusesBadFilesWithoutChange)
{
    test::TestEnvironment env;
    const QStringList user{"--user-dir", env.userDir()};
    const QString good = writeFile(env, "good.ics", kFile);
    EXPECT_EQ(run(QStringList{"--import-ics", good} + user), 0);
    EXPECT_EQ(count_events(env.db()), 1);
    EXPECT_TRUE(find_calendar_uid(env.db(), "cli@test").has_value());
    // The same file again, given in the "=" form: success, yet still only one event.
    EXPECT_EQ(run(QStringList{"--import-ics=" + good} + user), 0);
    EXPECT_EQ(count_events(env.db()), 1);

    QByteArray cut = kFile;
    // "END:VEVENT\r\nEND:VCALENDAR\r\n" is 27 bytes, so cutting 30 removes both closing lines and
    // three bytes of the summary line.
    cut.chop(30);
    EXPECT_EQ(run(QStringList{"--import-ics", writeFile(env, "cut.ics", cut)} + user), 1);
    EXPECT_EQ(run(QStringList{"--import-ics", env.path("missing.ics")} + user), 1);
    // Neither refused file changed the one event already imported.
    EXPECT_EQ(count_events(env.db()), 1);
}
