// How the main window meets the end of a session: the desktop's save requests leave the exit command
// working, the application quitting closes the window, and a close by the user only hides it.
#include "main_window_fixture.h"

#include "app/session_watch.h"
#include "core/session_end.h"
#include "ui/main/command_table.h"

#include <QApplication>
#include <QSessionManager>

using namespace pinvara;
using namespace pinvara::test;

namespace {
const QString kHidden = "] Fereastrea principala ascunsa";
const QString kNormalFooter = "] Shutdown normal - sesiune inchisa";
} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT
private slots:
    void init() { set_session_release({}); }

    void exitCommandWorksAfterSaveRequests_data()
    {
        QTest::addColumn<int>("saveRequests");
        QTest::newRow("none") << 0;
        QTest::newRow("a save-state request") << 1;
        QTest::newRow("two logouts, both cancelled") << 2;
    }
    void exitCommandWorksAfterSaveRequests()
    {
        QFETCH(int, saveRequests);
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        // The desktop's request as Qt delivers it, through the application's own session manager.
        auto* manager = qApp->findChild<QSessionManager*>();
        QVERIFY(manager);
        for (int i = 0; i < saveRequests; ++i)
            emit qApp->commitDataRequest(*manager);
        QVERIFY(window.isVisible());
        window.execute(cmd::Exit);
        QCOMPARE(fixture.endCodes, QList<int>{0});
        QCOMPARE(fixture.env.logText().count(kNormalFooter), 1);
        QVERIFY(!window.isVisible());
    }

    void applicationQuittingClosesTheWindow()
    {
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        SessionWatch watch(*qApp);
        QVERIFY(window.isVisible());
        // The desktop ends the session: Qt asks the application to quit, which closes its windows.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QVERIFY(!window.isVisible());
        QVERIFY(!fixture.env.logText().contains(kHidden));
        QTRY_VERIFY(!quit_requested());
    }

    void closingByTheUserOnlyHides()
    {
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        SessionWatch watch(*qApp);
        QVERIFY(!window.close());
        QVERIFY(!window.isVisible());
        QVERIFY(fixture.env.logText().contains(kHidden));
        QVERIFY(fixture.endCodes.isEmpty());
    }
};

QTEST_MAIN(SessionEndTest)
#include "moc_main_window_fixture.cpp"
#include "session_end_qtest.moc"
