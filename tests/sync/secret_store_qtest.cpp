// The secret store on a session bus of the test's own, where nothing offers one: Pinvara must say so
// at once instead of waiting for D-Bus timeouts, and must see a store as soon as one owns its name.
// Then a wallet of the test's own takes that name, and passwords go in and come out through it, from
// worker threads too.
#include "sync/sync_password.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

// The calls of the KDE wallet that the keychain library makes, answered from a table. It serves on a
// connection and a thread of its own, as the real wallet is another process.
class FakeWallet : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")
public:
    // "folder/key" -> the password.
    QHash<QString, QString> entries() const
    {
        QMutexLocker lock(&mutex_);
        return entries_;
    }

public slots:
    QString networkWallet() { return QStringLiteral("kdewallet"); }
    int open(const QString&, qlonglong, const QString&) { return kHandle; }
    int entryType(int handle, const QString& folder, const QString& key, const QString&)
    {
        QMutexLocker lock(&mutex_);
        return handle == kHandle && entries_.contains(folder + '/' + key) ? 1 : 0; // 1: a password
    }
    QString readPassword(int handle, const QString& folder, const QString& key, const QString&)
    {
        QMutexLocker lock(&mutex_);
        return handle == kHandle ? entries_.value(folder + '/' + key) : QString();
    }
    int writePassword(int handle, const QString& folder, const QString& key, const QString& value,
                      const QString&)
    {
        QMutexLocker lock(&mutex_);
        if (handle != kHandle)
            return -1;
        entries_.insert(folder + '/' + key, value);
        return 0;
    }
    int removeEntry(int handle, const QString& folder, const QString& key, const QString&)
    {
        QMutexLocker lock(&mutex_);
        return handle == kHandle && entries_.remove(folder + '/' + key) ? 0 : -1;
    }

private:
    static constexpr int kHandle = 7;
    mutable QMutex mutex_;
    QHash<QString, QString> entries_;
};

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
        if (wallet_)
            QMetaObject::invokeMethod(
                wallet_.get(), [this] { wallet_.reset(); }, Qt::BlockingQueuedConnection);
        walletThread_.quit();
        walletThread_.wait();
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

    // Last: the keychain library picks its store once per process, at its first job.
    void passwordsGoInAndComeOutThroughTheStore()
    {
        for (const char* library : {"secret-1", "gnome-keyring"}) {
            if (QLibrary(library, 0).load())
                QSKIP(qPrintable(
                    QString("the keychain library would use %1 here, not the wallet").arg(library)));
        }
        for (const char* variable :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            qunsetenv(variable);
        walletThread_.start();
        wallet_ = std::make_unique<FakeWallet>();
        wallet_->moveToThread(&walletThread_);
        bool registered = false;
        QMetaObject::invokeMethod(
            wallet_.get(),
            [this, &registered] {
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "wallet");
                registered = bus.registerObject("/modules/kwalletd5", wallet_.get(),
                                                QDBusConnection::ExportAllSlots) &&
                             bus.registerService("org.kde.kwalletd5");
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(registered);
        QVERIFY(pinvara::secret_store_available());

        // The first job of the process comes from a thread that then ends, and so does the next: the
        // second must not wait for word of the first in a thread that is gone.
        bool stored = false;
        QString detail;
        QVERIFY(onWorker(
            [&] { stored = pinvara::store_password("home", QString::fromUtf8("pw-Ä1 x"), &detail); }));
        QVERIFY2(stored, qPrintable(detail));
        QCOMPARE(wallet_->entries(),
                 (QHash<QString, QString>{{"Pinvara/sync/home", QString::fromUtf8("pw-Ä1 x")}}));
        pinvara::SyncPassword fromWorker;
        QVERIFY(onWorker([&] { fromWorker = pinvara::read_stored_password("home"); }));
        QVERIFY2(fromWorker.ok(), qPrintable(fromWorker.errorKey + ' ' + fromWorker.errorDetail));
        QCOMPARE(fromWorker.password, QString::fromUtf8("pw-Ä1 x"));

        // The application's own thread, without a running loop (the terminal tool's case).
        const pinvara::SyncPassword here = pinvara::read_stored_password("home");
        QVERIFY(here.ok());
        QCOMPARE(here.password, QString::fromUtf8("pw-Ä1 x"));
        const pinvara::SyncPassword other = pinvara::read_stored_password("work");
        QCOMPARE(other.errorKey, QString("sync_pw_nestocata"));

        pinvara::forget_stored_password("home");
        QVERIFY(wallet_->entries().isEmpty());
        QCOMPARE(pinvara::read_stored_password("home").errorKey, QString("sync_pw_nestocata"));
    }

private:
    // Runs `work` on a thread of its own while this thread's loop keeps running, as the window's
    // does during a sync.
    static bool onWorker(const std::function<void()>& work)
    {
        std::unique_ptr<QThread> thread(QThread::create(work));
        thread->start();
        QElapsedTimer waited;
        waited.start();
        while (!thread->isFinished() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!thread->isFinished()) {
            qWarning("the worker's secret store call did not end");
            thread.release(); // still blocked: leaving it is all that is safe
            return false;
        }
        thread->wait();
        return true;
    }

    QTemporaryDir dir_;
    QProcess bus_;
    QThread walletThread_;
    std::unique_ptr<FakeWallet> wallet_;
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "secret_store_qtest.moc"
