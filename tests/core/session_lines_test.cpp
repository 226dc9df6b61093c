/*
 * Checks three parts of session bookkeeping: the hours-minutes-seconds text of a duration, the
 * footer written to the log when a session ends, and the size rule of the log file. The session
 * tests drive a FakeClock installed with setAppClock and reset the global session() at the end.
 * The log tests run inside a TestEnvironment and read the log back through logText(). Every log
 * entry begins with CR LF, so a fresh file's text starts with it.
 */
#include "core/clock.h"
#include "core/duration.h"
#include "core/log.h"
#include "core/session.h"
#include "core/session_end.h"
#include "core/settings.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pinvara;

struct DurationCase {
    qint64 seconds;
    const char* text;
};

class FormatDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatDuration, TwoDigitsAtLeastHoursUnbounded)
{
    EXPECT_EQ(format_duration(GetParam().seconds), GetParam().text);
}

// Worked rows: 359999 s is 99:59:59 and 360005 s is 100:00:05, so hours widen past two digits; a
// negative count prints as zero.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDuration,
                         ::testing::Values(DurationCase{0, "00:00:00"}, DurationCase{59, "00:00:59"},
                                           DurationCase{61, "00:01:01"}, DurationCase{3600, "01:00:00"},
                                           DurationCase{99 * 3600 + 3599, "99:59:59"},
                                           DurationCase{100 * 3600 + 5, "100:00:05"},
                                           DurationCase{-3, "00:00:00"}));

TEST(SessionEnd, ExitCommandCountsAndWritesTheFooterOnce)
{
    test::TestEnvironment env(false);
    FakeClock clock(QDateTime(QDate(2007, 1, 1), QTime(10, 0, 0)));
    // The fake clock supplies both the time stamps and the session length, so advancing it fixes
    // every number in the footer.
    setAppClock(&clock);
    session().start = clock.now();
    // 75 active seconds appear in the footer as 00:01:15.
    session().sessionActiveSeconds = 75;
    bool released = false;
    set_session_release([&] { released = true; });
    // 3 h 62 s is 10862 s; after 10:00:00 that is 13:01:02, which is the stamp on both lines, and
    // the lifetime is 03:01:02.
    clock.advanceSeconds(3 * 3600 + 62);
    end_session_normal();
    end_session_by_desktop(); // the session has already ended
    EXPECT_TRUE(released);
    // The counter rises once although both end calls were made.
    EXPECT_EQ(counter_value(Counter::Inchideri), 1);
    EXPECT_EQ(env.logText(),
              "\r\n[13:01:02] Shutdown normal - sesiune inchisa"
              "\r\n[13:01:02] Durata de viata a programului 03:01:02 (din care activ a fost 00:01:15)"
              "\r\n" +
                  QString(55, '='));
    // session() is global; resetting it keeps this start time and active count out of later tests.
    session() = Session{};
}

TEST(SessionEnd, DesktopShutdownWritesTheShortFooter)
{
    test::TestEnvironment env(false);
    FakeClock clock(QDateTime(QDate(2007, 1, 1), QTime(8, 0, 0)));
    setAppClock(&clock);
    session().start = clock.now();
    // No release callback is installed, so ending has to cope with an empty one.
    set_session_release({});
    clock.advanceSeconds(45);
    end_session_by_desktop();
    // The desktop footer has no active-time part, unlike the footer of a normal end.
    EXPECT_EQ(env.logText(), "\r\n[08:00:45] Detectat comanda de shutdown din partea sistemului de operare"
                             "\r\n[08:00:45] Durata de viata a programului 00:00:45"
                             "\r\n" +
                                 QString(55, '='));
    session() = Session{};
}

class LogFile : public ::testing::Test {
protected:
    // Overwrites the log file with the given number of bytes, as a previous run might have left
    // it.
    void fill(qint64 bytes)
    {
        QFile file(env.logFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    qint64 size() const { return QFileInfo(env.logFile()).size(); }
    test::TestEnvironment env{false};
};

TEST_F(LogFile, LargerThan200KbIsDeletedAtTheFirstEntryOfARun)
{
    // 201 KB is 205824 bytes, which is over the limit, so the first log call removes the file
    // before it writes.
    fill(201 * 1024);
    log("first");
    EXPECT_EQ(env.logText(), "\r\nfirst");
}

TEST_F(LogFile, Exactly200KbStaysAndGrowsUntilTheNextRun)
{
    // 205823 bytes, one short of 201 KB, does not count as larger than 200 KB, so the file is
    // kept.
    fill(200 * 1024 + 1023);
    log("kept");
    // Ten entries of 202 bytes take the file past 201 KB; the size is not looked at again during
    // the run.
    for (int i = 0; i < 10; ++i)
        log(QString(200, 'y'));
    EXPECT_GT(size(), 201 * 1024);
    // Makes the next log call act as the first entry of a new run, which now finds the file too
    // large.
    session_log::resetSizeTest();
    log("next run");
    EXPECT_EQ(env.logText(), "\r\nnext run");
}

TEST_F(LogFile, SizeLimitAppliedAgainDuringTheRunCutsAGrownFile)
{
    fill(150 * 1024);
    log("kept");
    session_log::applySizeLimit();
    // 150 KB plus CR LF and four letters; applySizeLimit leaves a file under the limit alone.
    EXPECT_EQ(size(), 150 * 1024 + 6); // 150 KB stays
    while (size() <= 201 * 1024)
        log(QString(1000, 'y'));
    // Called again during the run, it removes the grown file at once, and the next entry starts a
    // new file.
    session_log::applySizeLimit();
    EXPECT_FALSE(QFileInfo::exists(env.logFile()));
    log("afresh");
    EXPECT_EQ(env.logText(), "\r\nafresh");
}

TEST_F(LogFile, RawTextContinuesTheLineAndEchoSeesEveryEntry)
{
    QStringList echoed;
    session_log::setEcho([&](const QString& text) { echoed << text; });
    log("a");
    log_raw("[Start]...");
    log("b");
    // log_raw adds its text with no leading CR LF, so it continues the current line; the echo
    // receives log entries without their CR LF and never the raw text.
    EXPECT_EQ(env.logText(), "\r\na[Start]...\r\nb");
    EXPECT_EQ(echoed, QStringList({"a", "b"}));
}
