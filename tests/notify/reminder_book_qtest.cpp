/*
 * Qt tests for ReminderBook and for GatedNotices. ReminderBook handles snoozes, done marks and
 * catching up on reminders missed while the program was off or asleep. GatedNotices passes notice
 * requests through a QuietGate and the book before they reach Notices. Each test starts from a
 * fresh TestEnvironment with the English language loaded and drives time with a FakeClock. Rows
 * come from the database through lista_curenta and read_curent. The book keeps its snoozes and
 * marks in the database, so building a second book stands for a restart of the program. main runs
 * both test classes in one QApplication.
 */
#include "core/clock.h"
#include "core/language.h"
#include "core/settings.h"
#include "engine/upcoming.h"
#include "notify/notice_window.h"
#include "notify/notices.h"
#include "notify/quiet_gate.h"
#include "notify/reminder_book.h"
#include "notify/snoozed_menu.h"
#include "notify_fakes.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/reminder_hold.h"
#include "records/task.h"
#include "store/connection.h"
#include "support/test_environment.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// 13 March 2026 is a Friday.
const QDate kFriday(2026, 3, 13);

// Seconds are always zero, so the times below fall on whole minutes.
QDateTime at(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

qint64 addBirthday(const QString& name, const QDate& day)
{
    Contact contact;
    contact.nume = name;
    // The birthday is stored in the year 2000 with the given month and day, and alarma is set to
    // the same date.
    contact.data = QDate(2000, day.month(), day.day());
    contact.alarma = contact.data; // reminded on the day
    contact.aniversare = true;
    return insert_contact(open_database(), contact);
}

qint64 addEvent(const QString& name, const QDate& day)
{
    Event event;
    event.denumire = name;
    event.data = day;
    return insert_event(open_database(), event);
}

QStringList namesOf(const QList<CurentRow>& rows)
{
    QStringList names;
    for (const CurentRow& row : rows)
        names.append(row.nume);
    return names;
}

QStringList namesOf(const QList<MissedReminder>& missed)
{
    QStringList names;
    for (const MissedReminder& item : missed)
        names.append(item.row.nume);
    return names;
}

QList<ReminderRef> refsOf(const QList<CurentRow>& rows)
{
    QList<ReminderRef> refs;
    for (const CurentRow& row : rows)
        refs.append(ReminderRef{row.tip, row.id, row.data});
    return refs;
}

// Rebuilds the stored current list for the day and then reads it back, so each call replaces what
// an earlier call stored.
QList<CurentRow> upcoming(const QDate& day)
{
    lista_curenta(open_database(), day);
    return read_curent(open_database());
}

} // namespace

class ReminderBookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeClock> clock;

private slots:
    // Runs before each test: snoozing until morning uses 8 o'clock, quiet hours are off, and the
    // clock starts on Friday at 18:00.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(load_language("english.xml", nullptr));
        settings().snooze_morning_hour = 8;
        settings().quiet_hours = false;
        clock = std::make_unique<FakeClock>(at(kFriday, 18, 0));
    }
    void cleanup()
    {
        // Objects are released in the reverse order of their creation.
        clock.reset();
        env.reset();
    }

    // A birthday today, snoozed for ten minutes: out of the notices until then, back at its
    // time once, even through a restart in between.
    void aSnoozeComesBackAtItsTimeThroughARestart()
    {
        addBirthday("Ana", kFriday);
        const QList<CurentRow> today = upcoming(kFriday);
        QCOMPARE(namesOf(today), QStringList{"Ana"});
        {
            ReminderBook book(*clock);
            book.start();
            QCOMPARE(namesOf(book.remindable(today)), QStringList{"Ana"});
            book.apply(ReminderAction::SnoozeTenMinutes, refsOf(today));
            QVERIFY(book.remindable(today).isEmpty());
            QCOMPARE(book.snoozed().size(), 1);
            QCOMPARE(book.snoozed()[0].until, at(kFriday, 18, 10));
            QCOMPARE(book.snoozed()[0].name, QString("Ana"));
        } // quit

        // Four minutes pass while the program is off: 18:04 is still before the snooze ends at
        // 18:10.
        clock->advanceSeconds(4 * 60);
        ReminderBook book(*clock);
        QSignalSpy ended(&book, &ReminderBook::snoozesEnded);
        QSignalSpy away(&book, &ReminderBook::missedWhileAway);
        book.start();
        QVERIFY(book.remindable(today).isEmpty());
        // 359 one-second ticks reach 18:09:59, one second short of the snooze's end.
        for (int second = 0; second < 6 * 60 - 1; ++second) {
            clock->advanceSeconds(1);
            book.tick();
        }
        QCOMPARE(ended.count(), 0);
        clock->advanceSeconds(1);
        book.tick();
        // A second tick at the same instant checks that the end is reported only once.
        book.tick();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(namesOf(ended[0][0].value<QList<CurentRow>>()), QStringList{"Ana"});
        // A snooze that ends while the program is running comes through snoozesEnded, not as
        // missed.
        QCOMPARE(away.count(), 0);
        QCOMPARE(namesOf(book.remindable(today)), QStringList{"Ana"});
        QVERIFY(book.snoozed().isEmpty());
    }

    // Killed between a snooze and its time: the next start shows it once, as missed, and never again.
    void aSnoozeThatEndedWhileOffIsShownOnce()
    {
        addBirthday("Ana", kFriday);
        const QList<CurentRow> today = upcoming(kFriday);
        {
            ReminderBook book(*clock);
            book.start();
            book.apply(ReminderAction::SnoozeHour, refsOf(today));
        } // killed: nothing else is written
        // The hour's snooze ran from 18:00 to 19:00, so by 20:00 it ended while the program was
        // off.
        clock->set(at(kFriday, 20, 0));
        // The first start reports the snooze as missed; the second start reports nothing, which
        // shows that the report itself was stored.
        for (int start = 0; start < 2; ++start) {
            ReminderBook book(*clock);
            QSignalSpy away(&book, &ReminderBook::missedWhileAway);
            QSignalSpy ended(&book, &ReminderBook::snoozesEnded);
            book.start();
            book.tick();
            QCOMPARE(ended.count(), 0);
            if (start == 0) {
                QCOMPARE(away.count(), 1);
                QCOMPARE(namesOf(away[0][0].value<QList<MissedReminder>>()), QStringList{"Ana"});
            } else {
                QCOMPARE(away.count(), 0);
            }
        }
    }

    void doneStopsAReminderForTheDay()
    {
        addBirthday("Ana", kFriday);
        addEvent("Dentist", kFriday);
        ReminderBook book(*clock);
        book.start();
        const QList<CurentRow> today = upcoming(kFriday);
        QCOMPARE(namesOf(today), (QStringList{"Ana", "Dentist"}));
        // mid(0, 1) is Ana's row only, so Dentist stays remindable.
        book.apply(ReminderAction::Done, refsOf(today.mid(0, 1)));
        QCOMPARE(namesOf(book.remindable(today)), QStringList{"Dentist"});
        clock->set(at(kFriday, 23, 59));
        QCOMPARE(namesOf(book.remindable(today)), QStringList{"Dentist"});
        // At midnight the done mark no longer applies, and both rows are remindable again.
        clock->set(at(kFriday.addDays(1), 0, 0));
        QCOMPARE(book.remindable(today).size(), 2);
    }

    void doneMarksATaskDone()
    {
        Task task;
        task.nume = "Taxes";
        task.alert_task = 1;
        const qint64 id = insert_task(open_database(), task);
        ReminderBook book(*clock);
        QSignalSpy tasks(&book, &ReminderBook::tasksChanged);
        // Done on a task emits tasksChanged and stores status 3, after which the task drops out of
        // the rebuilt current list.
        book.apply(ReminderAction::Done, {ReminderRef{kCurentTask, id, QDate(2027, 1, 1)}});
        QCOMPARE(tasks.count(), 1);
        QCOMPARE(read_task(open_database(), id).status, 3);
        QVERIFY(!namesOf(upcoming(kFriday)).contains("Taxes"));
    }

    void snoozeUntilMorningUsesTheOptionsHour()
    {
        settings().snooze_morning_hour = 7;
        ReminderBook book(*clock);
        // No row with id 3 is inserted; the snooze is made from the reference alone, and from
        // 18:00 it runs until 07:00 on Saturday.
        book.apply(ReminderAction::SnoozeUntilMorning, {ReminderRef{kCurentEvent, 3, kFriday}});
        QCOMPARE(book.snoozed()[0].until, at(kFriday.addDays(1), 7));
    }

    void aSnoozeCanBeBroughtForwardOrCancelled()
    {
        ReminderBook book(*clock);
        book.start();
        QSignalSpy ended(&book, &ReminderBook::snoozesEnded);
        book.apply(ReminderAction::SnoozeHour,
                   {ReminderRef{kCurentEvent, 3, kFriday}, ReminderRef{kCurentEvent, 4, kFriday}});
        // Bringing a snooze forward emits snoozesEnded at once with that row only; the cancel that
        // follows emits nothing.
        book.bringForward(kCurentEvent, 3);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended[0][0].value<QList<CurentRow>>()[0].id, 3);
        book.cancel(kCurentEvent, 4);
        QVERIFY(book.snoozed().isEmpty());
        // A hand-built row with the cancelled id shows that cancelling also keeps the item out for
        // the rest of the day.
        const QList<CurentRow> rows{CurentRow{"Dentist", kFriday, 4, kCurentEvent, {}}};
        QVERIFY(book.remindable(rows).isEmpty()); // cancelled: not again today
        // An hour later, the old end time of 19:00 has passed without a second signal.
        clock->advanceSeconds(3600);
        book.tick();
        QCOMPARE(ended.count(), 1);
    }

    // A database out of reach is said once in the log, not every second.
    void aFailingTickIsLoggedOnce()
    {
        ReminderBook book(*clock);
        book.start();
        // Dropping the table makes each tick's read fail; three failing ticks must leave the log
        // message only once.
        open_database().execute("DROP TABLE snoozed_reminder");
        for (int second = 0; second < 3; ++second) {
            clock->advanceSeconds(1);
            book.tick();
        }
        QCOMPARE(env->logText().count("Amanarile nu au putut fi citite"), 1);
    }

    // The tray's "Snoozed" menu lists each snooze with its return, and acts on it.
    void theSnoozedMenuBringsForwardAndCancels()
    {
        ReminderBook book(*clock);
        book.start();
        // With nothing snoozed, the menu holds a single disabled placeholder.
        SnoozedMenu menu(book, *clock);
        menu.refill();
        QCOMPARE(menu.actions().size(), 1);
        QVERIFY(!menu.actions()[0]->isEnabled());
        QCOMPARE(menu.actions()[0]->text(), QString("Nothing is snoozed"));

        addBirthday("Ana", kFriday);
        addEvent("Dentist", kFriday);
        const QList<CurentRow> today = upcoming(kFriday);
        // Ana is snoozed until 18:10 today; Dentist is snoozed until 08:00 on Saturday the 14th,
        // the morning hour set in init.
        book.apply(ReminderAction::SnoozeTenMinutes, refsOf(today.mid(0, 1)));
        book.apply(ReminderAction::SnoozeUntilMorning, refsOf(today.mid(1, 1)));
        menu.refill();
        QCOMPARE(menu.actions().size(), 2);
        // A return on the same day shows only the time; a later day adds the weekday and the day
        // of the month.
        QCOMPARE(menu.actions()[0]->text(), QString("Ana's birthday (until 18:10)"));
        QCOMPARE(menu.actions()[1]->text(), QString("Dentist (until Saturday (14) 08:00)"));
        QMenu* dentist = menu.actions()[1]->menu();
        QVERIFY(dentist);
        QCOMPARE(dentist->accessibleName(), QString("Dentist"));

        QSignalSpy ended(&book, &ReminderBook::snoozesEnded);
        // Each entry's submenu has bring-forward as its first action and cancel as its second.
        dentist->actions()[0]->trigger(); // remind me now
        QCOMPARE(ended.count(), 1);
        QCOMPARE(namesOf(ended[0][0].value<QList<CurentRow>>()), QStringList{"Dentist"});
        menu.refill();
        // After the refill only Ana's entry is left, so it is now at index 0.
        menu.actions()[0]->menu()->actions()[1]->trigger(); // cancel Ana's
        QVERIFY(book.snoozed().isEmpty());
        QVERIFY(book.remindable(today.mid(0, 1)).isEmpty());
    }

    // Off from Friday evening to Monday morning: Saturday's birthday and Sunday's event are shown
    // together, newest first, once; Monday's own items are left to Monday's list.
    void offFromFridayEveningToMondayMorning()
    {
        // Saturday, Sunday and Monday each get one item.
        addBirthday("Ana", kFriday.addDays(1));
        addEvent("Concert", kFriday.addDays(2));
        addEvent("Dentist", kFriday.addDays(3));
        {
            ReminderBook book(*clock);
            book.start();
            clock->set(at(kFriday, 19, 30));
            // This tick at 19:30 is the last time stored before the program goes off.
            book.tick(); // the last mark of the program running
        }
        // The restart on Monday at 08:15 reports Sunday's Concert before Saturday's Ana; Monday's
        // Dentist is not counted as missed.
        clock->set(at(kFriday.addDays(3), 8, 15));
        ReminderBook book(*clock);
        QSignalSpy away(&book, &ReminderBook::missedWhileAway);
        book.start();
        QCOMPARE(away.count(), 1);
        QCOMPARE(namesOf(away[0][0].value<QList<MissedReminder>>()), (QStringList{"Concert", "Ana"}));
        // The upcoming list is today's again.
        QCOMPARE(namesOf(read_curent(open_database())), QStringList{"Dentist"});

        // A further start at the same time reports nothing, because the catch-up was stored.
        ReminderBook again(*clock);
        QSignalSpy none(&again, &ReminderBook::missedWhileAway);
        again.start();
        QCOMPARE(none.count(), 0);
    }

    // A wake from suspend is a jump of the clock between two ticks.
    void aWakeFromSuspendIsCaughtUp()
    {
        addEvent("Concert", kFriday.addDays(1));
        ReminderBook book(*clock);
        QSignalSpy away(&book, &ReminderBook::missedWhileAway);
        book.start();
        // No row with id 9 exists; the snooze is made from the reference alone and runs from 18:00
        // to 18:10.
        book.apply(ReminderAction::SnoozeTenMinutes, {ReminderRef{kCurentEvent, 9, kFriday}});
        clock->advanceSeconds(60);
        book.tick();
        QCOMPARE(away.count(), 0);
        // One tick jumps straight from 18:01 to Sunday at 09:00; this catches up Saturday's
        // Concert and the snooze that ended during the jump, in that order.
        clock->set(at(kFriday.addDays(2), 9, 0)); // slept until Sunday
        book.tick();
        QCOMPARE(away.count(), 1);
        const QList<MissedReminder> missed = away[0][0].value<QList<MissedReminder>>();
        QCOMPARE(missed.size(), 2);
        QCOMPARE(missed[0].row.nume, QString("Concert"));
        QCOMPARE(missed[1].row.id, 9);
        // The next ordinary tick adds nothing.
        clock->advanceSeconds(1);
        book.tick();
        QCOMPARE(away.count(), 1);
    }
};

// The quiet gate between the reminders and the notice window.
class GatedNoticesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeIcons> icons;
    std::unique_ptr<Notices> notices;
    std::unique_ptr<ReminderBook> book;
    std::unique_ptr<QuietGate> gate;
    std::unique_ptr<GatedNotices> gated;

    QString header() const
    {
        const auto& items = notices->window()->items();
        return items.isEmpty() ? QString() : items[0].text;
    }

private slots:
    // Quiet hours run from 22:00 to 07:00 and the clock starts at 21:00, outside them; Ana's
    // birthday makes the current list one row long.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(load_language("english.xml", nullptr));
        settings().popup_evenimente_timp = 15;
        settings().popup_ora_fixa_timp = 5;
        settings().quiet_hours = true;
        settings().quiet_from = 22;
        settings().quiet_to = 7;
        clock = std::make_unique<FakeClock>(at(kFriday, 21, 0));
        icons = std::make_unique<FakeIcons>();
        notices = std::make_unique<Notices>(*clock, *icons);
        book = std::make_unique<ReminderBook>(*clock);
        gate = std::make_unique<QuietGate>(*clock);
        gated = std::make_unique<GatedNotices>(*notices, *book, *gate);
        addBirthday("Ana", kFriday);
        lista_curenta(open_database(), kFriday);
    }
    void cleanup()
    {
        // gated is released first because it holds references to notices, the book and the gate.
        gated.reset();
        gate.reset();
        book.reset();
        notices.reset();
        env.reset();
    }

    void quietHours_data()
    {
        // When from is greater than to, the quiet window wraps past midnight: 22 to 7 holds at
        // 23:00 and 06:59 but not at 07:00. Rows with 12 to 14 cover a window within one day.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("holds");
        QTest::newRow("night window, evening") << 22 << 7 << QTime(23, 0) << true;
        QTest::newRow("night window, dawn") << 22 << 7 << QTime(6, 59) << true;
        QTest::newRow("night window, day") << 22 << 7 << QTime(7, 0) << false;
        QTest::newRow("day window") << 12 << 14 << QTime(13, 30) << true;
        QTest::newRow("outside a day window") << 12 << 14 << QTime(21, 0) << false;
    }
    void quietHours()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QTime, time);
        QFETCH(bool, holds);
        settings().quiet_from = from;
        settings().quiet_to = to;
        clock->set(QDateTime(kFriday, time));
        QCOMPARE(gate->holds(), holds);
        // Turning the setting off releases the gate whatever the time.
        settings().quiet_hours = false;
        QVERIFY(!gate->holds());
    }

    void theDesktopsDoNotDisturbHoldsToo()
    {
        bool desktopQuiet = false;
        // The callback is asked again at each holds() call, since flipping the captured flag
        // changes the answer without registering it again.
        gate->setDesktopDoNotDisturb([&desktopQuiet] { return desktopQuiet; });
        QVERIFY(!gate->holds());
        desktopQuiet = true;
        QVERIFY(gate->holds());
    }

    // In quiet hours the reminders wait and come after, once; a full hour is not told later.
    void noticesWaitForTheQuietHoursToEnd()
    {
        // At 22:30 all three requests are held, and at 06:59 they are still held.
        clock->set(at(kFriday, 22, 30));
        gated->showCurrentEvents();
        gated->showCurrentEvents();
        gated->showFixedHour();
        QVERIFY(!notices->window()->isVisible());
        QVERIFY(gated->isHolding());
        clock->set(at(kFriday.addDays(1), 6, 59));
        gated->tick();
        QVERIFY(!notices->window()->isVisible());
        // At 07:00 one notice of current events appears: the two requests became one, and the held
        // full hour is not shown.
        clock->set(at(kFriday.addDays(1), 7, 0));
        gated->tick();
        QVERIFY(notices->window()->isVisible());
        QCOMPARE(header(), QString("One event follows"));
        QVERIFY(!gated->isHolding());
        notices->window()->dismiss();
        // After dismissal a further tick shows nothing, so held requests come out only once.
        gated->tick();
        QVERIFY(!notices->window()->isVisible());
    }

    void snoozedAndDoneItemsAreLeftOutOfTheNotice()
    {
        const QList<CurentRow> rows = read_curent(open_database());
        // The only current row is snoozed, so the request that follows has nothing to show.
        book->apply(ReminderAction::SnoozeTenMinutes, refsOf(rows));
        gated->showCurrentEvents();
        QVERIFY(!notices->window()->isVisible());
        // Ten minutes later the tick ends the snooze and shows the notice, with Ana's item right
        // after the header.
        clock->advanceSeconds(600);
        gated->tick(); // the snooze ends: the item is shown again
        QVERIFY(notices->window()->isVisible());
        QVERIFY(notices->window()->items().size() > 2);
        QCOMPARE(notices->window()->items()[1].text, QString("Today: Ana's birthday"));
    }

    // Items that come back show as the list has them now: in its order, a task with its state.
    void returnedItemsShowAsListedNow()
    {
        Task task;
        task.nume = "Taxes";
        task.alert_task = 1;
        const qint64 taxes = insert_task(open_database(), task); // waiting
        const qint64 concert = addEvent("Concert", kFriday);
        lista_curenta(open_database(), kFriday);
        // The rows are passed as Taxes, Concert, Gone; they are shown in the current list's order,
        // with the task's state. Gone has no row in that list and is shown after the listed ones.
        gated->showReturned({CurentRow{"Taxes", QDate(2027, 1, 1), taxes, kCurentTask, {}},
                             CurentRow{"Concert", kFriday, concert, kCurentEvent, {}},
                             CurentRow{"Gone", kFriday, 999, kCurentEvent, {}}});
        QStringList lines;
        for (const NoticeItem& item : notices->window()->items())
            lines.append(item.text);
        // mid(1, 3) skips the header line.
        QCOMPARE(lines.mid(1, 3),
                 (QStringList{"Today: Concert", "Task not started yet: Taxes", "Today: Gone"}));
    }

    // A reminder that came back is not swept away by the full hour a few seconds later.
    void theFullHourDoesNotReplaceAReminder()
    {
        // The returned reminder appears at 20:59:54, six seconds before the full hour.
        clock->set(QDateTime(kFriday, QTime(20, 59, 54)));
        gated->showReturned(read_curent(open_database()));
        clock->set(at(kFriday, 21, 0));
        gated->showFixedHour();
        QCOMPARE(header(), QString("One event follows"));
        notices->window()->dismiss();
        // Once the reminder is dismissed, the full-hour notice shows at its own 200 by 70 size.
        gated->showFixedHour();
        QVERIFY(notices->window()->isVisible());
        QCOMPARE(notices->window()->size(), QSize(200, 70)); // the full-hour notice
    }

    void theAwayNoticeListsWhatWasMissedAndStays()
    {
        // Three items missed on Thursday, Wednesday and Tuesday, with ids 1 to 3, each due at
        // midnight of its day.
        clock->set(at(kFriday, 12, 0));
        QList<MissedReminder> missed;
        for (int i = 0; i < 3; ++i)
            missed.append(
                {CurentRow{QString("Item %1").arg(i), kFriday.addDays(-1 - i), i + 1, kCurentEvent, {}},
                 at(kFriday.addDays(-1 - i), 0)});
        gated->showAway(missed);
        NoticeWindow& window = *notices->window();
        QVERIFY(window.isVisible());
        QVERIFY(window.staysUntilClosed());
        QCOMPARE(window.items()[0].text, QString("While you were away"));
        QCOMPARE(window.items()[1].text, QString("Thursday (12): Item 0"));
        // The current items wait behind it.
        gated->showCurrentEvents();
        QCOMPARE(window.items()[0].text, QString("While you were away"));
        window.dismiss();
        QCOMPARE(window.items()[0].text, QString("One event follows"));
        QVERIFY(window.items()[1].text.contains("Ana"));
    }
};

int main(int argc, char** argv)
{
    // A QApplication is created because the tests build windows and menus; the two results are
    // OR-ed so that a failure in either class makes the status nonzero.
    QApplication app(argc, argv);
    int status = 0;
    {
        ReminderBookTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        GatedNoticesTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "reminder_book_qtest.moc"
