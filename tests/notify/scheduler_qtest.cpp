/*
 * Tests the scheduler's once-a-second clock handler and its blink handler. Each test builds a
 * Scheduler over a fake clock, host and notices, starts it, stops its real timers at once, then
 * calls clockTick or blinkTick by hand. The clock moves either one second at a time through run or
 * in one jump through tickAt, which is how the tests stage missed ticks, late wake-ups and long
 * gaps. Results are read back from what the host and notices recorded, from the log text and from
 * the session counters. init must run before startAt, because startAt wires the new clock into the
 * notices object that init creates.
 */
#include "core/clock.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "notify/scheduler.h"
#include "notify/step_marks.h"
#include "notify/tray_icon.h"
#include "notify_fakes.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Builds a time on the given day of one fixed month, so a test can cross midnight just by naming
// the next day.
QDateTime at(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2007, 3, day), QTime(hour, minute, second));
}

} // namespace

// The scheduler's clock handler driven by a fake clock, one tick per second unless a test skips.
class SchedulerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeSchedulerHost> host;
    std::unique_ptr<FakeNotices> notices;
    // The scheduler is built over the clock, host and notices held above, so it has to be
    // destroyed before any of them.
    std::unique_ptr<Scheduler> scheduler;

    // Needs init to have run, since host and notices must already exist; the clock is new for each
    // test, and notices gets the same clock so it stamps what it records with the time the
    // scheduler sees.
    void startAt(const QDateTime& start)
    {
        clock = std::make_unique<FakeClock>(start);
        notices->clock = clock.get();
        scheduler = std::make_unique<Scheduler>(*clock, *host, *notices);
        // start takes the host's screen size at this point, which is why lowResolutionWarning sets
        // host->screen before calling startAt.
        scheduler->start(start, host->screen);
        // The timers are real; the test drives the handlers itself.
        scheduler->stop();
    }
    // Ticks once a second for this many seconds.
    void run(int seconds)
    {
        // The clock advances before each tick, so the first tick handled is one second after
        // start; for example, run(5) from 12:00:00 handles 12:00:01 through 12:00:05.
        for (int i = 0; i < seconds; ++i) {
            clock->advanceSeconds(1);
            scheduler->clockTick();
        }
    }
    // Moves the clock in one jump and handles a single tick, so every second in between is a tick
    // that never came.
    void tickAt(const QDateTime& when)
    {
        clock->set(when);
        scheduler->clockTick();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        host = std::make_unique<FakeSchedulerHost>();
        notices = std::make_unique<FakeNotices>();
        // A default session gives counters such as sessionActiveSeconds a zero start in every
        // test.
        session() = Session{};
    }
    void cleanup()
    {
        // Teardown runs in reverse order of dependence: the scheduler first, the environment last.
        scheduler.reset();
        notices.reset();
        host.reset();
        clock.reset();
        env.reset();
    }

    void dayChangeOncePerMidnight()
    {
        // From 23:58:30, a 48-hour run crosses midnight twice, giving changes to the 11th and the
        // 12th, each logged once, and it leaves the calendar day at the 12th.
        startAt(at(10, 23, 58, 30));
        run(2 * 24 * 3600);
        QCOMPARE(host->dayChanges, (QList<QDate>{QDate(2007, 3, 11), QDate(2007, 3, 12)}));
        QCOMPARE(env->logText().count("S-a schimbat ziua curenta"), 2);
        QCOMPARE(scheduler->calendarDay(), QDate(2007, 3, 12));
    }

    // A session that runs for months: the log is size-checked again at every change of day.
    void dayChangeCutsALogGrownPastTheLimit()
    {
        startAt(at(10, 23, 59, 50));
        log("an entry of this run");
        {
            QFile file(env->logFile());
            QVERIFY(file.open(QIODevice::Append));
            // 201 KiB of filler pushes the log past the limit while no day has changed yet.
            file.write(QByteArray(201 * 1024, 'x'));
        }
        // Five ticks only reach 23:59:55, so the file is still oversized: its size is checked only
        // at a change of day.
        run(5);
        QVERIFY(QFileInfo(env->logFile()).size() > 201 * 1024);
        // Ten more ticks cross midnight, where the check runs and cuts the file.
        run(10);
        QCOMPARE(host->dayChanges, QList<QDate>{QDate(2007, 3, 11)});
        // The file starts afresh with the day change line.
        const QString text = env->logText();
        QVERIFY(text.startsWith("\r\n["));
        QVERIFY2(text.section("\r\n", 1, 1).endsWith("] S-a schimbat ziua curenta"),
                 qPrintable(text.left(300)));
        // No stretch of the filler survives the cut.
        QVERIFY(!text.contains(QString(100, 'x')));
    }

    // The day change only says so: the wallpaper, the calendar and the lists follow the rebuilt
    // upcoming list, so the scheduler draws nothing itself, whatever the wallpaper setting.
    void dayChangeIsOneAnnouncement_data()
    {
        QTest::addColumn<bool>("wallpaper");
        QTest::newRow("wallpaper on") << true;
        QTest::newRow("wallpaper off") << false;
    }
    void dayChangeIsOneAnnouncement()
    {
        QFETCH(bool, wallpaper);
        settings().wallpaper = wallpaper;
        // From 23:59:58, four ticks cross midnight exactly once.
        startAt(at(10, 23, 59, 58));
        run(4);
        QCOMPARE(host->steps, QStringList{"new day"});
        QCOMPARE(host->wallpaperRedraws, 0);
    }

    void fixedHourPopup_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<int>("expected");
        // From 9:58:00, three hours of ticks pass 10:00, 11:00 and 12:00, giving three popups,
        // each stamped exactly on the full hour.
        QTest::newRow("on: once per hour") << true << false << 3;
        QTest::newRow("setting off") << false << false << 0;
        QTest::newRow("quiet") << true << true << 0;
    }
    void fixedHourPopup()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, quiet);
        QFETCH(int, expected);
        settings().popup_ora_fixa = enabled;
        startAt(at(10, 9, 58, 0));
        // Quiet is set after start, so it has to stop the popups on a scheduler that is already
        // running.
        scheduler->setQuiet(quiet);
        run(3 * 3600);
        QCOMPARE(notices->fixedHour.size(), expected);
        for (const QDateTime& shown : notices->fixedHour) {
            QCOMPARE(shown.time().minute(), 0);
            QCOMPARE(shown.time().second(), 0);
        }
    }

    void fixedHourPopupAfterAMissedTick()
    {
        settings().popup_ora_fixa = true;
        startAt(at(10, 9, 59, 58));
        tickAt(at(10, 9, 59, 59));
        // A tick three seconds late still shows the 10:00 popup, and the two minutes that follow
        // add no second one.
        tickAt(at(10, 10, 0, 3)); // the ticks of 10:00:00 .. 10:00:02 never came
        QCOMPARE(notices->fixedHour.size(), 1);
        run(120);
        QCOMPARE(notices->fixedHour.size(), 1);
        // Waking at half past misses the hour instead of announcing it late.
        tickAt(at(10, 11, 30, 0));
        QCOMPARE(notices->fixedHour.size(), 1);
    }

    // Off (or asleep) from Friday evening to Monday morning: no full hour of the weekend is told
    // late; the next one comes at its time.
    void fixedHourAfterAWeekendOff()
    {
        settings().popup_ora_fixa = true;
        startAt(at(9, 19, 30, 0));
        tickAt(at(9, 19, 30, 1));
        tickAt(at(12, 8, 15, 0));
        tickAt(at(12, 8, 15, 1));
        QVERIFY(notices->fixedHour.isEmpty());
        // After the jump to 8:15 no popup comes; 45 minutes of ticks from 8:15:01 reach 9:00:01,
        // and the single popup is stamped 9:00:00.
        run(45 * 60);
        QCOMPARE(notices->fixedHour.size(), 1);
        QCOMPARE(notices->fixedHour[0], at(12, 9, 0, 0));
    }

    void taskReset_data()
    {
        QTest::addColumn<QList<QTime>>("ticks");
        QTest::addColumn<QList<QTime>>("expected");
        // Resets fall at one minute and one second past the hour; from 10:05:00 the 10:01:01 mark
        // is already behind start, so two hours of ticks reset only at 11:01:01 and 12:01:01.
        QTest::newRow("every second") << QList<QTime>{} << QList<QTime>{QTime(11, 1, 1), QTime(12, 1, 1)};
        // With 11:01:01 skipped, the tick at 11:01:03 runs the reset, and 11:01:04 does not repeat
        // it.
        QTest::newRow("tick at 01:01 missing")
            << QList<QTime>{QTime(11, 1, 0), QTime(11, 1, 3), QTime(11, 1, 4)}
            << QList<QTime>{QTime(11, 1, 3)};
        // 11:00:59 still sees the 10:01:01 mark from before start; 11:30:00 runs the 11:01:01
        // reset late, unlike the fixed-hour popup; 11:30:01 does not repeat it.
        QTest::newRow("late tick, then a second in the same hour")
            << QList<QTime>{QTime(11, 0, 59), QTime(11, 30, 0), QTime(11, 30, 1)}
            << QList<QTime>{QTime(11, 30, 0)};
        // The jump from 10:30 to 13:45 passes three marks yet gives a single reset.
        QTest::newRow("long gap runs once")
            << QList<QTime>{QTime(10, 30, 0), QTime(13, 45, 0)} << QList<QTime>{QTime(13, 45, 0)};
    }
    void taskReset()
    {
        QFETCH(QList<QTime>, ticks);
        QFETCH(QList<QTime>, expected);
        // Starting at 10:05:00 puts the current hour's mark behind start in every row.
        startAt(at(10, 10, 5, 0));
        if (ticks.isEmpty()) {
            run(2 * 3600);
        } else {
            for (const QTime& time : ticks)
                tickAt(QDateTime(QDate(2007, 3, 10), time));
        }
        QList<QTime> resets;
        for (const QDateTime& when : host->taskResets)
            resets.append(when.time());
        QCOMPARE(resets, expected);
    }

    void noTaskResetForAMarkBeforeStart()
    {
        // The 10:01:01 mark is four seconds behind start, and 3000 seconds end at 10:51:05, before
        // the next mark.
        startAt(at(10, 10, 1, 5));
        run(3000);
        QVERIFY(host->taskResets.isEmpty());
    }

    void geometrySaved_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("saved");
        QTest::newRow("visible") << true << false << true;
        QTest::newRow("minimised") << true << true << false;
        QTest::newRow("hidden") << false << false << false;
    }
    void geometrySaved()
    {
        QFETCH(bool, visible);
        QFETCH(bool, minimized);
        QFETCH(bool, saved);
        // Ten ticks from 12:00:02 pass the marks at 12:00:05 and 12:00:10, and neither saves,
        // since nothing has moved yet.
        startAt(at(10, 12, 0, 2));
        run(10); // the first 5-second mark only remembers the geometry
        QVERIFY(!env->logText().contains("S-a schimbat dimensiunea sau pozitia"));
        host->visible = visible;
        host->minimized = minimized;
        host->geometry = QRect(333, 222, 800, 600);
        // The next mark, 12:00:15, sees the new rectangle and saves it only for a window that is
        // visible and not minimised.
        run(5);
        QCOMPARE(env->logText().count("S-a schimbat dimensiunea sau pozitia ferestrei principale... salvez"),
                 saved ? 1 : 0);
        // read_window_geometry gives back the stored rectangle, or this fallback when none was
        // saved.
        WindowGeometry fallback;
        fallback.rect = QRect(1, 1, 10, 10);
        fallback.screen = host->screen;
        QCOMPARE(read_window_geometry(fallback).rect,
                 saved ? QRect(333, 222, 800, 600) : QRect(1, 1, 10, 10));
        // Thirty more seconds pass six more marks with the geometry unchanged, so there is no
        // second save.
        run(30);
        QCOMPARE(env->logText().count("S-a schimbat dimensiunea sau pozitia"), saved ? 1 : 0);
    }

    void columnWidthsSavedWithinFiveSeconds()
    {
        startAt(at(10, 12, 0, 0));
        run(7);
        QCOMPARE(host->columnWidthSaves, 0);
        scheduler->markColumnWidthsChanged();
        // Five ticks reach 12:00:12 and pass the 12:00:10 mark, where the widths are saved once.
        run(5);
        QCOMPARE(host->columnWidthSaves, 1);
        // Later marks save nothing without a new change mark.
        run(20);
        QCOMPARE(host->columnWidthSaves, 1);
        QCOMPARE(env->logText().count("S-a schimbat dimensiunea coloanelor... salvez"), 1);
    }

    void columnWidthsNotClaimedWhenNothingChanged()
    {
        // The lists marked a change, but their widths came back to what was stored.
        host->widthsToSave = false;
        startAt(at(10, 12, 0, 0));
        scheduler->markColumnWidthsChanged();
        run(10);
        // The host is still asked to save, but it reports that nothing was written, so no save
        // line is logged.
        QCOMPARE(host->columnWidthSaves, 1);
        QCOMPARE(env->logText().count("S-a schimbat dimensiunea coloanelor"), 0);
    }

    void repeatedPopup_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("replacedDatabase");
        QTest::addColumn<QList<int>>("expectedSecondsAfterStart");
        // The last popup counts as a day ago at start, so the first tick shows it.
        QTest::newRow("every 3 hours (the default): at start, then every 3 hours")
            << true << 3 << false << QList<int>{1, 3 * 3600 + 2, 6 * 3600 + 3};
        // Each repeat lands one second after its interval ends: from the popup at 1 s, a 3-hour
        // gap is 10801 s, giving 10802 and then 21603; with 2 hours the gaps are 7201 s.
        QTest::newRow("every 2 hours")
            << true << 2 << false << QList<int>{1, 2 * 3600 + 2, 4 * 3600 + 3, 6 * 3600 + 4};
        // With repeat off the clock handler shows nothing, not even at start; the once-per-run
        // popup comes from the blink instead.
        QTest::newRow("repeat off") << false << 3 << false << QList<int>{};
        // A replaced database keeps the popup away even with repeat on.
        QTest::newRow("replaced database") << true << 3 << true << QList<int>{};
    }
    void repeatedPopup()
    {
        QFETCH(bool, repeat);
        QFETCH(int, hours);
        QFETCH(bool, replacedDatabase);
        QFETCH(QList<int>, expectedSecondsAfterStart);
        settings().popup_evenimente = true;
        settings().popup_evenimente_repetare = repeat;
        settings().popup_evenimente_repetare_ore = hours;
        const QDateTime start = at(10, 8, 0, 0);
        startAt(start);
        scheduler->setReplacedDatabase(replacedDatabase);
        run(7 * 3600);
        QList<int> shown;
        for (const QDateTime& when : notices->currentEvents)
            shown.append(int(start.secsTo(when)));
        QCOMPARE(shown, expectedSecondsAfterStart);
    }

    void oncePerRunPopupFromTheBlink_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("tasksOnly");
        QTest::addColumn<int>("expected");
        // With repeat off, one counted item for today makes ten blink ticks show the popup exactly
        // once.
        QTest::newRow("shown once") << false << false << 1;
        // With repeat on, the blink leaves the popup to the clock handler, which this test never
        // calls.
        QTest::newRow("repeat on: the clock shows it") << true << false << 0;
        // A list of tasks only counts no items, so nothing is shown.
        QTest::newRow("nothing counted") << false << true << 0;
    }
    void oncePerRunPopupFromTheBlink()
    {
        QFETCH(bool, repeat);
        QFETCH(bool, tasksOnly);
        QFETCH(int, expected);
        settings().popup_evenimente = true;
        settings().popup_evenimente_repetare = repeat;
        settings().clip_azi = true;
        settings().clip_azi_timp = 1;
        startAt(at(10, 8, 0, 0));
        FakeIcons icons;
        FakeTrayHost trayHost;
        TrayIcon tray(icons, trayHost, nullptr, [] { return false; });
        scheduler->setTrayIcon(&tray);
        tray.ref_lst({CurentRow{"Ana", QDate(2007, 3, 10), 1, tasksOnly ? kCurentTask : kCurentContact, ""}},
                     QDate(2007, 3, 10));
        for (int i = 0; i < 10; ++i) {
            clock->advanceSeconds(1);
            scheduler->blinkTick();
        }
        QCOMPARE(notices->currentEvents.size(), expected);
        // currentEventsPopupShown reports whether the once-per-run popup has been used.
        QCOMPARE(scheduler->currentEventsPopupShown(), expected == 1);
    }

    void blinkTimerFollowsIntervalAndQuiet()
    {
        // Built without startAt, so the real timers keep running and their state can be read.
        clock = std::make_unique<FakeClock>(at(10, 8, 0, 0));
        scheduler = std::make_unique<Scheduler>(*clock, *host, *notices);
        scheduler->start(clock->now(), host->screen);
        // No blink interval has been set yet, so the blink timer is not running.
        QVERIFY(!scheduler->isBlinkTimerActive());
        scheduler->setBlinkInterval(1000);
        QVERIFY(scheduler->isBlinkTimerActive());
        scheduler->setQuiet(true);
        QVERIFY(!scheduler->isBlinkTimerActive());
        scheduler->setQuiet(false);
        QVERIFY(scheduler->isBlinkTimerActive());
        // An interval of zero stops the blink as well.
        scheduler->setBlinkInterval(0);
        QVERIFY(!scheduler->isBlinkTimerActive());
        scheduler->stop();
    }

    void blinkPausesWhileTheTrayIsRenewed_data()
    {
        QTest::addColumn<bool>("periodicRenewal");
        QTest::addColumn<QList<int>>("phases");
        // 18:59 toggles; 19:00, 19:01 and 19:02 are paused; 19:03 and 19:04 toggle.
        QTest::newRow("renewed every 19 minutes") << true << QList<int>{1, 1, 1, 1, 0, 1};
        QTest::newRow("tray keeps its icon: no pause") << false << QList<int>{1, 0, 1, 0, 1, 0};
    }
    void blinkPausesWhileTheTrayIsRenewed()
    {
        QFETCH(bool, periodicRenewal);
        QFETCH(QList<int>, phases);
        // The six blink ticks land on 8:18:59 and on 8:19:00 through 8:19:04; 8:19:00 is a tray
        // renewal mark.
        startAt(at(10, 8, 18, 58));
        FakeIcons icons;
        FakeTrayHost trayHost;
        TrayIcon tray(icons, trayHost, nullptr, [] { return false; });
        tray.setPeriodicRenewal(periodicRenewal);
        scheduler->setTrayIcon(&tray);
        QList<int> seen;
        for (int i = 0; i < 6; ++i) {
            clock->advanceSeconds(1);
            scheduler->blinkTick();
            seen.append(tray.blinkPhase());
        }
        QCOMPARE(seen, phases);
    }

    void quietModeBringsBackTheNormalPicture()
    {
        FakeIcons icons;
        FakeTrayHost trayHost;
        // This tray reports a system tray, so the icon exists and its colour can be read.
        TrayIcon tray(icons, trayHost, nullptr, [] { return true; });
        tray.load("Pinvara");
        clock = std::make_unique<FakeClock>(at(10, 8, 0, 0));
        scheduler = std::make_unique<Scheduler>(*clock, *host, *notices);
        scheduler->setTrayIcon(&tray);
        scheduler->start(clock->now(), host->screen);
        scheduler->setBlinkInterval(1000);
        QVERIFY(scheduler->isBlinkTimerActive());
        // One blink tick toggles to the red, alternate picture.
        scheduler->blinkTick();
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::red));
        // Going quiet stops the blink timer and, in the same step, puts back the normal picture at
        // phase 0.
        scheduler->setQuiet(true);
        QCOMPARE(icon_colour(tray.systemTrayIcon()->icon()), QColor(Qt::darkBlue));
        QCOMPARE(tray.blinkPhase(), 0);
        scheduler->stop();
        // The scheduler member outlives this local tray until cleanup, so the tray is detached
        // before it goes out of scope.
        scheduler->setTrayIcon(nullptr);
    }

    void lowResolutionWarning_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("expected");
        // The warning needs a width under 1024, and 1024 itself passes; a hidden window or the
        // setting switched off also keeps it away.
        QTest::newRow("1000 wide") << 1000 << true << true << 1;
        QTest::newRow("1024 wide passes") << 1024 << true << true << 0;
        QTest::newRow("window hidden") << 1000 << false << true << 0;
        QTest::newRow("switched off") << 1000 << true << false << 0;
    }
    void lowResolutionWarning()
    {
        QFETCH(int, width);
        QFETCH(bool, visible);
        QFETCH(bool, setting);
        QFETCH(int, expected);
        settings().afiseaza_warning_rezolutie = setting;
        host->screen = QSize(width, 768);
        host->visible = visible;
        startAt(at(10, 8, 0, 0));
        // 59 ticks reach 8:00:59, before the check is due.
        run(59);
        QCOMPARE(notices->lowResolution, 0);
        // The tick at 60 s is missing: the next one still counts.
        clock->advanceSeconds(2);
        scheduler->clockTick();
        // The count stays at one over the next five minutes, so the warning comes once.
        run(300);
        QCOMPARE(notices->lowResolution, expected);
    }

    void usageMinuteEverySixtyOneSeconds()
    {
        startAt(at(10, 8, 0, 0));
        // 213 seconds hold three full 61-second periods, ending at 61, 122 and 183; the fourth
        // would end at 244.
        run(61 * 3 + 30);
        QCOMPARE(host->usageMinutes, 3);
    }

    void activityCountsVisibleOrEditing()
    {
        startAt(at(10, 8, 0, 0));
        run(10);
        host->visible = false;
        run(10);
        host->editorOpen = true;
        run(5);
        // The 10 visible seconds and the 5 hidden seconds with the editor open count; the 10
        // hidden seconds without it do not.
        QCOMPARE(session().sessionActiveSeconds, 15);
    }

    void idleHintOnceAfterHalfAnHour()
    {
        startAt(at(10, 8, 0, 0));
        scheduler->setEmptyData(true);
        // Half an hour is not enough yet; after 5400 seconds the hint has come exactly once.
        run(1800);
        QCOMPARE(notices->idle, 0);
        run(3600);
        QCOMPARE(notices->idle, 1);
    }

    void foreignWallpaperRedrawsEveryTenSeconds()
    {
        settings().wallpaper = true;
        settings().cheie_control = 42;
        // The host first reports the application's own wallpaper file under user_dir, which needs
        // no redraw.
        host->wallpaper = QDir(settings().user_dir).filePath("temp/Pinvara Wallpaper.bmp");
        startAt(at(10, 8, 0, 0));
        run(30);
        QCOMPARE(host->wallpaperRedraws, 0);
        host->wallpaper = "/home/someone/beach.jpg";
        // Within ten seconds of a foreign wallpaper appearing, the wallpaper is redrawn and logged
        // once.
        run(10);
        QCOMPARE(host->wallpaperRedraws, 1);
        QCOMPARE(env->logText().count("Gasit alt wallpaper"), 1);
    }

    void runningTimeWhileVisible()
    {
        startAt(at(10, 8, 0, 0));
        run(75);
        // Each visible second adds one, so 75 ticks give 75.
        QCOMPARE(host->lastRunningTime, 75);
    }

    void marks_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("renewal");
        QTest::addColumn<QTime>("taskReset");
        // Renewal falls on the latest :19 or :57 at or before now, so 10:18:59 falls back to 9:57
        // in the hour before.
        QTest::newRow("before 19") << QTime(10, 18, 59) << QTime(9, 57, 0) << QTime(10, 1, 1);
        QTest::newRow("at 19") << QTime(10, 19, 0) << QTime(10, 19, 0) << QTime(10, 1, 1);
        QTest::newRow("after 57") << QTime(10, 59, 59) << QTime(10, 57, 0) << QTime(10, 1, 1);
        // At 10:01:00 the 10:01:01 task reset is still ahead, so the latest mark is 9:01:01.
        QTest::newRow("before 01:01") << QTime(10, 1, 0) << QTime(9, 57, 0) << QTime(9, 1, 1);
    }
    void marks()
    {
        QFETCH(QTime, now);
        QFETCH(QTime, renewal);
        QFETCH(QTime, taskReset);
        const QDateTime when(QDate(2007, 3, 10), now);
        QCOMPARE(marks::trayRenewal(when).time(), renewal);
        QCOMPARE(marks::hourlyTaskReset(when).time(), taskReset);
    }
};

QTEST_MAIN(SchedulerTest)
#include "scheduler_qtest.moc"
