// The real windowed program stopped by the system's signals ends its session the way the exit
// command does: the counters and usage time are saved, the database is closed and the status is 0.
#include "private_home.h"

#include "core/registry.h"
#include "core/settings.h"
#include "records/usage_time.h"
#include "store/connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace pinvara;

class QuitSignalProcessTest : public QObject {
    Q_OBJECT
private slots:
    void endsLikeTheExitCommand_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endsLikeTheExitCommand()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath("run");
        QFile::setPermissions(home.filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A copy of its own, so that the session log lands beside it in this folder.
        QDir(home.path()).mkpath("bin");
        const QString program = home.filePath("bin/pinvara-window");
        QVERIFY(QFile::copy(PINVARA_WINDOW_BINARY, program));
        QFile::setPermissions(program,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess process;
        process.setProcessEnvironment(test::private_home_environment(home));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {});
        QVERIFY(process.waitForStarted(5000));
        const QString logPath = home.filePath("bin/debug.txt");
        QTRY_VERIFY_WITH_TIMEOUT(readText(logPath).contains("Afisat fereastra program"), 30000);
        // More than a second of use, less than the minute after which the timer saves it.
        QTest::qWait(1500);
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(15000));

        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(readText(logPath).contains("] Shutdown normal - sesiune inchisa"));

        const QString ini = home.filePath(".config/Pinvara/Pinvara.ini");
        QSettings stored(ini, QSettings::IniFormat);
        QCOMPARE(stored.value("nr_inchideri").toString(), QString("1"));
        QString userDir = stored.value("user_dir").toString();
        if (userDir.isEmpty())
            userDir = home.filePath("Documents/My Pinvara Files");
        QVERIFY(QFileInfo(QDir(userDir).filePath("main.pva")).isFile());
        QVERIFY(!QFileInfo::exists(QDir(userDir).filePath("main.pva-wal")));

        registry::setFile(ini);
        settings() = Settings{};
        settings().user_dir = userDir;
        settings().db_key = stored.value("db_key").toString();
        int seconds = 0;
        for (const UsageDay& day : read_usage_days(open_database()))
            seconds += day.timp;
        close_database();
        registry::setFile(QString());
        QVERIFY2(seconds > 0 && seconds < kUsageSecondsPerCall, qPrintable(QString::number(seconds)));
    }

private:
    static QString readText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

QTEST_GUILESS_MAIN(QuitSignalProcessTest)
#include "quit_signal_qtest.moc"
