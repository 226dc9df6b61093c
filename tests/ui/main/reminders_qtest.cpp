// A new user's reminder, through the main window: a birthday today shows a notice; "10 min"
// brings it back ten minutes later, also across a restart; "done" stops it for the day.
#include "core/clock.h"
#include "core/session.h"
#include "core/settings.h"
#include "main_window_fixture.h"
#include "notify/notice_window.h"
#include "notify/notices.h"
#include "notify/reminder_book.h"
#include "notify/scheduler.h"
#include "notify/tray_icon.h"
#include "records/reminder_hold.h"
#include "store/connection.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// 13 March 2026, a Friday.
const QDateTime kStart(QDate(2026, 3, 13), QTime(18, 0));

QStringList texts(const NoticeWindow& window)
{
    QStringList result;
    for (const NoticeItem& item : window.items())
        if (!item.text.isEmpty())
            result.append(item.text);
    return result;
}

bool clickItem(NoticeWindow& window, int id)
{
    for (const NoticeItem& item : window.items()) {
        if (item.id == id) {
            QTest::mouseClick(&window, Qt::LeftButton, {}, item.rect.center());
            return true;
        }
    }
    return false;
}

} // namespace

class RemindersTest : public QObject {
    Q_OBJECT

private:
    Form0& start(MainWindowFixture& fixture)
    {
        session().start = fixture.clock.now();
        Form0& window = fixture.createAndLoad();
        window.scheduler()->stop(); // the test gives the ticks
        return window;
    }
    // The once-per-run notice of what is due, a few seconds after the start.
    void showDueNotice(MainWindowFixture& fixture)
    {
        fixture.clock.advanceSeconds(3);
        fixture.window->scheduler()->blinkTick();
    }
    // Seconds pass with the program running.
    void run(MainWindowFixture& fixture, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            fixture.clock.advanceSeconds(1);
            fixture.window->reminderBook()->tick();
        }
    }

private slots:
    void aBirthdaySnoozedTenMinutesComesBackThenDoneStopsIt()
    {
        MainWindowFixture fixture;
        fixture.setNow(kStart);
        add_contact(fixture.env.db(), QStringLiteral("Ana"), QStringLiteral("-"), QDate(1990, 3, 13));
        settings().popup_evenimente = true;
        settings().popup_evenimente_repetare = false;
        settings().clip_azi = true;
        settings().clip_azi_timp = 1;
        Form0& window = start(fixture);
        NoticeWindow& notice = *window.notices()->window();
        showDueNotice(fixture);
        QVERIFY(notice.isVisible());
        QVERIFY(texts(notice).contains(QStringLiteral("Today: Ana's birthday")));

        QVERIFY(clickItem(notice, kNoticeSnoozeTenMinutes));
        QVERIFY(!notice.isVisible());
        QCOMPARE(window.reminderBook()->snoozed().size(), 1);
        run(fixture, 9 * 60 + 50);
        QVERIFY(!notice.isVisible());
        run(fixture, 10);
        QVERIFY(notice.isVisible());
        QVERIFY(texts(notice).contains(QStringLiteral("Today: Ana's birthday")));
        QVERIFY(window.reminderBook()->snoozed().isEmpty());

        QVERIFY(clickItem(notice, kNoticeReminderDone));
        QVERIFY(!notice.isVisible());
        // The hourly notice of what is due leaves it out for the rest of the day.
        window.notices()->window()->dismiss();
        QVERIFY(window.reminderBook()->remindable(read_curent(open_database())).isEmpty());
        fixture.clock.set(QDateTime(kStart.date().addDays(1), QTime(9, 0)));
        QCOMPARE(
            window.reminderBook()->remindable({CurentRow{"Ana", kStart.date().addDays(1), 1, 1, {}}}).size(),
            1);
    }

    // Quit after the snooze and start again before its time: it still comes back, once.
    void aSnoozeComesBackAfterARestart()
    {
        MainWindowFixture fixture;
        fixture.setNow(kStart);
        add_contact(fixture.env.db(), QStringLiteral("Ana"), QStringLiteral("-"), QDate(1990, 3, 13));
        settings().popup_evenimente = true;
        settings().popup_evenimente_repetare = false;
        {
            Form0& window = start(fixture);
            showDueNotice(fixture);
            QVERIFY(clickItem(*window.notices()->window(), kNoticeSnoozeTenMinutes));
            fixture.window.reset(); // quit
        }
        fixture.clock.advanceSeconds(4 * 60);
        Form0& window = start(fixture);
        NoticeWindow& notice = *window.notices()->window();
        showDueNotice(fixture); // the notice at start leaves the snoozed birthday out
        QVERIFY(!notice.isVisible() || !texts(notice).join(' ').contains("Ana"));
        // The tray lists it under "Snoozed".
        QMenu* snoozed = window.findChild<QMenu*>(QStringLiteral("Snoozed"));
        QVERIFY(snoozed);
        QVERIFY(window.trayIcon()->menu()->actions().contains(snoozed->menuAction()));
        emit snoozed->aboutToShow();
        QCOMPARE(snoozed->actions().size(), 1);
        QVERIFY(snoozed->actions()[0]->text().startsWith("Ana's birthday (until 18:10)"));

        run(fixture, 6 * 60);
        QVERIFY(notice.isVisible());
        QVERIFY(texts(notice).contains(QStringLiteral("Today: Ana's birthday")));
        notice.dismiss();
        run(fixture, 60);
        QVERIFY(!notice.isVisible());
    }
};

QTEST_MAIN(RemindersTest)
#include "moc_main_window_fixture.cpp"
#include "reminders_qtest.moc"
