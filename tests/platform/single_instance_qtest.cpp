/*
 * Exercises SingleInstance against a temporary folder holding a lock file and a local socket. The
 * first claim there becomes First and listens; later claims become Second and use send, which
 * First reports through messageReceived or connectionRefused. The tests cover hand-over with
 * acknowledgement, a held lock with no listener, a lock left by a dead process, release, and
 * refused messages.
 */
#include "platform/single_instance.h"

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace pinvara;

namespace {
// Sends from another thread, since the receiving instance serves its socket on this one.
struct BackgroundSend {
    // It starts at -1, so QTRY_COMPARE against 1 keeps waiting until the thread stores 1 for
    // success or 0 for failure.
    std::atomic<int> result{-1};
    std::thread thread;
    BackgroundSend(SingleInstance& sender, const QString& message, int timeoutMs)
        : thread([this, &sender, message, timeoutMs] { result = sender.send(message, timeoutMs) ? 1 : 0; })
    {
    }
    // Joining is required because destroying a joinable std::thread calls std::terminate. The
    // scoped use below also relies on it to finish the send before checking what was received.
    ~BackgroundSend() { thread.join(); }
};
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void secondStartHandsOverAndIsAcknowledged_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("show") << "show";
        QTest::newRow("note") << "note";
        // A non-ASCII path with spaces must arrive unchanged, not just plain words.
        QTest::newRow("path with spaces and accents") << QString::fromUtf8("/tmp/Sărbători de iarnă.pvh");
        // Even an empty message must be delivered as exactly one received message.
        QTest::newRow("empty") << "";
    }
    void secondStartHandsOverAndIsAcknowledged()
    {
        QFETCH(QString, message);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Role::First);
        QVERIFY(first.isListening());
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        SingleInstance second(dir.path());
        QCOMPARE(second.claim(), SingleInstance::Role::Second);
        {
            BackgroundSend send(second, message, 3000);
            // QTRY_COMPARE processes events on this thread while it polls, and that is what lets
            // first serve the connection the background send waits on.
            QTRY_COMPARE(send.result.load(), 1);
        }
        // The signal can trail the sender's result, so it is polled too.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), message);
    }

    void holderThatDoesNotAnswerIsReportedNotReplaced()
    {
        QTemporaryDir dir;
        // The lock is held, as by a hung first instance, but nobody listens.
        QLockFile hung(dir.path() + "/pinvara.lock");
        QVERIFY(hung.tryLock(0));
        SingleInstance second(dir.path());
        QCOMPARE(second.claim(), SingleInstance::Role::Second);
        // With nobody listening, send fails within its 300 ms, and the second instance does not
        // start listening in the hung holder's place.
        QVERIFY(!second.send("show", 300));
        QVERIFY(!second.isListening());
    }

    void lockOfAFinishedProcessIsTakenOver()
    {
        QTemporaryDir dir;
        {
            QFile stale(dir.path() + "/pinvara.lock");
            QVERIFY(stale.open(QIODevice::WriteOnly));
            // A process id that is not running, as a crash leaves it.
            stale.write("2147483000\npinvara\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        // An empty file left at the socket path must not stop the new first instance from
        // listening.
        QFile leftover(dir.path() + "/pinvara.socket");
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Role::First);
        QVERIFY(first.isListening());
    }

    void releasedInstanceLetsTheNextOneBeFirst()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Role::First);
        // Releasing stops listening and frees the lock, so a new instance on the same folder is
        // First again.
        first.release();
        QVERIFY(!first.isListening());
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Role::First);
    }

    void overlongOrUnfinishedMessagesAreRefused()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QSignalSpy refused(&first, &SingleInstance::connectionRefused);
        QLocalSocket client;
        client.connectToServer(first.socketPath());
        QVERIFY(client.waitForConnected(1000));
        // This is 100 bytes over the limit, written raw with no line end. It must be refused
        // without emitting any message.
        client.write(QByteArray(SingleInstance::kMaxMessageBytes + 100, 'x'));
        client.flush();
        QTRY_COMPARE(refused.count(), 1);
        QCOMPARE(received.count(), 0);

        SingleInstance second(dir.path());
        QCOMPARE(second.claim(), SingleInstance::Role::Second);
        // Both a message with an embedded line break and one a character over the limit make send
        // return false.
        QVERIFY(!second.send("line one\nline two", 300));
        QVERIFY(!second.send(QString(SingleInstance::kMaxMessageBytes + 1, 'y'), 300));
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_qtest.moc"
