// The scheduler's work in the main window: a new day is one announcement, after which the upcoming
// list is built once for the new day and everything that shows it follows.
#include "main_window_fixture.h"

#include "app/upcoming_list.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/settings.h"
#include "notify/scheduler.h"
#include "support/calendar_fixture.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/month_calendar.h"

#include <QTableWidget>

using namespace pinvara;
using namespace pinvara::test;

class MainWindowSchedulerHostTest : public QObject {
    Q_OBJECT

private slots:
    void new_day_builds_the_list_once_and_its_readers_follow()
    {
        MainWindowFixture fixture;
        fixture.setNow(QDateTime(QDate(2007, 3, 9), QTime(23, 59, 58))); // two seconds before midnight
        add_contact(fixture.env.db(), QStringLiteral("Ana"), 10, 3, 0);  // due on the 10th only
        settings().highlight_date = true;
        settings().clip_azi = true; // blink while something is due today
        settings().clip_azi_timp = 2;
        settings().clip_soon = false;
        Form0& window = fixture.createAndLoad();
        window.scheduler()->stop();
        window.selectTab(kTabSoon);
        QCOMPARE(window.statusText(), QStringLiteral("Nothing coming up"));
        QVERIFY(window.listHost()->content().isEmptyMessage());
        const int builds = window.upcomingList()->rebuilds();
        const auto highlighted = [&window](int day) {
            int row = 0, column = 0;
            return window.calendar()->cellOfDay(day, &row, &column) &&
                   window.calendar()->grid()->item(row, column)->background().color() ==
                       MonthGrid::todayColor();
        };
        QVERIFY(highlighted(9));
        QCOMPARE(window.scheduler()->blinkInterval(), 0);

        fixture.clock.set(QDateTime(QDate(2007, 3, 10), QTime(0, 0, 1)));
        window.scheduler()->clockTick();
        window.scheduler()->clockTick();
        QCoreApplication::processEvents();

        QCOMPARE(window.upcomingList()->rebuilds(), builds + 1);
        QCOMPARE(window.upcomingList()->day(), QDate(2007, 3, 10));
        QCOMPARE(window.scheduler()->calendarDay(), QDate(2007, 3, 10));
        QCOMPARE(window.statusText(), QStringLiteral("1 item coming up"));
        QCOMPARE(window.listHost()->content().rows.size(), 1);
        QCOMPARE(window.listHost()->content().rows.first().name, QStringLiteral("Ana"));
        // The calendar is drawn again: today is the 10th now.
        QVERIFY(highlighted(10));
        QVERIFY(!highlighted(9));
        // The tray blinks for the birthday due today.
        QCOMPARE(window.scheduler()->blinkInterval(), 2000);
    }

    // At midnight of the last day of a month the calendar on that month turns to the next; one the
    // user turned elsewhere stays.
    void the_calendar_follows_today_into_the_next_month_data()
    {
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<int>("turnedTo"); // month the user turned the calendar to; 0 for none
        QTest::addColumn<QDate>("shown");  // first day of the month shown after midnight
        const QDateTime newYearsEve(QDate(2026, 12, 31), QTime(23, 59, 58));
        const QDateTime endOfFebruary(QDate(2028, 2, 29), QTime(23, 59, 58));
        QTest::newRow("31 December: January") << newYearsEve << 0 << QDate(2027, 1, 1);
        QTest::newRow("29 February: March") << endOfFebruary << 0 << QDate(2028, 3, 1);
        QTest::newRow("turned to March: stays") << newYearsEve << 3 << QDate(2026, 3, 1);
        QTest::newRow("mid-month: stays")
            << QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)) << 0 << QDate(2026, 12, 1);
    }
    void the_calendar_follows_today_into_the_next_month()
    {
        QFETCH(QDateTime, before);
        QFETCH(int, turnedTo);
        QFETCH(QDate, shown);
        MainWindowFixture fixture;
        fixture.setNow(before);
        Form0& window = fixture.createAndLoad();
        window.scheduler()->stop();
        QCOMPARE(window.calendar()->displayedMonth(), before.date().month());
        if (turnedTo)
            window.calendar()->showMonth(turnedTo, before.date().year());

        fixture.clock.set(before.addSecs(3));
        window.scheduler()->clockTick();
        window.scheduler()->clockTick();
        QCoreApplication::processEvents();

        QCOMPARE(window.upcomingList()->day(), before.date().addDays(1));
        QCOMPARE(QDate(window.calendar()->displayedYear(), window.calendar()->displayedMonth(), 1), shown);
    }
};

QTEST_MAIN(MainWindowSchedulerHostTest)
#include "main_window_scheduler_host_qtest.moc"
#include "moc_main_window_fixture.cpp"
