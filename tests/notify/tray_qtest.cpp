/*
 * Tests the tray side of notifications. decide_blink turns a list of upcoming rows into a blink
 * state, an item count, an interval and the soon dates, and TrayIcon turns that into a blinking
 * picture, signals, click handling and a menu. Each TrayIcon is built over shared fake icons, a
 * fake tray host that records the windows opened and the commands asked for, and a callback saying
 * whether a system tray exists. init loads the English strings and fixes the clip settings, and it
 * resets the host so that its counters start at zero. Registry values are read back to check what
 * a click or the warning window stored.
 */
#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "notify/blink_state.h"
#include "notify/tray_icon.h"
#include "notify/tray_warning_window.h"
#include "notify_fakes.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Rows are dated from this day, and the tests also pass it as today.
const QDate kToday(2007, 3, 10);

// Builds a row daysAhead days after kToday with a count of one; the type defaults to an event, and
// kCurentTask gives a row the blink does not count.
CurentRow item(int daysAhead, int tip = kCurentEvent)
{
    return CurentRow{"item", kToday.addDays(daysAhead), 1, tip, ""};
}

} // namespace

// Lets BlinkState serve as a QTest data column and as a QCOMPARE operand.
Q_DECLARE_METATYPE(BlinkState)

class TrayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    // Shared by every test; only host is reset in init.
    FakeIcons icons;
    FakeTrayHost host;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        QVERIFY(load_language("english.xml", nullptr));
        settings().clip_azi = true;
        // These times give the intervals in the data rows: 1 for today becomes 1000 ms, and 5 for
        // soon becomes 5000 ms.
        settings().clip_azi_timp = 1;
        settings().clip_soon = true;
        settings().clip_soon_timp = 5;
        // A fresh host clears the counters and flags left by the previous test.
        host = FakeTrayHost{};
    }
    void cleanup() { env.reset(); }

    void blinkState_data()
    {
        QTest::addColumn<QList<CurentRow>>("rows");
        QTest::addColumn<bool>("clipAzi");
        QTest::addColumn<bool>("clipSoon");
        QTest::addColumn<BlinkState>("state");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("interval");
        // A row for today wins over a later one, and both are counted, including the one two days
        // ahead.
        QTest::newRow("today") << QList<CurentRow>{item(2), item(0)} << true << true << BlinkState::Today << 2
                               << 1000;
        // Rows one and three days ahead make the state soon.
        QTest::newRow("soon") << QList<CurentRow>{item(1), item(3)} << true << true << BlinkState::Soon << 2
                              << 5000;
        // Task rows are not counted, even for today, so nothing blinks.
        QTest::newRow("tasks only") << QList<CurentRow>{item(0, kCurentTask), item(0, kCurentTask)} << true
                                    << true << BlinkState::Nothing << 0 << 0;
        QTest::newRow("empty") << QList<CurentRow>{} << true << true << BlinkState::Nothing << 0 << 0;
        // The state still follows the rows when a clip setting is off; only the interval drops to
        // 0.
        QTest::newRow("today decides: clip_azi off")
            << QList<CurentRow>{item(0), item(2)} << false << true << BlinkState::Today << 2 << 0;
        QTest::newRow("soon with clip_soon off")
            << QList<CurentRow>{item(2)} << true << false << BlinkState::Soon << 1 << 0;
        // A row stored under an earlier year with today's day and month counts as today.
        QTest::newRow("birthday stored in 2000, today")
            << QList<CurentRow>{{"Ana", QDate(2000, 3, 10), 1, 1, ""}} << true << true << BlinkState::Today
            << 1 << 1000;
    }
    void blinkState()
    {
        QFETCH(QList<CurentRow>, rows);
        QFETCH(bool, clipAzi);
        QFETCH(bool, clipSoon);
        QFETCH(BlinkState, state);
        QFETCH(int, count);
        QFETCH(int, interval);
        settings().clip_azi = clipAzi;
        settings().clip_soon = clipSoon;
        const BlinkDecision decision = decide_blink(rows, kToday);
        QCOMPARE(decision.state, state);
        QCOMPARE(decision.itemCount, count);
        QCOMPARE(decision.intervalMs, interval);
    }

    void soonDatesStopAtTheirCapacity()
    {
        QList<CurentRow> rows;
        // 130 rows for tomorrow are all counted, while soonDates stops at kSoonDatesCapacity
        // entries.
        for (int i = 0; i < 130; ++i)
            rows.append(item(1));
        const BlinkDecision decision = decide_blink(rows, kToday);
        QCOMPARE(decision.itemCount, 130);
        QCOMPARE(decision.soonDates.size(), kSoonDatesCapacity);
        // Soon dates are written as weekday, day and month in the loaded language.
        QCOMPARE(decision.soonDates.first(), QString("Sunday, 11 March"));
    }

    void refLstReportsIntervalChanges()
    {
        TrayIcon tray(icons, host, nullptr, [] { return false; });
        QSignalSpy spy(&tray, &TrayIcon::blinkIntervalChanged);
        // The first list sets 1000 ms and signals it; the second keeps today and 1000 ms, so it
        // sends no signal; the task-only list drops to 0 and signals again.
        tray.ref_lst({item(0)}, kToday);
        tray.ref_lst({item(0), item(1)}, kToday);
        tray.ref_lst({item(0, kCurentTask)}, kToday);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 1000);
        QCOMPARE(spy.at(1).at(0).toInt(), 0);
        QCOMPARE(tray.itemCount(), 0);
    }

    void toggleAlternatesThePicture()
    {
        // With a tray available the real QSystemTrayIcon can be inspected: the normal picture is
        // dark blue and the alternate is red.
        TrayIcon tray(icons, host, nullptr, [] { return true; });
        tray.load("Pinvara");
        QSystemTrayIcon* shown = tray.systemTrayIcon();
        QCOMPARE(icon_colour(shown->icon()), QColor(Qt::darkBlue));
        tray.toggle();
        QCOMPARE(tray.blinkPhase(), 1);
        QCOMPARE(icon_colour(shown->icon()), QColor(Qt::red));
        // Toggling changes the picture only, not the tooltip given at load.
        QCOMPARE(shown->toolTip(), QString("Pinvara"));
        tray.toggle();
        QCOMPARE(tray.blinkPhase(), 0);
        QCOMPARE(icon_colour(shown->icon()), QColor(Qt::darkBlue));
    }

    void stoppedBlinkShowsTheNormalPicture()
    {
        TrayIcon tray(icons, host, nullptr, [] { return true; });
        tray.load("Pinvara");
        tray.ref_lst({item(0)}, kToday);
        tray.toggle();
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::red));
        // An empty list stops the blink and brings back phase 0 and the normal picture, even in
        // the middle of a blink.
        tray.ref_lst({}, kToday);
        QCOMPARE(tray.blinkPhase(), 0);
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::darkBlue));
    }

    void noTraySaysSoOnce()
    {
        bool available = false;
        TrayIcon tray(icons, host, nullptr, [&available] { return available; });
        QSignalSpy missing(&tray, &TrayIcon::trayMissing);
        QSignalSpy appeared(&tray, &TrayIcon::trayAppeared);
        tray.load("Pinvara");
        // The second load, with the tray still missing, does not signal again.
        tray.load("Pinvara");
        QCOMPARE(missing.count(), 1);
        QVERIFY(!tray.isAvailable());
        QVERIFY(!tray.systemTrayIcon());
        // Renewing while the tray is still missing takes nothing up.
        tray.renew();
        QCOMPARE(appeared.count(), 0);
        // A tray that comes up later is taken up at the next renewal.
        available = true;
        tray.renew();
        QCOMPARE(appeared.count(), 1);
        QVERIFY(tray.isAvailable());
        QVERIFY(tray.systemTrayIcon());
        // The tooltip given at load carries over to the icon created later.
        QCOMPARE(tray.systemTrayIcon()->toolTip(), QString("Pinvara"));
    }

    void renewalShowsTheNormalPicture()
    {
        TrayIcon tray(icons, host, nullptr, [] { return true; });
        tray.load("Pinvara");
        tray.toggle();
        QCOMPARE(tray.blinkPhase(), 1);
        // With periodic renewal left as constructed, a renewal resets the blink to the normal
        // picture.
        tray.renew();
        QCOMPARE(tray.blinkPhase(), 0);
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::darkBlue));
    }

    void trayThatKeepsItsIconIsNotRenewed()
    {
        TrayIcon tray(icons, host, nullptr, [] { return true; });
        tray.setPeriodicRenewal(false);
        tray.load("Pinvara");
        tray.toggle();
        QSignalSpy appeared(&tray, &TrayIcon::trayAppeared);
        tray.renew();
        // The blink goes on undisturbed: no re-registration, no jump to the normal picture.
        QCOMPARE(tray.blinkPhase(), 1);
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::red));
        QCOMPARE(appeared.count(), 0);
    }

    void lateTrayIsTakenUpWithoutPeriodicRenewal()
    {
        bool available = false;
        TrayIcon tray(icons, host, nullptr, [&available] { return available; });
        tray.setPeriodicRenewal(false);
        tray.load("Pinvara");
        available = true;
        // Renewal still looks for a tray that was missing, even with periodic renewal switched
        // off.
        tray.renew();
        QVERIFY(tray.isAvailable());
        QVERIFY(tray.systemTrayIcon());
    }

    void clicksOnTheIcon_data()
    {
        QTest::addColumn<QList<int>>("reasons");
        QTest::addColumn<int>("shows");
        // Reasons are stored as ints so they fit a QList<int> column.
        const int single = QSystemTrayIcon::Trigger;
        const int twice = QSystemTrayIcon::DoubleClick;
        QTest::newRow("tray that reports a single click only") << QList<int>{single} << 1;
        QTest::newRow("tray that reports the double click only") << QList<int>{twice} << 1;
        // The double click that follows a single click must not open the window a second time.
        QTest::newRow("single click, then its double click: opened once") << QList<int>{single, twice} << 1;
        QTest::newRow("right click opens nothing") << QList<int>{int(QSystemTrayIcon::Context)} << 0;
    }
    void clicksOnTheIcon()
    {
        QFETCH(QList<int>, reasons);
        QFETCH(int, shows);
        TrayIcon tray(icons, host, nullptr, [] { return true; });
        tray.load("Pinvara");
        for (int reason : reasons)
            emit tray.systemTrayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(host.mainWindowShows, shows);
    }

    void doubleClick_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("passwordWindows");
        QTest::addColumn<int>("mainShows");
        QTest::addColumn<QString>("clicks");
        // Only opening a hidden window without a password writes nr_click; "Not Found" is what
        // read_registry gives back when nothing was written.
        QTest::newRow("hidden: opened and counted") << false << false << 0 << 1 << "1";
        QTest::newRow("visible: not counted") << true << false << 0 << 1 << "Not Found";
        // With a password set, a hidden window asks for it instead of showing the main window.
        QTest::newRow("hidden with password: password window") << false << true << 1 << 0 << "Not Found";
        QTest::newRow("visible with password: shown") << true << true << 0 << 1 << "Not Found";
    }
    void doubleClick()
    {
        QFETCH(bool, visible);
        QFETCH(bool, password);
        QFETCH(int, passwordWindows);
        QFETCH(int, mainShows);
        QFETCH(QString, clicks);
        host.visible = visible;
        host.password = password;
        TrayIcon tray(icons, host, nullptr, [] { return false; });
        tray.doubleClick();
        QCOMPARE(host.passwordWindows, passwordWindows);
        QCOMPARE(host.mainWindowShows, mainShows);
        QCOMPARE(read_registry("nr_click"), clicks);
    }

    void tipWindowOncePerRun()
    {
        settings().afiseaza_tooltip = true;
        TrayIcon tray(icons, host, nullptr, [] { return false; });
        tray.doubleClick();
        host.visible = false;
        // The window is hidden again before the second open, yet the tip window does not come back
        // in the same run.
        tray.doubleClick();
        QCOMPARE(host.tipWindows, 1);
    }

    void menuEntries()
    {
        TrayIcon tray(icons, host, nullptr, [] { return false; });
        QList<int> ids;
        QStringList captions;
        for (QAction* action : tray.menu()->actions()) {
            if (action->isSeparator()) {
                ids.append(0);
                continue;
            }
            ids.append(action->data().toInt());
            captions.append(action->text());
        }
        // Entry ids in menu order, with 0 marking the separator; the exit entry, 41, sits after
        // it.
        QCOMPARE(ids, (QList<int>{20, 51, 33, 34, 97, 0, 41}));
        for (const QString& caption : captions)
            QVERIFY2(!caption.isEmpty(), "every entry has its text");
        QCOMPARE(tray.menu()->defaultAction()->data().toInt(), 20);
        // The default entry, id 20, is the one drawn in bold.
        QVERIFY(tray.menu()->defaultAction()->font().bold());

        QSignalSpy spy(&tray, &TrayIcon::commandTriggered);
        host.quiet = true;
        // The checks are refreshed from the host as the menu opens, so quiet on the host shows as
        // a checked quiet entry.
        emit tray.menu()->aboutToShow();
        for (QAction* action : tray.menu()->actions()) {
            if (action->data().toInt() == kTrayQuiet)
                QVERIFY(action->isChecked());
            if (action->data().toInt() == kTrayExit)
                action->trigger();
        }
        QCOMPARE(spy.count(), 1);
        // Triggering the exit entry emits commandTriggered once, carrying its id.
        QCOMPARE(spy.at(0).at(0).toInt(), 41);
    }

    void menuDisablesCommandsNotBuiltYet()
    {
        // Entries the host lists as unavailable are disabled when the menu opens, and only those.
        host.unavailable = {kTrayNewNote};
        TrayIcon tray(icons, host, nullptr, [] { return false; });
        emit tray.menu()->aboutToShow();
        for (QAction* action : tray.menu()->actions()) {
            if (action->isSeparator())
                continue;
            QCOMPARE(action->isEnabled(), action->data().toInt() != kTrayNewNote);
        }
        host.unavailable.clear();
    }

    void warningWindow_data()
    {
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("stored");
        // Unticking and pressing OK stores False under warning_tray, clears the setting and keeps
        // the window from coming back; leaving the box ticked writes nothing, and the window shows
        // again.
        QTest::newRow("unticked: not again") << true << "False";
        QTest::newRow("kept: nothing written") << false << "Not Found";
    }
    void warningWindow()
    {
        QFETCH(bool, untick);
        QFETCH(QString, stored);
        settings().warning_tray = true;
        // showIfWanted returns the window while warning_tray is on, and nullptr once it has been
        // switched off.
        TrayWarningWindow* window = TrayWarningWindow::showIfWanted();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QString("frm_warning"));
        QVERIFY(window->checkBox()->isChecked());
        QCOMPARE(window->checkBox()->text(), lang("msg_tray_check"));
        if (untick)
            window->checkBox()->click();
        QTest::mouseClick(window->findChild<QPushButton*>("bt_ok"), Qt::LeftButton);
        QCOMPARE(read_registry("warning_tray"), stored);
        QCOMPARE(settings().warning_tray, !untick);
        QCOMPARE(TrayWarningWindow::showIfWanted() == nullptr, untick);
        // Closes the windows left open, including the second one shown when the box stayed ticked.
        QApplication::closeAllWindows();
    }
};

QTEST_MAIN(TrayTest)
#include "tray_qtest.moc"
