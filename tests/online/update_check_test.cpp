/*
 * Runs UpdateCheck against a local HTTP server under a fake clock and checks the outcome it
 * signals, the settings it stores and the log lines it writes. SetUp points the update and site
 * links at the server and puts the last check well in the past, so an unforced check runs unless a
 * test moves that date. run() starts a check and spins an event loop until the finished signal
 * arrives. stored() reads values back from the settings store, not from the in-memory settings.
 */
#include "local_http_server.h"
#include "support/test_environment.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "online/statistics.h"
#include "online/update_check.h"
#include "online/url_safe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

using namespace pinvara;
using pinvara::test::LocalHttpServer;

namespace {

QCoreApplication& application()
{
    // QCoreApplication keeps references to argc and argv, so they are static and outlive it; the
    // application itself is made once for the whole test program.
    static int argc = 1;
    static char name[] = "online_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

const QByteArray kDocument51 = "<?xml version=\"1.0\"?><APPLICATION><CURRENTVERSION>5.1.0</CURRENTVERSION>"
                               "<DOWNLOAD>https://pinvara.example/get</DOWNLOAD></APPLICATION>";

class UpdateCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        application();
        // The clock member is already built when SetUp runs, so the check takes its fixed time as
        // now.
        setAppClock(&clock);
        settings().verifica_vers_noua = true;
        settings().link_site = server.base();
        settings().link_update = server.base() + "ver.php";
        settings().ultima_verificare_update = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
        settings().ultima_versiune_disp = "0";
    }

    // Runs a check and waits for its outcome (nothing when it did not start). The guard only
    // keeps a broken build from hanging; the check's own timeout is what ends a silent server.
    std::optional<UpdateOutcome> run(bool forced, const QByteArray& statistics = QByteArray(),
                                     int timeoutMs = 15000)
    {
        UpdateCheck check(clock, "5.0.1");
        check.setTimeout(timeoutMs);
        std::optional<UpdateOutcome> outcome;
        QEventLoop loop;
        QObject::connect(&check, &UpdateCheck::finished, &loop, [&](const UpdateOutcome& o) {
            outcome = o;
            loop.quit();
        });
        // When a check declines to start, this returns before the loop runs, so the caller sees no
        // outcome.
        if (!check.start(forced, statistics))
            return std::nullopt;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return outcome;
    }

    // What a fresh read of the settings store holds.
    static QString stored(const char* name) { return read_registry(QString::fromLatin1(name)); }

    QCoreApplication& app_ = application(); // before the server and the network objects
    pinvara::test::TestEnvironment env;
    FakeClock clock{QDateTime(QDate(2026, 5, 20), QTime(10, 0))};
    LocalHttpServer server;
};

} // namespace

TEST_F(UpdateCheckTest, ANewerVersionIsKeptAndReported)
{
    server.setAnswer("/ver.php", {200, kDocument51, {}, false});
    const auto outcome = run(false);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, UpdateOutcome::Newer);
    EXPECT_EQ(outcome->latest, "5.1.0");
    EXPECT_EQ(outcome->download, QUrl("https://pinvara.example/get"));
    EXPECT_EQ(stored("ultima_versiune_disp"), "5.1.0");
    EXPECT_EQ(parse_date_time(stored("ultima_verificare_update")).date(), QDate(2026, 5, 20));
    const QString log = env.logText();
    EXPECT_TRUE(log.contains("] Ultima versiune: 5.1.0"));
    EXPECT_TRUE(log.contains("] Versiunea curenta: 5.0.1"));
    // Without statistics the query is x=nostats, and the log carries the length of this whole
    // address.
    const QString address = server.base() + "ver.php?x=nostats";
    EXPECT_TRUE(log.contains("] Verificat daca exita versiune mai noua decat cea curenta (exista: 5.1.0). "
                             "Dimensiune URL: " +
                             QString::number(address.size())))
        << log.toStdString();
    EXPECT_EQ(server.targets, QStringList{"/ver.php?x=nostats"});
}

TEST_F(UpdateCheckTest, TheSameVersionWritesZero)
{
    server.setAnswer("/ver.php",
                     {200, "<APPLICATION><CURRENTVERSION>5.0.1</CURRENTVERSION></APPLICATION>", {}, false});
    // Starting from -1 shows that an answer with the same version overwrites the failure mark with
    // 0.
    settings().ultima_versiune_disp = "-1";
    const auto outcome = run(false);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, UpdateOutcome::Current);
    EXPECT_EQ(stored("ultima_versiune_disp"), "0");
    EXPECT_TRUE(env.logText().contains("(nu exista). Dimensiune URL: "));
}

struct FailureCase {
    const char* name;
    LocalHttpServer::Answer answer;
};

class UpdateCheckFailure : public UpdateCheckTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(UpdateCheckFailure, WritesMinusOneAndTriesAgainAtTheNextStart)
{
    server.setAnswer("/ver.php", GetParam().answer);
    // A silent server is given a short timeout here; the program waits 15 seconds.
    const auto outcome = run(false, QByteArray(), 500);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, UpdateOutcome::Failed);
    EXPECT_EQ(stored("ultima_versiune_disp"), "-1");
    // The last-check date stays 20 days back, so the next start checks again.
    EXPECT_EQ(parse_date_time(stored("ultima_verificare_update")).date(), QDate(2026, 4, 30));
    // Exactly one request reaches this server: the redirect points at port 1, and the failed check
    // sends nothing more within the run.
    EXPECT_EQ(server.targets.size(), 1);
}

// Each case fails in a different way: a 404 whose body would otherwise parse, an unclosed element,
// an entity declared in a DTD, a body of over 70 KB, a 302 redirect to another plain http address,
// and a server that reads but never answers.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateCheckFailure,
    testing::Values(
        FailureCase{"not_found",
                    {404, "<APPLICATION><CURRENTVERSION>9.0</CURRENTVERSION></APPLICATION>", {}, false}},
        FailureCase{"malformed", {200, "<APPLICATION><CURRENTVERSION>9.0</APPLICATION>", {}, false}},
        FailureCase{"entity_in_dtd",
                    {200,
                     "<!DOCTYPE APPLICATION [<!ENTITY v \"9.0\">]><APPLICATION><CURRENTVERSION>&v;"
                     "</CURRENTVERSION></APPLICATION>",
                     {},
                     false}},
        FailureCase{"oversized",
                    {200,
                     "<APPLICATION><CURRENTVERSION>9.0</CURRENTVERSION><PAD>" + QByteArray(70 * 1024, 'x') +
                         "</PAD></APPLICATION>",
                     {},
                     false}},
        FailureCase{"redirect_to_plain_http", {302, "", "Location: http://127.0.0.1:1/ver.php\r\n", false}},
        FailureCase{"never_answers", {200, "", {}, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, SevenDaysMustPassUnlessForced)
{
    server.setAnswer("/ver.php", {200, kDocument51, {}, false});
    // The fake clock is six calendar days after this, about five and a half days of elapsed time,
    // and the log reports 6, so the gap counts whole days; the unforced check declines and sends
    // no request.
    settings().ultima_verificare_update = QDateTime(QDate(2026, 5, 14), QTime(23, 0));
    EXPECT_FALSE(run(false));
    EXPECT_TRUE(env.logText().contains(
        "] N-am facut verificare de update pt ca n-au trecut decat 6 zile de la ultima"));
    EXPECT_TRUE(server.targets.isEmpty());

    // A forced check ignores the gap, marks its outcome as forced and sends a request.
    const auto forced = run(true);
    ASSERT_TRUE(forced);
    EXPECT_TRUE(forced->forced);
    EXPECT_EQ(forced->kind, UpdateOutcome::Newer);
    EXPECT_TRUE(env.logText().contains("] Verificare fortata update-uri"));
    EXPECT_EQ(server.targets.size(), 1);

    // One day earlier makes seven days, so the unforced check now starts and sends the second
    // request.
    settings().ultima_verificare_update = QDateTime(QDate(2026, 5, 13), QTime(0, 0));
    EXPECT_TRUE(run(false));
    EXPECT_EQ(server.targets.size(), 2);
}

TEST_F(UpdateCheckTest, OnlyWebAddressesAreLoaded)
{
    // The file address is refused even on a forced check, and the stored version becomes -1.
    settings().link_update = "file:///etc/hostname";
    const auto outcome = run(true);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, UpdateOutcome::Failed);
    EXPECT_EQ(stored("ultima_versiune_disp"), "-1");
}

TEST_F(UpdateCheckTest, TheQueryCarriesTheStatisticsTextMadeUrlSafe)
{
    ASSERT_TRUE(load_language("english.xml", nullptr));
    server.setAnswer("/ver.php", {200, kDocument51, {}, false});
    const QString text = statistics_text(env.db());
    const QStringList fields = text.split('~');
    // The statistics text is 17 fields joined by '~'; the last two are the language code and the
    // installation id, which must parse as a UUID.
    ASSERT_EQ(fields.size(), 17) << text.toStdString();
    EXPECT_EQ(fields[15], "en");
    EXPECT_FALSE(QUuid::fromString(fields[16]).isNull());
    EXPECT_EQ(fields[16], installation_id()); // made once, then kept
    // Four characters are appended, a space, a non-ASCII letter, an ampersand and a plain letter,
    // which is why the logged first size is text.size() + 4.
    const QByteArray safe = url_safe_text(text + " ä&x");
    EXPECT_TRUE(env.logText().contains("] Convertit text > URL safe (hex). Dimensiune initiala " +
                                       QString::number(text.size() + 4) + ", dimensiune finala " +
                                       QString::number(safe.size())));
    ASSERT_TRUE(run(true, safe));
    ASSERT_EQ(server.targets.size(), 1);
    EXPECT_EQ(server.targets[0], "/ver.php?x=" + QString::fromLatin1(safe));
    // The space, the UTF-8 bytes of the letter and the ampersand arrive percent-encoded; the plain
    // letter stays as it is.
    EXPECT_TRUE(server.targets[0].endsWith("%20%C3%A4%26x"));
}

TEST_F(UpdateCheckTest, ACheckEndedByItsOwnerReportsNothing)
{
    // The server never answers, so the check is still waiting when the block ends and destroys it.
    server.setAnswer("/ver.php", {200, "", {}, true});
    bool reported = false;
    {
        UpdateCheck check(clock, "5.0.1");
        QObject::connect(&check, &UpdateCheck::finished, [&reported] { reported = true; });
        ASSERT_TRUE(check.start(true));
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Destroying a pending check emits no finished signal.
    EXPECT_FALSE(reported);
}
