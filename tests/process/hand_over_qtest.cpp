// Two real starts of the program: the second hands its command line to the first and exits.
#include "private_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// One real front is started in initTestCase and kept running for every test. Each test then starts
// a second front or talks to the socket directly, and reads the shared log bin/debug.txt to see
// what the first received.
class HandOverProcessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // The private environment points XDG_RUNTIME_DIR at this folder, where the socket is
        // created. It gets the owner-only access a runtime folder is expected to have.
        QDir(home_.path()).mkpath("run");
        QFile::setPermissions(home_.filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A copy of the program of its own, so that its log lands beside it in this folder: the
        // `pinvara` users start and the windowed program it hands over to.
        QDir(home_.path()).mkpath("bin");
        // Both copies go into the same bin folder, so the front finds the windowed program beside
        // it.
        for (const auto& [from, to] :
             {std::pair{PINVARA_BINARY, program()},
              std::pair{PINVARA_WINDOW_BINARY, home_.filePath("bin/pinvara-window")}}) {
            QVERIFY(QFile::copy(from, to));
            QFile::setPermissions(to,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }

        first_.setProcessEnvironment(pinvara::test::private_home_environment(home_));
        // The first start's error output goes to the test's own, so its complaints show in the
        // test log.
        first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first_.start(program(), {});
        QVERIFY(first_.waitForStarted(5000));
        // The first start counts as ready only once this line appears in its log, which may take
        // up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("Afisat fereastra program"), 20000);
    }

    void cleanupTestCase()
    {
        // Stop politely first, and kill only if it has not ended after 5 s.
        first_.terminate();
        if (!first_.waitForFinished(5000))
            first_.kill();
    }

    void secondStartHandsOverAndExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("received");
        // The relative-path row runs in home_, so the second start must turn "Winter holidays.pvh"
        // into this absolute path before handing it over.
        const QString package = home_.filePath("Winter holidays.pvh");
        QFile file(package);
        file.open(QIODevice::WriteOnly);
        file.write("PVH1!");
        QTest::newRow("no arguments") << QStringList() << "show";
        QTest::newRow("startup word alone") << QStringList{"startup"} << "show";
        QTest::newRow("existing package, relative path") << QStringList{"Winter holidays.pvh"} << package;
        // A package that does not exist is passed on as a plain show.
        QTest::newRow("missing package") << QStringList{home_.filePath("nowhere.pvh")} << "show";
        QTest::newRow("note") << QStringList{"note"} << "note";
    }
    void secondStartHandsOverAndExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, received);
        // The log grows across rows, so earlier occurrences are counted first. A line ending in
        // CRLF counts, and so does one at the very end still without its line end; for example,
        // two finished "show" lines plus one unfinished give before = 3.
        const int before = log().count("link dde >> am primit: " + received + "\r\n") +
                           (log().endsWith("link dde >> am primit: " + received) ? 1 : 0);
        QProcess second;
        second.setProcessEnvironment(pinvara::test::private_home_environment(home_));
        second.setWorkingDirectory(home_.path());
        QElapsedTimer timer;
        timer.start();
        second.start(program(), arguments);
        // The second start must finish within 10 s; the elapsed time is printed only to help
        // diagnose slow hand-overs.
        QVERIFY(second.waitForFinished(10000));
        qInfo("second start ended after %lld ms", timer.elapsed());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // This is polled because the first may write the line after the second has already exited.
        QTRY_VERIFY(log().count("link dde >> am primit: " + received) > before);
        // Only the first start wrote a session header.
        QCOMPARE(log().count("Sesiune pornita "), 1);
    }

    void wrongMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown word") << QByteArray("format c:");
        QTest::newRow("relative path") << QByteArray("Winter holidays.pvh");
        // This is an absolute path, but without the package extension.
        QTest::newRow("other extension") << QByteArray("/etc/passwd");
    }
    void wrongMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        QLocalSocket socket;
        socket.connectToServer(home_.filePath("run/pinvara.socket"));
        QVERIFY(socket.waitForConnected(3000));
        // A message is one line ending in a newline.
        socket.write(message + "\n");
        QVERIFY(socket.waitForReadyRead(3000));
        // Even an ignored message is answered "ok", and the first start must keep running.
        QCOMPARE(socket.readAll(), QByteArray("ok\n"));
        QTRY_VERIFY(log().contains("Comanda ignorata: '" + QString::fromUtf8(message) + "'"));
        QCOMPARE(first_.state(), QProcess::Running);
    }

private:
    QString program() const { return home_.filePath("bin/pinvara"); }
    QString log() const
    {
        // The log is written beside the program copy. A missing file reads as empty, so polled
        // checks simply keep failing until it appears.
        QFile file(home_.filePath("bin/debug.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared before first_, so it is destroyed after the process object that runs inside it.
    QTemporaryDir home_;
    QProcess first_;
};

QTEST_GUILESS_MAIN(HandOverProcessTest)
#include "hand_over_qtest.moc"
