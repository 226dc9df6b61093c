// The secret store on a session bus of the test's own, where nothing offers one: Pinvara must say so
// at once instead of waiting for D-Bus timeouts, and must see a store as soon as one owns its name.
#include "sync/sync_password.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class SecretStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A bus with no service folders: nothing on it can be started on demand, whatever this
        // machine has installed.
        QVERIFY(dir_.isValid());
        const QString config = dir_.filePath("bus.conf");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=" +
                   dir_.path().toUtf8() +
                   "</listen><auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        bus_.start("dbus-daemon", {"--nofork", "--print-address=1", "--config-file=" + config});
        QVERIFY2(bus_.waitForStarted(10000), "dbus-daemon cannot be started");
        QTRY_VERIFY_WITH_TIMEOUT(bus_.canReadLine(), 10000);
        const QByteArray address = bus_.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // The session bus is opened on first use: from here on it is this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase()
    {
        bus_.kill();
        bus_.waitForFinished(5000);
    }

    void withoutAStoreNothingIsAvailable()
    {
        QVERIFY(!pinvara::secret_store_available());
        const pinvara::SyncPassword read = pinvara::read_stored_password("home");
        QVERIFY(!read.ok());
        QCOMPARE(read.errorKey, QString("sync_pw_fara_depozit"));
        QVERIFY(read.password.isEmpty());
        QString detail;
        QVERIFY(!pinvara::store_password("home", "pw-9Zx", &detail));
        QVERIFY(!detail.isEmpty());
        QVERIFY(!detail.contains("pw-9Zx"));
        pinvara::forget_stored_password("home"); // nothing to do, and no wait
    }

    // The name the desktop's stores take on the bus is what counts (so the answer above is not
    // false for every bus).
    void aStoreOnTheBusIsSeen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Secret Service") << "org.freedesktop.secrets";
        QTest::newRow("KWallet 5") << "org.kde.kwalletd5";
    }
    void aStoreOnTheBusIsSeen()
    {
        QFETCH(QString, name);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerService(name));
        const bool available = pinvara::secret_store_available();
        QVERIFY(bus.unregisterService(name));
        QVERIFY(available);
        QVERIFY(!pinvara::secret_store_available());
    }

private:
    QTemporaryDir dir_;
    QProcess bus_;
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "secret_store_qtest.moc"
