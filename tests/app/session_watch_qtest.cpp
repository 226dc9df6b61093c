#include "app/session_watch.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/session_end.h"
#include "core/settings.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pinvara;

namespace {

const QString kNormalFooter = "] Shutdown normal - sesiune inchisa";
const QString kDesktopFooter = "] Detectat comanda de shutdown din partea sistemului de operare";
const QString kSaveRequest = "] Sistemul de operare a cerut salvarea datelor";

// Eats the application's quit requests, as a window that refuses to close makes Qt give up a quit.
struct RefusesToQuit : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == QCoreApplication::instance() && event->type() == QEvent::Quit;
    }
};

// Runs the application's event loop until it ends or the time is up; true when it ended. (Waiting
// while the program runs on uses QTest::qWait instead: ending the application's loop is the end.)
bool runEventLoop(int milliseconds = 2000)
{
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(0);
    });
    guard.start(milliseconds);
    QCoreApplication::exec();
    return !timedOut;
}

} // namespace

// The ways a session ends, driven through the real event loop: the desktop's requests to save are
// not the end of the session, so the exit command still ends the program after them.
class SessionWatchTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>(false);
        clock_ = std::make_unique<FakeClock>(QDateTime(QDate(2007, 1, 1), QTime(9, 0, 0)));
        setAppClock(clock_.get());
        session().start = clock_->now();
        set_session_release([this] { ++released_; });
        released_ = 0;
        watch_ = std::make_unique<SessionWatch>(*QCoreApplication::instance());
    }
    void cleanup()
    {
        watch_.reset();
        set_session_release({});
        session() = Session{};
        env_.reset();
        clock_.reset();
    }

    void exitCommandEndsTheProgramAfterSaveRequests_data()
    {
        QTest::addColumn<int>("saveRequests");
        QTest::newRow("no request") << 0;
        QTest::newRow("a save-state request (checkpoint)") << 1;
        QTest::newRow("logout asked, then cancelled, asked again and cancelled") << 2;
    }
    void exitCommandEndsTheProgramAfterSaveRequests()
    {
        QFETCH(int, saveRequests);
        for (int i = 0; i < saveRequests; ++i)
            watch_->desktopAskedToSave();
        QTest::qWait(50); // the program runs on after the requests
        QCOMPARE(env_->logText().count(kSaveRequest), saveRequests);
        QVERIFY(!env_->logText().contains(kDesktopFooter));

        QTimer::singleShot(0, [] { end_session_normal(); });
        QVERIFY(runEventLoop()); // the exit command ended the event loop
        QCOMPARE(released_, 1);
        QCOMPARE(counter_value(Counter::Inchideri), 1);
        const QString log = env_->logText();
        QCOMPARE(log.count(kNormalFooter), 1);
        QVERIFY(!log.contains(kDesktopFooter));
    }

    void desktopEndingTheSessionWritesItsFooterOnce()
    {
        watch_->desktopAskedToSave();
        bool requestedDuringQuit = false;
        QTimer::singleShot(0, [&] {
            clock_->advanceSeconds(75);
            // The session manager's end of the session reaches the program as Qt's quit request.
            QCoreApplication::quit();
            requestedDuringQuit = quit_requested();
        });
        QVERIFY(runEventLoop());
        QVERIFY(requestedDuringQuit);
        const QString log = env_->logText();
        QCOMPARE(log.count(kDesktopFooter), 1);
        QVERIFY(log.contains("] Durata de viata a programului 00:01:15\r\n"));
        QVERIFY(!log.contains(kNormalFooter));
        QCOMPARE(released_, 0);
        // Ended: a late exit command writes nothing more.
        end_session_normal();
        QVERIFY(!env_->logText().contains(kNormalFooter));
    }

    void quitRefusedByAWindowIsWithdrawnAndTheProgramRunsOn()
    {
        RefusesToQuit refuses;
        QCoreApplication::instance()->installEventFilter(&refuses);
        // Installed later, the watch sees the request before the window refuses it.
        watch_ = std::make_unique<SessionWatch>(*QCoreApplication::instance());
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        const bool requestedDuringQuit = quit_requested();
        QTest::qWait(50);
        QCoreApplication::instance()->removeEventFilter(&refuses);
        QVERIFY(requestedDuringQuit);
        QVERIFY(!quit_requested());
        QVERIFY(!env_->logText().contains(kDesktopFooter));

        QTimer::singleShot(0, [] { end_session_normal(); });
        QVERIFY(runEventLoop());
        QCOMPARE(env_->logText().count(kNormalFooter), 1);
    }

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<SessionWatch> watch_;
    int released_ = 0;
};

QTEST_GUILESS_MAIN(SessionWatchTest)
#include "session_watch_qtest.moc"
