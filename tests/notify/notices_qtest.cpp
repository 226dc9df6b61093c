/*
 * Tests the notices Pinvara draws in its own window, with no desktop service linked: how
 * current_events_content turns rows into a header and dated lines, how NoticeWindow sizes, places
 * and times itself, and what clicking its items emits. Each test gets a fresh TestEnvironment, a
 * FakeClock fixed at 15:00:04 on kToday, FakeIcons and a Notices built from them, with display
 * times of 15 seconds for current events and 5 for the fixed hour. Tests read the window through
 * window() and check its items, size, flags and the signals reminderAnswered,
 * showUpcomingRequested and showProgramRequested. cleanup frees the notices before the
 * environment.
 */
#include "core/clock.h"
#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "notify/current_events.h"
#include "notify/notice_window.h"
#include "notify/notices.h"
#include "notify_fakes.h"
#include "support/test_environment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Day offsets read from this date: +1 is Tomorrow, +2 is Monday (12), +3 is Tuesday (13).
const QDate kToday(2007, 3, 10); // a Saturday

// Every row gets id 1; a test that needs two refs told apart changes the id itself, as answers
// does.
CurentRow row(const QString& name, const QDate& date, int tip, const QString& extra = QString())
{
    return CurentRow{name, date, 1, tip, extra};
}

// All rows are events due two days on, so each line reads "Monday (12): Event n".
QList<CurentRow> events(int count)
{
    QList<CurentRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append(row(QString("Event %1").arg(i + 1), kToday.addDays(2), kCurentEvent));
    return rows;
}

// The texts of the notice's items, in order.
QStringList texts(const NoticeWindow& window)
{
    // Items with empty text are skipped, so the list holds only the words a reader sees, in item
    // order.
    QStringList result;
    for (const NoticeItem& item : window.items())
        if (!item.text.isEmpty())
            result.append(item.text);
    return result;
}

void clickItem(NoticeWindow& window, int id)
{
    for (const NoticeItem& item : window.items()) {
        if (item.id == id) {
            // Clicks the centre of the item's rectangle, so the window's own hit test picks the
            // item.
            QTest::mouseClick(&window, Qt::LeftButton, {}, item.rect.center());
            return;
        }
    }
    QFAIL("no item with that id");
}

} // namespace

class NoticesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeIcons> icons;
    std::unique_ptr<Notices> notices;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        QVERIFY(load_language("english.xml", nullptr));
        settings().popup_evenimente_timp = 15;
        settings().popup_ora_fixa_timp = 5;
        clock = std::make_unique<FakeClock>(QDateTime(kToday, QTime(15, 0, 4)));
        icons = std::make_unique<FakeIcons>();
        notices = std::make_unique<Notices>(*clock, *icons);
    }
    void cleanup()
    {
        notices.reset();
        env.reset();
    }

    void lineTexts_data()
    {
        QTest::addColumn<CurentRow>("item");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("icon");
        // Each kind of row has its own wording and icon; tasks ignore their date and take their
        // state from extra, 1 for not started and 2 for in progress.
        QTest::newRow("birthday today") << row("Ana", kToday, kCurentContact) << "Today: Ana's birthday"
                                        << "balon.ico";
        QTest::newRow("holiday tomorrow")
            << row("Easter", kToday.addDays(1), kCurentHoliday) << "Tomorrow: Easter"
            << "clopotei.ico";
        QTest::newRow("event in 3 days")
            << row("Dentist", kToday.addDays(3), kCurentEvent) << "Tuesday (13): Dentist"
            << "event.ico";
        QTest::newRow("task waiting")
            << row("Taxes", QDate(2000, 1, 1), kCurentTask, "1") << "Task not started yet: Taxes"
            << "task.ico";
        QTest::newRow("task in progress")
            << row("Taxes", QDate(2000, 1, 1), kCurentTask, "2") << "Task still in progress: Taxes"
            << "task.ico";
    }
    void lineTexts()
    {
        QFETCH(CurentRow, item);
        QFETCH(QString, line);
        QFETCH(QString, icon);
        const CurrentEventsContent content = current_events_content({item}, kToday);
        // A single row uses the singular header.
        QCOMPARE(content.header, lang("urmeaza_1_ev"));
        QCOMPARE(content.lines.size(), 1);
        QCOMPARE(content.lines[0].text, line);
        QCOMPARE(content.lines[0].icon, icon);
    }

    void headerCountsEveryRow()
    {
        // Zero rows still get the counted form, with 0.
        QCOMPARE(current_events_content({}, kToday).header, text_cu_numar("urmeaza_x_ev", 0));
        QCOMPARE(current_events_content(events(3), kToday).header, text_cu_numar("urmeaza_x_ev", 3));
        QVERIFY(!lang("urmeaza_1_ev").isEmpty());
    }

    void moreThanFiftyItems_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        // At most 50 rows are listed, and beyond that one more line counts the rest, so 120 rows
        // give 50 lines plus "... and 70 more".
        QTest::newRow("50 fit") << 50 << 50 << "Monday (12): Event 50";
        QTest::newRow("51: one more") << 51 << 51 << "... and 1 more";
        QTest::newRow("120: seventy more") << 120 << 51 << "... and 70 more";
    }
    void moreThanFiftyItems()
    {
        QFETCH(int, count);
        QFETCH(int, lines);
        QFETCH(QString, last);
        const CurrentEventsContent content = current_events_content(events(count), kToday);
        QCOMPARE(content.lines.size(), lines);
        QCOMPARE(content.lines.last().text, last);
        QCOMPARE(content.header, text_cu_numar("urmeaza_x_ev", count));
    }

    void currentEventsNoticeSize_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        // Under the lines, one line of answers (snooze, done).
        QTest::newRow("one") << 1 << QSize(300, 93);
        // Each line adds 15 pixels: 93 for one row, 138 for four, and 60 with no rows, where the
        // answer line goes too.
        QTest::newRow("four") << 4 << QSize(300, 138);
        QTest::newRow("none") << 0 << QSize(300, 60);
    }
    void currentEventsNoticeSize()
    {
        QFETCH(int, count);
        QFETCH(QSize, size);
        notices->showCurrentEvents(events(count));
        NoticeWindow& window = *notices->window();
        QCOMPARE(window.size(), size);
        QVERIFY(window.isVisible());
        // 15 seconds from popup_evenimente_timp, in milliseconds, with a one-second fade.
        QCOMPARE(window.displayMs(), 15000);
        QCOMPARE(window.animationMs(), 1000);
        QVERIFY(env->logText().contains("] Creat popup evenimente curente"));
    }

    void longListStaysOnTheScreen()
    {
        notices->showCurrentEvents(events(120));
        const NoticeWindow& window = *notices->window();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(window.height() <= area.height());
        // Lines that fit below the 60-pixel top and above the 18-pixel answer row at 15 pixels
        // each, less one for the count line; a 1040-pixel area gives 64 - 1 = 63, capped at 50, so
        // "... and 70 more" and a height of 60 + 15 * 51 + 18 = 843.
        const int shown = (area.height() - 60 - 18) / 15 - 1;
        QVERIFY(texts(window).contains(text_cu_numar("pop_si_inca_x", 120 - qMin(shown, 50))));
        QCOMPARE(window.height(), 60 + 15 * (qMin(shown, 50) + 1) + 18);
    }

    void noticeSitsAtTheCornerWithoutFocus()
    {
        notices->showCurrentEvents(events(2));
        NoticeWindow& window = *notices->window();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame ends within 10 pixels of the available area's bottom-right corner.
        QVERIFY(qAbs(window.frameGeometry().right() - area.right()) <= 10);
        QVERIFY(qAbs(window.frameGeometry().bottom() - area.bottom()) <= 10);
        const Qt::WindowFlags flags = window.windowFlags();
        // A frameless tool window kept on top that takes no focus and shows without activating.
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
        // The fade-in ends at kOpacity.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), NoticeWindow::kOpacity, 3000);
    }

    void answers_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("action");
        QTest::newRow("ten minutes") << int(kNoticeSnoozeTenMinutes) << "10 min"
                                     << int(ReminderAction::SnoozeTenMinutes);
        QTest::newRow("an hour") << int(kNoticeSnoozeHour) << "1 hour" << int(ReminderAction::SnoozeHour);
        QTest::newRow("morning") << int(kNoticeSnoozeUntilMorning) << "Tomorrow"
                                 << int(ReminderAction::SnoozeUntilMorning);
        QTest::newRow("done") << int(kNoticeReminderDone) << "Done" << int(ReminderAction::Done);
    }
    // An answer holds for every item of the notice, and closes it.
    void answers()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(int, action);
        QSignalSpy answered(notices.get(), &Notices::reminderAnswered);
        QList<CurentRow> rows = events(2);
        // row() gives every row id 1, so the second is made 2 to tell the two refs apart.
        rows[1].id = 2;
        notices->showCurrentEvents(rows);
        NoticeWindow& window = *notices->window();
        QVERIFY(texts(window).contains(text));
        clickItem(window, item);
        // One signal for the whole notice, carrying the action and a ref for every row.
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered[0][0].value<ReminderAction>(), ReminderAction(action));
        const auto refs = answered[0][1].value<QList<ReminderRef>>();
        QCOMPARE(refs.size(), 2);
        QCOMPARE(refs[1], (ReminderRef{kCurentEvent, 2, kToday.addDays(2)}));
        QVERIFY(!window.isVisible());
    }

    void theAwayNoticeOpensTheUpcomingList()
    {
        QSignalSpy open(notices.get(), &Notices::showUpcomingRequested);
        notices->showAway(events(120));
        NoticeWindow& window = *notices->window();
        // The away notice stays until closed, keeps 120 rows within the screen's height, and has
        // no answer line because its items are past.
        QVERIFY(window.staysUntilClosed());
        QVERIFY(window.height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
        QVERIFY(texts(window).last().startsWith("... and "));
        QVERIFY(!texts(window).contains("Done")); // nothing to answer: it is over
        clickItem(window, kNoticeShowUpcoming);
        QCOMPARE(open.count(), 1);
        QVERIFY(!window.isVisible());
    }

    void closeItemCloses()
    {
        notices->showCurrentEvents(events(1));
        NoticeWindow& window = *notices->window();
        QVERIFY(window.isVisible());
        clickItem(window, kNoticeCloseItem);
        QVERIFY(!window.isVisible());
    }

    void noticeGoesAwayByItself()
    {
        // Even with a display time of 0, the notice leaves by itself within four seconds.
        settings().popup_evenimente_timp = 0;
        notices->showCurrentEvents(events(1));
        QTRY_VERIFY_WITH_TIMEOUT(!notices->window()->isVisible(), 4000);
    }

    void resolutionLinkSwitchesTheNoticeOff()
    {
        settings().afiseaza_warning_rezolutie = true;
        notices->showLowResolution();
        NoticeWindow& window = *notices->window();
        // The resolution warning is wider than the others, 400 pixels.
        QCOMPARE(window.width(), 400);
        QVERIFY(texts(window).contains(lang("pop_rez_800")));
        clickItem(window, kNoticeStopResolutionWarning);
        QVERIFY(!window.isVisible());
        QVERIFY(!settings().afiseaza_warning_rezolutie);
        // The choice is stored in the registry as the text False, not only in the settings.
        QCOMPARE(read_registry("afiseaza_warning_rezolutie"), QString("False"));
        QVERIFY(env->logText().contains("] Dezactivat warning rezolutie"));
    }

    // A current-events notice on screen shows the rebuilt upcoming list; any other notice is left
    // as it is.
    void currentEventsOnScreenFollowTheUpcomingList()
    {
        notices.reset();
        env.reset();
        env = std::make_unique<TestEnvironment>(); // with the user's database this time
        QVERIFY(load_language("english.xml", nullptr));
        // The new environment starts from its own settings, so the display times are set again.
        settings().popup_evenimente_timp = 15;
        settings().popup_ora_fixa_timp = 5;
        notices = std::make_unique<Notices>(*clock, *icons);
        Database& db = env->db();
        const auto addUpcoming = [&db](const char* name, int days) {
            db.run("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?, ?, 1, 3, '-')", QString(name),
                   kToday.addDays(days));
        };
        // An empty table gives a notice with only the counted header, with 0.
        db.execute("DELETE FROM curent");
        notices->showCurrentEvents();
        NoticeWindow& window = *notices->window();
        QVERIFY(window.isVisible());
        QCOMPARE(texts(window), QStringList{text_cu_numar("urmeaza_x_ev", 0)});

        addUpcoming("Dentist", 3);
        // The visible current-events notice is rebuilt in place: header, the dated line and the
        // answer row.
        notices->followUpcomingList();
        QCOMPARE(texts(window), (QStringList{lang("urmeaza_1_ev"), "Tuesday (13): Dentist", "10 min",
                                             "1 hour", "Tomorrow", "Done"}));

        // A fixed-hour notice now on screen is not a current-events one, so the next follow leaves
        // it as it was.
        notices->showFixedHour();
        addUpcoming("Haircut", 4);
        notices->followUpcomingList();
        QCOMPARE(texts(window), QStringList{text_cu_numar("este_x_fix", "3 PM") + "! "});
    }

    void fixedHourNotice()
    {
        QSignalSpy spy(notices.get(), &Notices::showProgramRequested);
        notices->showFixedHour();
        NoticeWindow& window = *notices->window();
        // 15:00:04 reads as 3 PM in English; the trailing "! " is part of the shown text.
        QCOMPARE(texts(window), QStringList{text_cu_numar("este_x_fix", "3 PM") + "! "});
        // 5 seconds from popup_ora_fixa_timp.
        QCOMPARE(window.displayMs(), 5000);
        QVERIFY(icons->asked.contains("32_ceas.ico"));
        clickItem(window, kNoticeShowProgram);
        QCOMPARE(spy.count(), 1);
        QVERIFY(env->logText().contains("] Creat popup ora fixa"));
    }

    void textNotices_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("displayMs");
        QTest::addColumn<QString>("logLine");
        // which picks the method below; idle writes the same log line as welcome, and the no-tray
        // notice stays until closed.
        QTest::newRow("welcome") << 0 << "pop_bine_ati_venit" << 315 << 14000 << "] Creat popup bun venit";
        QTest::newRow("idle") << 1 << "msg_idle" << 310 << 14000 << "] Creat popup bun venit";
        QTest::newRow("no tray: until closed") << 3 << "msg_no_tray" << 340 << int(NoticeWindow::kUntilClosed)
                                               << "] Creat popup zona de notificare lipsa";
        QTest::newRow("import done") << 2 << "pop_succes_import" << 310 << 10000
                                     << "] Creat popup import realizat cu succes";
    }
    void textNotices()
    {
        QFETCH(int, which);
        QFETCH(QString, key);
        QFETCH(int, width);
        QFETCH(int, displayMs);
        QFETCH(QString, logLine);
        if (which == 0)
            notices->showWelcome();
        else if (which == 1)
            notices->showIdle();
        else if (which == 2)
            notices->showImportDone();
        else
            notices->showNoTray();
        const NoticeWindow& window = *notices->window();
        QVERIFY(!lang(key).isEmpty());
        QCOMPARE(texts(window), QStringList{lang(key)});
        QCOMPARE(window.width(), width);
        QCOMPARE(window.displayMs(), displayMs);
        // Each notice is logged exactly once.
        QCOMPARE(env->logText().count(logLine), 1);
        // The whole text fits in its rectangle.
        const NoticeItem* body = nullptr;
        for (const NoticeItem& item : window.items())
            if (item.text == lang(key))
                body = &item;
        QVERIFY(body);
        // Word-wrapped at the item's width with almost unlimited height, the text's bounding
        // height must fit within the item's own height.
        const QRect needed =
            QFontMetrics(window.font())
                .boundingRect(QRect(0, 0, body->rect.width(), 10000), Qt::TextWordWrap, body->text);
        QVERIFY(needed.height() <= body->rect.height());
        QVERIFY(body->rect.bottom() < window.height());
    }

    void fixedHourAsEachLanguageSaysIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Midnight reads 12 AM in English, while Romanian gives the 24-hour number.
        QTest::newRow("English afternoon") << "english.xml" << QTime(15, 0, 4) << "It's 3 PM! ";
        QTest::newRow("English midnight") << "english.xml" << QTime(0, 0, 2) << "It's 12 AM! ";
        QTest::newRow("Romanian afternoon") << "romana.xml" << QTime(15, 0, 4) << "Este ora 15! ";
        QTest::newRow("Romanian morning") << "romana.xml" << QTime(9, 0, 0) << "Este ora 9! ";
    }
    void fixedHourAsEachLanguageSaysIt()
    {
        QFETCH(QString, language);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QVERIFY(load_language(language, nullptr));
        clock->set(QDateTime(kToday, time));
        notices->showFixedHour();
        QCOMPARE(texts(*notices->window()), QStringList{text});
    }

    void noTrayNoticeStaysUntilClosed()
    {
        notices->showNoTray();
        NoticeWindow& window = *notices->window();
        QVERIFY(window.staysUntilClosed());
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), NoticeWindow::kOpacity, 3000);
        QTest::qWait(500);
        QVERIFY(window.isVisible());
        // Notices asked for meanwhile wait for it; the last of them shows once it is closed.
        notices->showWelcome();
        notices->showImportDone();
        QCOMPARE(texts(window), QStringList{lang("msg_no_tray")});
        clickItem(window, kNoticeCloseItem);
        QVERIFY(window.isVisible());
        QCOMPARE(texts(window), QStringList{lang("pop_succes_import")});
        // The notice that follows takes its own timing and no longer stays until closed.
        QVERIFY(!window.staysUntilClosed());
        clickItem(window, kNoticeCloseItem);
        QVERIFY(!window.isVisible());
    }

    void backgroundPictureIsDrawn_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("picture drawn") << false;
        QTest::newRow("picture missing: the window's own background") << true;
    }
    void backgroundPictureIsDrawn()
    {
        QFETCH(bool, missing);
        // With the picture reported missing, the window draws its own background instead.
        if (missing)
            icons->missing = QStringList{"x.pvb"};
        notices->showCurrentEvents(events(1));
        NoticeWindow& window = *notices->window();
        QCOMPARE(window.background().isNull(), missing);
        // A spot below the last line, where only the background shows.
        const QImage shot = window.grab().toImage();
        const QColor spot = shot.pixelColor(shot.width() / 2, shot.height() - 6);
        // The spot has the fake picture's colour only when the picture was drawn.
        QCOMPARE(spot == FakeIcons::kBackgroundColour, !missing);
    }

    void newNoticeReplacesTheOldOne()
    {
        notices->showCurrentEvents(events(4));
        notices->showFixedHour();
        // The fixed-hour notice replaces the four-line list in the same window and takes its own
        // 200 by 70 size.
        QCOMPARE(texts(*notices->window()).size(), 1);
        QCOMPARE(notices->window()->size(), QSize(200, 70));
    }

    void missingPicturesLeaveTheTexts()
    {
        icons->missing = QStringList{"balon.ico"};
        notices->showCurrentEvents({row("Ana", kToday, kCurentContact)});
        // With balon.ico missing, the header and the birthday line are still there.
        QCOMPARE(texts(*notices->window()).mid(0, 2),
                 (QStringList{lang("urmeaza_1_ev"), "Today: Ana's birthday"}));
    }
};

QTEST_MAIN(NoticesTest)
#include "notices_qtest.moc"
