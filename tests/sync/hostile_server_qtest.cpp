#include "records/contact.h"
#include "records/event.h"
#include "records/sync_account.h"
#include "support/test_environment.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/scripted_server.h"
#include "sync/sync_run.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace pinvara;
using namespace pinvara::test;

namespace {

const QByteArray kOneResponse =
    R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:"><d:response><d:href>/cal/</d:href>
<d:propstat><d:prop><d:displayname>ok</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
</d:response></d:multistatus>)";

QByteArray deeply_nested(int depth)
{
    QByteArray body = "<d:multistatus xmlns:d=\"DAV:\">";
    for (int i = 0; i < depth; ++i)
        body += "<d:x>";
    for (int i = 0; i < depth; ++i)
        body += "</d:x>";
    return body + "</d:multistatus>";
}

DavClientOptions quick_options()
{
    DavClientOptions options;
    options.user = QStringLiteral("tester");
    options.password = QStringLiteral("very-secret-word");
    options.idleTimeoutMs = 5000;
    return options;
}

// Every message Qt or we print while the tests run, to show the password is never among them.
QStringList g_messages;
void keep_message(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages << text;
}

} // namespace

class HostileServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInstallMessageHandler(keep_message); }
    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        for (const QString& message : std::as_const(g_messages))
            QVERIFY2(!message.contains(QStringLiteral("very-secret-word")), qPrintable(message));
    }

    void wrongAnswersHaveTheirKinds_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kind");
        QTest::newRow("200 with an HTML page")
            << answer(200, "OK", "<html><body>Log in</body></html>", {}, "text/html") << 200
            << "server-nonsense";
        QTest::newRow("500") << answer(500, "Internal Server Error", "oops", {}, "text/plain") << 500
                             << "server-error";
        QTest::newRow("404") << answer(404, "Not Found", "") << 404 << "not-found";
        QTest::newRow("403") << answer(403, "Forbidden", "") << 403 << "forbidden";
        QTest::newRow("418") << answer(418, "I'm a teapot", "") << 418 << "unexpected-status";
        QTest::newRow("207 with HTML")
            << answer(207, "Multi-Status", "<html><body>hi</body></html>") << 207 << "server-nonsense";
        QTest::newRow("207 with entities")
            << answer(207, "Multi-Status",
                      "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;\">]>"
                      "<d:multistatus "
                      "xmlns:d=\"DAV:\"><d:response><d:href>&b;</d:href></d:response></d:multistatus>")
            << 207 << "server-nonsense";
        QTest::newRow("207 nested 5000 deep")
            << answer(207, "Multi-Status", deeply_nested(5000)) << 207 << "server-nonsense";
        QTest::newRow("207 cut short")
            << answer(207, "Multi-Status", kOneResponse.left(60)) << 207 << "server-nonsense";
        QTest::newRow("redirect without Location") << answer(302, "Found", "") << 302 << "server-nonsense";
    }
    void wrongAnswersHaveTheirKinds()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, kind);
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([&](const Request&, QTcpSocket* socket) { socket->write(reply); });
        DavClient client(quick_options());
        const DavMultistatusResponse got =
            client.propfind(server.url("/cal/"), 1, propfind_body({"DAV: displayname"}));
        QCOMPARE(QString::fromLatin1(dav_error_kind_name(got.response.error.kind)), kind);
        QCOMPARE(got.response.status, status);
        QVERIFY(!got.response.error.detail.isEmpty());
        QVERIFY(got.multistatus.responses.isEmpty());
    }

    void redirectsStayOnTheSameServer_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("requests");
        QTest::newRow("same server, other path") << "/moved/"
                                                 << "none" << 2;
        QTest::newRow("same server, absolute") << "http://127.0.0.1:PORT/moved/"
                                               << "none" << 2;
        QTest::newRow("another host") << "http://127.0.0.2:PORT/moved/"
                                      << "redirect-refused" << 1;
        QTest::newRow("another port") << "http://127.0.0.1:1/moved/"
                                      << "redirect-refused" << 1;
        QTest::newRow("another scheme") << "https://127.0.0.1:PORT/moved/"
                                        << "redirect-refused" << 1;
        QTest::newRow("endless") << "/loop/"
                                 << "redirect-refused" << 6; // the first request and five redirects
    }
    void redirectsStayOnTheSameServer()
    {
        QFETCH(QString, location);
        QFETCH(QString, kind);
        QFETCH(int, requests);
        ScriptedServer server;
        QVERIFY(server.listen());
        location.replace("PORT", QString::number(server.port()));
        server.setScript([&](const Request& request, QTcpSocket* socket) {
            if (request.target == "/moved/")
                socket->write(answer(207, "Multi-Status", kOneResponse));
            else
                socket->write(
                    answer(301, "Moved Permanently", "", "Location: " + location.toUtf8() + "\r\n"));
        });
        DavClient client(quick_options());
        const DavMultistatusResponse got =
            client.propfind(server.url("/start/"), 0, propfind_body({"DAV: displayname"}));
        QCOMPARE(QString::fromLatin1(dav_error_kind_name(got.response.error.kind)), kind);
        QCOMPARE(server.requests().size(), requests);
        if (kind == "none") {
            // The method and the body go along, and hrefs resolve against where the answer came from.
            QCOMPARE(server.requests().last().method, QByteArray("PROPFIND"));
            QCOMPARE(server.requests().last().body, server.requests().first().body);
            QCOMPARE(got.response.url.path(), QStringLiteral("/moved/"));
            QCOMPARE(got.multistatus.responses.size(), 1);
        }
    }

    void hugeAnswerIsCutAtTheCap_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length unknown") << false;
        QTest::newRow("length announced") << true;
    }
    void hugeAnswerIsCutAtTheCap()
    {
        QFETCH(bool, announced);
        static constexpr qint64 total = 100LL * 1024 * 1024;
        static constexpr qint64 chunk = 64 * 1024;
        ScriptedServer server;
        QVERIFY(server.listen());
        qint64 queued = 0;
        server.setScript([&](const Request&, QTcpSocket* socket) {
            socket->write(announced
                              ? "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(total) + "\r\n\r\n"
                              : QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"));
            const QByteArray block(chunk, 'x');
            // Writes on as the client takes it, never more than a little ahead of what it read.
            auto more = [&queued, socket, block] {
                while (queued < total && socket->bytesToWrite() < 4 * chunk &&
                       socket->state() == QAbstractSocket::ConnectedState) {
                    socket->write(block);
                    queued += chunk;
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
        DavClientOptions options = quick_options();
        options.maxResponseBytes = 1024 * 1024;
        DavClient client(options);
        const DavResponse got = client.get(server.url("/big.ics"));
        QCOMPARE(dav_error_kind_name(got.error.kind), "too-large");
        QVERIFY(got.body.isEmpty());
        QVERIFY2(got.bytesReceived <= options.maxResponseBytes,
                 qPrintable(QString::number(got.bytesReceived)));
        // The server stopped far short of the whole: nothing kept reading after the cap.
        QVERIFY2(queued < total / 4, qPrintable(QString::number(queued)));
    }

    void writesSendTheirPreconditionsAndReadTheEtag()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([](const Request& request, QTcpSocket* socket) {
            if (request.target == "/cal/no-etag.ics")
                socket->write(answer(204, "No Content", ""));
            else if (request.headers.contains("if-none-match"))
                socket->write(answer(201, "Created", "", "ETag: \"a\"\r\n"));
            else
                // An ETag that never matches: every conditional replacement is refused.
                socket->write(answer(412, "Precondition Failed", "", "ETag: \"z\"\r\n"));
        });
        DavClient client(quick_options());
        const DavResponse created =
            client.putNew(server.url("/cal/a.ics"), "BEGIN:VCALENDAR", "text/calendar");
        QVERIFY2(created.ok(), qPrintable(created.error.detail));
        QCOMPARE(created.etag, QStringLiteral("\"a\""));
        QCOMPARE(server.requests().last().headers.value("if-none-match"), QByteArray("*"));
        QVERIFY(!server.requests().last().headers.contains("if-match"));

        const DavResponse replaced =
            client.putReplacing(server.url("/cal/a.ics"), "X", "text/calendar", created.etag);
        QCOMPARE(replaced.error.kind, DavErrorKind::PreconditionFailed);
        QCOMPARE(server.requests().last().headers.value("if-match"), QByteArray("\"a\""));
        const DavResponse removed = client.remove(server.url("/cal/a.ics"), created.etag);
        QCOMPARE(removed.error.kind, DavErrorKind::PreconditionFailed);
        QCOMPARE(server.requests().last().method, QByteArray("DELETE"));
        QCOMPARE(server.requests().last().headers.value("if-match"), QByteArray("\"a\""));

        const qsizetype before = server.requests().size();
        QCOMPARE(client.putReplacing(server.url("/cal/a.ics"), "X", "text/calendar", QString()).error.kind,
                 DavErrorKind::PreconditionFailed);
        QCOMPARE(server.requests().size(), before); // nothing sent without an ETag

        const DavResponse quiet = client.putNew(server.url("/cal/no-etag.ics"), "X", "text/calendar");
        QVERIFY(quiet.ok());
        QVERIFY(quiet.etag.isEmpty());
    }

    void refusedSyncTokenAsksForAFullResync_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("kind");
        const QByteArray condition =
            R"(<?xml version="1.0"?><D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>)";
        QTest::newRow("403 valid-sync-token") << answer(403, "Forbidden", condition) << "old"
                                              << "sync-token-refused";
        QTest::newRow("409 valid-sync-token") << answer(409, "Conflict", condition) << "old"
                                              << "sync-token-refused";
        QTest::newRow("400 on a token") << answer(400, "Bad Request", "") << "old"
                                        << "sync-token-refused";
        QTest::newRow("403 on a token, HTML") << answer(403, "Forbidden", "<html/>", {}, "text/html") << "old"
                                              << "sync-token-refused";
        QTest::newRow("403 without a token") << answer(403, "Forbidden", "<html/>", {}, "text/html") << ""
                                             << "forbidden";
        QTest::newRow("404 on a token: the collection is gone") << answer(404, "Not Found", "") << "old"
                                                                << "not-found";
        QTest::newRow("207 without a new token")
            << answer(207, "Multi-Status", "<multistatus xmlns=\"DAV:\"/>") << "old"
            << "server-nonsense";
    }
    void refusedSyncTokenAsksForAFullResync()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, token);
        QFETCH(QString, kind);
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([&](const Request&, QTcpSocket* socket) { socket->write(reply); });
        DavClient client(quick_options());
        const DavSyncChanges changes = dav_sync_collection(client, server.url("/book/"), token);
        QCOMPARE(QString::fromLatin1(dav_error_kind_name(changes.response.error.kind)), kind);
        QVERIFY(server.requests().first().body.contains(token.toUtf8()));
        QCOMPARE(server.requests().first().method, QByteArray("REPORT"));
        QCOMPARE(server.requests().first().headers.value("depth"), QByteArray("0"));
    }

    // A server that sends part of the changes marks the collection itself 507 and gives a token to
    // go on from.
    void truncatedSyncAnswerAsksForMore()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        const QByteArray body = R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:">
<d:response><d:href>/book/a.vcf</d:href><d:propstat><d:prop><d:getetag>"1"</d:getetag></d:prop>
<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
<d:response><d:href>/book/b%20c.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
<d:response><d:href>/book</d:href><d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>
<d:sync-token>t-2</d:sync-token></d:multistatus>)";
        server.setScript(
            [&](const Request&, QTcpSocket* socket) { socket->write(answer(207, "Multi-Status", body)); });
        DavClient client(quick_options());
        const DavSyncChanges changes = dav_sync_collection(client, server.url("/book/"), "t-1");
        QVERIFY2(changes.ok(), qPrintable(changes.response.error.detail));
        QVERIFY(changes.truncated);
        QCOMPARE(changes.newToken, QStringLiteral("t-2"));
        QCOMPARE(changes.changed.size(), 1);
        QCOMPARE(changes.changed[0].etag, QStringLiteral("\"1\""));
        QCOMPARE(changes.deleted.size(), 1);
        QCOMPARE(changes.deleted[0].path(), QStringLiteral("/book/b c.vcf"));
    }

    void silentServerTimesOut_data()
    {
        QTest::addColumn<QByteArray>("start"); // what arrives before the silence
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("headers, then no body")
            << QByteArray("HTTP/1.1 207 Multi-Status\r\nContent-Length: 5000\r\n\r\n<d:m");
    }
    void silentServerTimesOut()
    {
        QFETCH(QByteArray, start);
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([&](const Request&, QTcpSocket* socket) { socket->write(start); });
        DavClientOptions options = quick_options();
        options.idleTimeoutMs = 300;
        DavClient client(options);
        QElapsedTimer clock;
        clock.start();
        const DavResponse got =
            client.propfind(server.url("/cal/"), 0, propfind_body({"DAV: getetag"})).response;
        QCOMPARE(dav_error_kind_name(got.error.kind), "timeout");
        QVERIFY(clock.elapsed() < 4000);
    }

    // A byte every 100 ms keeps the idle timer quiet; the limit on the whole exchange still ends it.
    void tricklingServerTimesOut()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        QTimer drip;
        QList<QTcpSocket*> sockets;
        server.setScript([&](const Request&, QTcpSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            sockets << socket;
        });
        connect(&drip, &QTimer::timeout, [&] {
            for (QTcpSocket* socket : std::as_const(sockets))
                socket->write("x");
        });
        drip.start(100);
        DavClientOptions options = quick_options();
        options.idleTimeoutMs = 500;
        options.requestTimeoutMs = 1500;
        DavClient client(options);
        QElapsedTimer clock;
        clock.start();
        const DavResponse got = client.get(server.url("/slow.ics"));
        QCOMPARE(dav_error_kind_name(got.error.kind), "timeout");
        QVERIFY2(got.error.detail.contains("longer than 1500"), qPrintable(got.error.detail));
        QVERIFY(got.bytesReceived > 3); // the idle timer alone would not have ended it
        QVERIFY(clock.elapsed() >= 1400);
    }

    void plainHttpIsRefusedAndCredentialsWithheldAwayFromThisMachine()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([](const Request&, QTcpSocket* socket) {
            socket->write(answer(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"dav\"\r\n"));
        });
        {
            DavClient client(quick_options());
            const DavResponse refused = client.get(QUrl("http://dav.example.org/cal/"));
            QCOMPARE(dav_error_kind_name(refused.error.kind), "insecure-refused");
            QCOMPARE(server.requests().size(), 0);
        }
        // The test server stands in for the remote host as a proxy, so nothing leaves this machine.
        struct ProxyScope {
            explicit ProxyScope(quint16 port)
            {
                QNetworkProxy::setApplicationProxy(
                    QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port));
            }
            ~ProxyScope() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
        };
        auto proxy = std::make_unique<ProxyScope>(server.port());
        DavClientOptions options = quick_options();
        options.allowPlainHttp = true;
        DavResponse withheld;
        {
            DavClient client(options);
            withheld = client.get(QUrl("http://user:very-secret-word@dav.example.org/cal/"));
        }
        proxy.reset();
        QCOMPARE(dav_error_kind_name(withheld.error.kind), "auth-refused");
        QVERIFY(withheld.error.detail.contains("plain HTTP"));
        QVERIFY(!withheld.url.toString().contains("very-secret-word"));
        QVERIFY(!server.requests().isEmpty());
        QVERIFY(server.requests().first().target.startsWith("http://dav.example.org/"));
        for (const Request& request : server.requests())
            QVERIFY(!request.headers.contains("authorization"));

        // This machine's own server does get them: the check above can fail.
        DavClient local(quick_options());
        const qsizetype before = server.requests().size();
        QCOMPARE(dav_error_kind_name(local.get(server.url("/cal/")).error.kind), "auth-refused");
        QVERIFY(server.requests().size() > before);
        QVERIFY(server.requests().last().headers.value("authorization").startsWith("Basic "));
    }

    void digestChallengeIsAnsweredWithoutThePassword()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([](const Request& request, QTcpSocket* socket) {
            if (request.headers.value("authorization").startsWith("Digest "))
                socket->write(answer(207, "Multi-Status", kOneResponse));
            else
                socket->write(answer(401, "Unauthorized", "",
                                     "WWW-Authenticate: Digest realm=\"dav\", nonce=\"4f2a\", qop=\"auth\", "
                                     "algorithm=MD5\r\n"));
        });
        DavClient client(quick_options());
        const DavMultistatusResponse got =
            client.propfind(server.url("/cal/"), 0, propfind_body({"DAV: displayname"}));
        QVERIFY2(got.ok(), qPrintable(got.response.error.detail));
        const QByteArray authorization = server.requests().last().headers.value("authorization");
        QVERIFY(authorization.contains("username=\"tester\""));
        QVERIFY(authorization.contains("response="));
        QVERIFY(!authorization.contains("very-secret-word"));
    }

    void untrustedCertificateIsReportedUnlessItsFingerprintIsTrusted()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt has no TLS backend here");
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                                  dir.filePath("cert.pem")});
        QVERIFY(openssl.waitForFinished(30'000));
        QCOMPARE(openssl.exitCode(), 0);
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir.filePath("cert.pem"));
        QCOMPARE(certs.size(), 1);
        QFile keyFile(dir.filePath("key.pem"));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        const QSslKey key(&keyFile, QSsl::Rsa);
        QVERIFY(!key.isNull());

        auto* tls = new QSslServer;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certs.first());
        config.setPrivateKey(key);
        tls->setSslConfiguration(config);
        ScriptedServer server(tls);
        QVERIFY(server.listen());
        server.setScript([](const Request&, QTcpSocket* socket) {
            socket->write(answer(207, "Multi-Status", kOneResponse));
        });
        const QByteArray fingerprint = certs.first().digest(QCryptographicHash::Sha256).toHex(':');

        DavClient strict(quick_options());
        const DavResponse refused =
            strict.propfind(server.url("/cal/", "https"), 0, propfind_body({"DAV: displayname"})).response;
        QCOMPARE(dav_error_kind_name(refused.error.kind), "tls");
        QVERIFY2(refused.error.detail.contains(QString::fromLatin1(fingerprint)),
                 qPrintable(refused.error.detail));
        QVERIFY(refused.error.detail.contains("127.0.0.1"));
        QVERIFY(server.requests().isEmpty());

        DavClientOptions options = quick_options();
        options.trustedCertificateSha256 = QByteArray(64, 'a');
        DavClient other(options);
        QCOMPARE(dav_error_kind_name(
                     other.propfind(server.url("/cal/", "https"), 0, propfind_body({"DAV: displayname"}))
                         .response.error.kind),
                 "tls");

        options.trustedCertificateSha256 = fingerprint.toUpper();
        DavClient trusting(options);
        const DavMultistatusResponse accepted =
            trusting.propfind(server.url("/cal/", "https"), 0, propfind_body({"DAV: displayname"}));
        QVERIFY2(accepted.ok(), qPrintable(accepted.response.error.detail));
        QCOMPARE(accepted.multistatus.responses.size(), 1);
    }

    // Items the server holds that are no vCard or iCalendar object are reported and skipped; the
    // rest syncs, and the skipped ones are not read again until they change.
    void malformedItemsAreSkippedAndTheRestSyncs_data()
    {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("address book")
            << true
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-%1\r\nFN:Good %1\r\nN:Good;;;;\r\nEND:VCARD\r\n")
            << QByteArray("BEGIN:VCARD\r\nthis is no card at all\r\n");
        QTest::newRow("calendar")
            << false
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:u-%1\r\n"
                          "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:Good %1\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n")
            << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:not a date\r\nEND:VCALENDAR\r\n");
    }
    void malformedItemsAreSkippedAndTheRestSyncs()
    {
        QFETCH(bool, contacts);
        QFETCH(QByteArray, good);
        QFETCH(QByteArray, bad);
        test::TestEnvironment env;
        ScriptedServer server;
        QVERIFY(server.listen());
        const QByteArray data = contacts ? "r:address-data" : "c:calendar-data";
        const auto item = [&](const char* name, const QByteArray& text) {
            QByteArray escaped = text;
            escaped.replace('&', "&amp;").replace('<', "&lt;");
            return "<d:response><d:href>/col/" + QByteArray(name) +
                   "</d:href><d:propstat><d:prop><d:getetag>\"" + name + "\"</d:getetag>" +
                   (text.isEmpty() ? QByteArray() : "<" + data + ">" + escaped + "</" + data + ">") +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const QByteArray head =
            R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" )"
            R"(xmlns:r="urn:ietf:params:xml:ns:carddav" xmlns:c="urn:ietf:params:xml:ns:caldav">)";
        server.setScript([&](const Request& request, QTcpSocket* socket) {
            QByteArray body;
            if (request.body.contains("sync-collection")) {
                body = request.body.contains("<d:sync-token>t-1") || request.body.contains(">t-1<")
                           ? head + "<d:sync-token>t-1</d:sync-token></d:multistatus>"
                           : head + item("a", {}) + item("b", {}) + item("c", {}) +
                                 "<d:sync-token>t-1</d:sync-token></d:multistatus>";
            } else {
                body = head + item("a", QByteArray(good).replace("%1", "A")) + item("b", bad) +
                       item("c", QByteArray(good).replace("%1", "C")) + "</d:multistatus>";
            }
            socket->write(answer(207, "Multi-Status", body));
        });
        SyncAccountRecord account;
        account.name = QStringLiteral("scripted");
        account.url = server.url("/").toString();
        SyncMapping mapping;
        (contacts ? mapping.contacts : mapping.events) = server.url("/col/");
        save_sync_account(env.db(), account, mapping);
        DavClient client(quick_options());
        const SyncSummary summary = run_sync(env.db(), client, *read_sync_account(env.db(), account.name));
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        QCOMPARE(summary.toHere.added, 2);
        QCOMPARE(summary.skipped.size(), 1);
        QVERIFY2(summary.skipped.first().startsWith(QStringLiteral("b: ")),
                 qPrintable(summary.skipped.first()));
        QCOMPARE(contacts ? count_contacts(env.db()) : count_events(env.db()), 2);

        const qsizetype asked = server.requests().size();
        const SyncSummary again = run_sync(env.db(), client, *read_sync_account(env.db(), account.name));
        QVERIFY(again.ok());
        QVERIFY(again.skipped.isEmpty());
        QCOMPARE(server.requests().size(), asked + 1); // only the listing of changes
        for (const Request& request : server.requests())
            QVERIFY2(request.method != "PUT",
                     request.target.constData()); // the bad item is never overwritten
    }

    void cancelFromAnotherThreadEndsAWaitingRequest()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([](const Request&, QTcpSocket*) {}); // never answers
        DavClient client(quick_options());
        std::thread canceller([&client] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            client.cancel();
        });
        QElapsedTimer clock;
        clock.start();
        const DavResponse got = client.get(server.url("/cal/"));
        canceller.join();
        QCOMPARE(dav_error_kind_name(got.error.kind), "cancelled");
        QVERIFY(clock.elapsed() < 3000);
    }
};

QTEST_GUILESS_MAIN(HostileServerTest)
#include "hostile_server_qtest.moc"
