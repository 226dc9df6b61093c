/*
 * Drives the --export-ics command-line entry point through its arguments and exit codes. The tests
 * expect 2 for a usage error, 1 when the database or the output file fails, and 0 when the export
 * is written. The run helper checks that the command claimed the arguments and returns the code it
 * set, so each test looks only at the code and at the file it produced.
 */
#include "exchange/ics_export_command_line.h"

#include "records/calendar_identity.h"
#include "records/event.h"
#include "records/holiday.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pinvara;

namespace {

// Fails the test when the arguments are not taken as an ICS export; the starting -1 shows through
// if the command never sets the code.
int run(const QStringList& args)
{
    int code = -1;
    EXPECT_TRUE(run_ics_export_command(args, &code));
    return code;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so the content checks that follow fail
    // plainly instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(IcsExportCommandLine, LeavesOtherOptionsAlone)
{
    int code = -1;
    // Neither a different export option nor a stray --what without --export-ics may be claimed,
    // and the code must stay at its starting -1.
    EXPECT_FALSE(run_ics_export_command({"--export-contacts", "vcard", "/tmp"}, &code));
    EXPECT_FALSE(run_ics_export_command({"pinvara", "--what", "events"}, &code));
    EXPECT_EQ(code, -1);
}

TEST(IcsExportCommandLine, UsageErrors)
{
    test::TestEnvironment env;
    const QString file = env.path("out.ics");
    // Each case names its own failure only for the message; every case must exit with 2 and must
    // not create the output file, even where a file path was given.
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"no file", {"--export-ics"}},
        {"unknown part", {"--export-ics", file, "--what", "events,meetings"}},
        {"empty part list", {"--export-ics", file, "--what", ""}},
        {"year of two digits", {"--export-ics", file, "--from", "26"}},
        {"year that is no number", {"--export-ics", file, "--to", "next"}},
        {"from after to", {"--export-ics", file, "--from", "2030", "--to", "2020"}},
        {"a thousand years", {"--export-ics", file, "--from", "1000", "--to", "2000"}},
        {"unknown option", {"--export-ics", file, "--colour"}},
    };
    for (const auto& c : cases) {
        // --user-dir is appended to every case so that a missing database is not what gives the
        // failure; only the case's own arguments are wrong.
        EXPECT_EQ(run(c.args + QStringList{"--user-dir", env.userDir()}), 2) << c.name;
        EXPECT_FALSE(QFile::exists(file)) << c.name;
    }
}

TEST(IcsExportCommandLine, ExportsTheChosenPartsAndYears)
{
    test::TestEnvironment env;
    Event e;
    e.denumire = "Dentist";
    e.data = QDate(2026, 5, 4);
    e.tip = EventKind::kOnce;
    const qint64 eventId = insert_event(env.db(), e);
    Holiday list;
    list.denumire = "Listed";
    list.tip = 3;
    list.random = QString("1\x02"
                          "6\x02"
                          "2030\r\n1\x02"
                          "6\x02"
                          "2031\r\n1\x02"
                          "6\x02"
                          "2040");
    insert_holiday(env.db(), list);
    QTemporaryDir out;
    const QString file = out.filePath("calendar.ics");
    const QStringList user{"--user-dir", env.userDir()};

    // From 2031 to 2040 the listed holiday must show its dates from those years, the first as
    // DTSTART and the next as RDATE, and none from 2030, while the one-off event of 2026 is still
    // written. The spaced form and the "=" form of an option are both accepted.
    EXPECT_EQ(run(QStringList{"--export-ics", file, "--from", "2031", "--to=2040"} + user), 0);
    const QByteArray all = readFile(file);
    EXPECT_TRUE(all.contains("SUMMARY:Dentist"));
    EXPECT_TRUE(all.contains("UID:" + calendar_uid(env.db(), CalendarItemKind::kEvent, eventId).toUtf8()));
    EXPECT_TRUE(all.contains("DTSTART;VALUE=DATE:20310601"));
    EXPECT_TRUE(all.contains("RDATE;VALUE=DATE:20400601"));
    EXPECT_FALSE(all.contains("20300601")) << "a year before --from";

    // Without --from and --to and with only holidays chosen, the same file is overwritten and the
    // event is left out.
    EXPECT_EQ(run(QStringList{"--export-ics=" + file, "--what", "holidays"} + user), 0);
    const QByteArray holidays = readFile(file);
    EXPECT_TRUE(holidays.contains("SUMMARY:Listed"));
    EXPECT_FALSE(holidays.contains("Dentist"));
}

TEST(IcsExportCommandLine, FailuresOfTheDatabaseAndTheFile)
{
    test::TestEnvironment env;
    QTemporaryDir empty;
    // An empty user directory has no database to read, and a path inside a folder that does not
    // exist cannot be written; both must give 1.
    EXPECT_EQ(run({"--export-ics", env.path("a.ics"), "--user-dir", empty.path()}), 1);
    EXPECT_EQ(run({"--export-ics", env.path("no such folder/a.ics"), "--user-dir", env.userDir()}), 1);
}
