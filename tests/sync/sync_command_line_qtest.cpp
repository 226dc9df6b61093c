// The sync commands of the real terminal tool against a real server on this machine: set-up, its
// failures and a sync that carries a new contact to the server.
#include "process/private_home.h"
#include "records/contact.h"
#include "records/sync_account.h"
#include "store/database.h"
#include "support/radicale_server.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pinvara;
using pinvara::test::RadicaleServer;

namespace {

// What one run of the tool leaves behind: its output streams decoded as UTF-8, and an exit code
// that stays -1 unless the tool ended normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Each test starts from a new private home holding a copy of the database template and runs the
// tool as a child process against one Radicale server that all tests share. The tests then reopen
// the database or ask the server directly to check what the tool did.
class SyncCommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
#ifndef PINVARA_TOOL_BINARY
        // Skipping here skips every test in the case, because without the binary tool() returns a
        // Run whose exit code is always -1.
        QSKIP("built without the terminal tool");
#endif
        QString why;
        // The server is started once for the whole case and stopped only in cleanupTestCase, so
        // whatever one test creates on it is still there for the next.
        QVERIFY2(server_.start(&why), qPrintable(why));
    }

    void init()
    {
        // A new temporary folder per test gives each test its own user folder and database; the
        // previous folder is deleted when the unique_ptr replaces it.
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY(QDir().mkpath(userDir()));
        // The database template under the key a first run's settings give it.
        QVERIFY(
            QFile::copy(QDir(qEnvironmentVariable("PINVARA_PROGRAM_DIR")).filePath("main.dat"), database()));
        // Makes the copy readable and writable by its owner, whatever permissions the template
        // had, so the tool can write to it.
        QFile::setPermissions(database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void setupPrintsTheMappingAndCreatesTheCollections()
    {
        // Set-up prints one line per kind, with kind, collection URL and display name separated by
        // tabs, sorted by kind.
        const Run run = setup("home", "echo " + RadicaleServer::password());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QStringList kinds;
        QHash<QString, QStringList> byKind;
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            QCOMPARE(fields.size(), 3);
            kinds << fields[0];
            byKind.insert(fields[0], fields);
            // The collection must be on the test server: the server URL without its path (scheme,
            // host and port) is the prefix of every printed URL.
            QVERIFY2(fields[1].startsWith(server_.url().toString(QUrl::RemovePath)), qPrintable(line));
            QCOMPARE(fields[2], QStringLiteral("Pinvara"));
        }
        QCOMPARE(kinds, (QStringList{"contacts", "events", "holidays", "tasks"}));
        // Holidays go into the same calendar as events, while tasks get one of their own.
        QCOMPARE(byKind["holidays"][1], byKind["events"][1]);
        QVERIFY(byKind["events"][1] != byKind["tasks"][1]);

        // The server has them, of the kinds printed.
        DavClient client(serverOptions());
        // The check uses discovery with a client of its own, not the tool, so it sees what the
        // server really holds.
        const DavAccount account = dav_discover(client, server_.url().toString());
        QVERIFY2(account.ok(), qPrintable(account.error.detail));
        QHash<QString, DavCollection> onServer;
        for (const DavCollection& collection : account.collections)
            onServer.insert(collection.url.toString(), collection);
        QVERIFY(onServer.contains(byKind["contacts"][1]));
        QCOMPARE(onServer[byKind["contacts"][1]].kind, DavCollectionKind::AddressBook);
        QVERIFY(onServer[byKind["events"][1]].holds("VEVENT"));
        QVERIFY(onServer[byKind["tasks"][1]].holds("VTODO"));

        // The account is kept, with its password command and not its password.
        auto db = Database::open(database(), "jzk");
        const std::optional<SyncAccountRecord> saved = read_sync_account(*db, "home");
        QVERIFY(saved.has_value());
        QCOMPARE(saved->user, RadicaleServer::user());
        QCOMPARE(saved->passwordCommand, "echo " + RadicaleServer::password());
        // Four lines were printed but only three collections are saved, because holidays and
        // events share one.
        QCOMPARE(saved->collections.size(), 3);
    }

    void failuresExitOneNamingTheReason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        // The test function replaces SERVER with the test server's URL; rows that name another URL
        // keep it.
        QTest::newRow("a wrong password") << QStringList{"--sync-setup",
                                                         "home",
                                                         "--url",
                                                         "SERVER",
                                                         "--user",
                                                         RadicaleServer::user(),
                                                         "--password-command",
                                                         "echo not-the-password"}
                                          << "The server refused the user name or the password";
        QTest::newRow("a password command that fails")
            << QStringList{"--sync-setup",
                           "home",
                           "--url",
                           "SERVER",
                           "--user",
                           RadicaleServer::user(),
                           "--password-command",
                           "pinvara-no-such-program"}
            << "The password command cannot be started: pinvara-no-such-program";
        // The test's session bus points nowhere: no secret store can answer there.
        QTest::newRow("no password command and no secret store")
            << QStringList{"--sync-setup", "home", "--url", "SERVER", "--user", RadicaleServer::user()}
            << "No secret store answers on this desktop: give --password-command.";
        // Nothing listens on port 1 of the loopback address, so the tool cannot reach any server
        // there.
        QTest::newRow("no server there")
            << QStringList{"--sync-setup",       "home",  "--url", "http://127.0.0.1:1/", "--user", "u",
                           "--password-command", "echo x"}
            << "The server cannot be reached";
        // These two rows run --sync against the new database of this test, which holds no account.
        QTest::newRow("a missing account")
            << QStringList{"--sync", "--account", "nosuch"} << "There is no sync account named nosuch.";
        QTest::newRow("no account at all") << QStringList{"--sync"} << "No sync account is set up";
    }
    void failuresExitOneNamingTheReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        arguments.replaceInStrings("SERVER", server_.url().toString());
        const Run run = tool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        // The wrong password from the first row must never be echoed in any error message.
        QVERIFY2(!run.err.contains("not-the-password"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Nothing is kept of an account that could not be set up.
        auto db = Database::open(database(), "jzk");
        // The database is checked after every row: a failed set-up leaves no account, and a failed
        // sync does not create one.
        QVERIFY(read_sync_accounts(*db).isEmpty());
    }

    void syncCarriesANewContactToTheServer()
    {
        const Run set = setup("phone", "echo " + RadicaleServer::password());
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        // The address book's URL comes from the saved account: it is the collection for which
        // isAddressBook is true.
        QUrl addressBook;
        {
            // The database is opened inside the block so that it is closed again before the tool
            // opens it.
            auto db = Database::open(database(), "jzk");
            const std::optional<SyncAccountRecord> account = read_sync_account(*db, "phone");
            QVERIFY(account.has_value());
            for (const SyncCollectionRecord& collection : account->collections) {
                if (collection.isAddressBook())
                    addressBook = collection.url;
            }
            Contact contact;
            contact.nume = QStringLiteral("Ilinca Vârtosu");
            contact.mail = QStringLiteral("ilinca@example.org");
            QVERIFY(insert_contact(*db, contact) > 0);
        }
        QVERIFY(addressBook.isValid());

        const Run run = tool({"--sync", "--account", "phone"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains("to server: 1 added, 0 changed, 0 deleted"), qPrintable(run.out));
        QVERIFY2(run.out.contains("from server: 0 added, 0 changed, 0 deleted"), qPrintable(run.out));
        QVERIFY2(run.out.contains("conflicts: 0"), qPrintable(run.out));

        DavClient client(serverOptions());
        // Listing the etags shows what the server now holds; a single member means the new contact
        // was uploaded once and nothing else is there.
        const DavListing listing = dav_list_etags(client, addressBook);
        QVERIFY2(listing.ok(), qPrintable(listing.response.error.detail));
        QCOMPARE(listing.members.size(), 1);
        const DavMultiget cards =
            dav_multiget(client, addressBook, DavDataKind::AddressBook, {listing.members[0].href});
        QVERIFY(cards.ok());
        QCOMPARE(cards.objects.size(), 1);
        QVERIFY2(QString::fromUtf8(cards.objects[0].data).contains("Ilinca Vârtosu"),
                 cards.objects[0].data.constData());

        // A second run has nothing left to carry.
        const Run again = tool({"--sync", "--user-dir", userDir()});
        QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
        QVERIFY2(again.out.contains("account: phone"), qPrintable(again.out));
        QVERIFY2(again.out.contains("to server: 0 added, 0 changed, 0 deleted"), qPrintable(again.out));
    }

    // A certificate no authority vouches for stops the set-up, naming its fingerprint; given that
    // fingerprint, the set-up gets past it (to a server that speaks no WebDAV, here).
    void anUntrustedCertificateIsNamedAndCanBeTrusted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cert = dir.filePath("cert.pem");
        const QString key = dir.filePath("key.pem");
        QProcess make;
        // A self-signed P-256 certificate, valid for two days, whose key has no passphrase,
        // written into the temporary folder.
        make.start("openssl",
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "2", "-subj", "/CN=pinvara-test", "-keyout", key, "-out", cert});
        QVERIFY2(make.waitForFinished(30000) && make.exitCode() == 0,
                 make.readAllStandardError().constData());
        QFile certFile(cert);
        QVERIFY(certFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        QVERIFY(!certificate.isNull());
        // The SHA-256 digest as hex pairs joined by colons and upper-cased, e.g. "AB:CD:…", which
        // is the form the test then looks for in the tool's error output.
        const QString fingerprint =
            QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':')).toUpper();

        // An HTTPS server that answers every WebDAV method "501 not implemented", on a free port it
        // prints.
        QProcess tls;
        // BaseHTTPRequestHandler defines no handler for any method, so every request gets a 501.
        tls.start("/usr/bin/python3",
                  {"-c",
                   "import http.server, ssl, sys\n"
                   "server = http.server.HTTPServer(('127.0.0.1', 0), http.server.BaseHTTPRequestHandler)\n"
                   "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                   "context.load_cert_chain(sys.argv[1], sys.argv[2])\n"
                   "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
                   "print(server.server_address[1], flush=True)\n"
                   "server.serve_forever()\n",
                   cert, key});
        QVERIFY(tls.waitForStarted(10000));
        // The guard kills the server on every way out of the test, including a failed check that
        // returns early.
        const auto stop = qScopeGuard([&tls] {
            tls.kill();
            tls.waitForFinished(5000);
        });
        // The macro processes events while it polls for up to ten seconds, which lets QProcess
        // read the line with the port.
        QTRY_VERIFY_WITH_TIMEOUT(tls.canReadLine(), 10000);
        // toUShort gives 0 for a line that is not a number, and the next check rejects that.
        const quint16 port = tls.readLine().trimmed().toUShort();
        QVERIFY(port > 0);

        const QString url = "https://127.0.0.1:" + QString::number(port) + "/";
        const QStringList setup{"--sync-setup",       "tls",   "--url", url, "--user", "u",
                                "--password-command", "echo x"};
        const Run refused = tool(setup);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("The server's certificate is not trusted"), qPrintable(refused.err));
        // Both sides are upper-cased, so the tool may print the fingerprint in either case.
        QVERIFY2(refused.err.toUpper().contains(fingerprint),
                 qPrintable(refused.err + " lacks " + fingerprint));

        // The fingerprint is passed in lower case, so the tool must match it without regard to
        // case.
        const Run trusted = tool(setup + QStringList{"--trust-certificate", fingerprint.toLower()});
        QCOMPARE(trusted.exitCode, 1);
        QVERIFY2(trusted.err.contains("answered 501"), qPrintable(trusted.err));
        // Once the certificate is trusted, the failure comes from the server's 501 and no
        // certificate complaint remains.
        QVERIFY2(!trusted.err.contains("certificate"), qPrintable(trusted.err));
    }

    void cleanupTestCase()
    {
        server_.stop();
    }

private:
    QString userDir() const
    {
        return home_->filePath("user");
    }
    QString database() const
    {
        return QDir(userDir()).filePath("main.pva");
    }

    DavClientOptions serverOptions() const
    {
        DavClientOptions options;
        options.user = RadicaleServer::user();
        options.password = RadicaleServer::password();
        return options;
    }

    Run setup(const QString& name, const QString& passwordCommand)
    {
        return tool({"--sync-setup", name, "--url", server_.url().toString(), "--user",
                     RadicaleServer::user(), "--password-command", passwordCommand});
    }

    // Runs the terminal tool in the private home, on the test's user folder unless one is named.
    Run tool(QStringList arguments)
    {
        Run run;
#ifdef PINVARA_TOOL_BINARY
        // The test's user folder is added only when the caller names none, so a caller can point
        // the tool at another folder.
        if (!arguments.contains("--user-dir"))
            arguments << "--user-dir" << userDir();
        QProcess process;
        QProcessEnvironment env = pinvara::test::private_home_environment(*home_);
        // The session bus points at a socket path that does not exist in the temporary home, so no
        // secret store can answer; the "no secret store" row relies on this.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home_->filePath("no-bus"));
        process.setProcessEnvironment(env);
        process.start(PINVARA_TOOL_BINARY, arguments);
        // Two minutes at most; on a timeout the process is killed and reaped, and the Run keeps
        // exit code -1 with a marker in err.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            run.err = QStringLiteral("(did not finish)");
            return run;
        }
        // A crash also gives -1, so it can never match an expected exit code of 0 or 1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
#else
        Q_UNUSED(arguments);
#endif
        return run;
    }

    RadicaleServer server_;
    // Recreated by init for each test; userDir and database depend on it, so they work only after
    // init has run.
    std::unique_ptr<QTemporaryDir> home_;
};

QTEST_GUILESS_MAIN(SyncCommandLineTest)
#include "sync_command_line_qtest.moc"
