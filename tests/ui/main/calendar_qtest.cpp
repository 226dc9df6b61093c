/*
 * Tests the month grid and the calendar built on it: how days fall into columns for each week
 * start, how month and year move, how the keyboard and the mouse pick days, and how database items
 * mark days with references, tooltips and a day menu. Each test gets a fresh MainWindowFixture
 * with short texts and a clock fixed at 10:00 on Monday 5 March 2007, with date highlighting on;
 * cleanup drops it. The calendar reads the database through refresh, and one test proves that
 * drawing writes nothing by comparing total_changes and the curent table before and after.
 */
#include "main_window_fixture.h"

#include "core/clock.h"
#include "core/registry.h"
#include "core/settings.h"
#include "engine/month_summary.h"
#include "engine/upcoming.h"
#include "records/calendar_reference.h"
#include "support/calendar_fixture.h"
#include "ui/main/calendar_window.h"
#include "ui/main/month_calendar.h"
#include "ui/main/month_grid.h"
#include "ui/main/month_layout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace pinvara;

class CalendarTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<test::MainWindowFixture>();
        fixture_->useSmallTexts();
        fixture_->setNow(QDateTime(QDate(2007, 3, 5), QTime(10, 0)));
        settings().format_data = 0;
        settings().highlight_date = true;
    }
    void cleanup() { fixture_.reset(); }

    // weekday runs from 1 for Sunday to 7 for Saturday, weekStart is 0 for Sunday, 1 for Monday or
    // 6 for Saturday, and the column is 1-based; with a Monday start, Sunday (1) falls in column
    // 7.
    void columnOfWeekday_data()
    {
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("column");
        QTest::newRow("sunday start: sunday first") << 0 << 1 << 1;
        QTest::newRow("sunday start: saturday last") << 0 << 7 << 7;
        QTest::newRow("monday start: monday first") << 1 << 2 << 1;
        QTest::newRow("monday start: sunday last") << 1 << 1 << 7;
        QTest::newRow("saturday start: saturday first") << 6 << 7 << 1;
        QTest::newRow("saturday start: friday last") << 6 << 6 << 7;
    }
    void columnOfWeekday()
    {
        QFETCH(int, weekStart);
        QFETCH(int, weekday);
        QFETCH(int, column);
        QCOMPARE(calendar_column(weekday, weekStart), column);
    }

    void monthAndYearKeepABlankBetweenThem_data()
    {
        QTest::addColumn<int>("month");
        QTest::newRow("December") << 12;
        QTest::newRow("May") << 5;
    }
    void monthAndYearKeepABlankBetweenThem()
    {
        QFETCH(int, month);
        MonthGrid grid;
        grid.resize(220, 200);
        grid.showMonth(month, 2026);
        grid.show();
        // Label geometry is only final once the grid is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QLabel* name = grid.monthLabel();
        const QLabel* year = grid.yearLabel();
        QCOMPARE(year->text(), QStringLiteral("2026"));
        // "December 2026", not "December2026".
        const int blank = name->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        // The gap is the year's left edge minus the name's right edge minus one, because
        // QRect::right is the last pixel inside; it must fit at least one blank in the name's
        // font.
        QVERIFY2(year->geometry().left() - name->geometry().right() - 1 >= blank,
                 qPrintable(QString::number(year->geometry().left() - name->geometry().right() - 1)));
        // The name label must not be squeezed below its size hint, which would clip long names.
        QVERIFY(name->width() >= name->sizeHint().width());
    }

    void cellPlacement_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<int>("fillersBefore");
        QTest::addColumn<int>("rows");
        // 1 July 2007 is a Sunday.
        QTest::newRow("month starting on sunday, week from sunday")
            << 7 << 2007 << 0 << QDate(2007, 7, 1) << 0 << 5;
        // With a Monday start, Sunday 1 July sits in the seventh column, so the six cells before
        // it are 25 to 30 June, and 6 + 31 cells need six rows.
        QTest::newRow("month starting on sunday, week from monday")
            << 7 << 2007 << 1 << QDate(2007, 6, 25) << 6 << 6;
        // 1 February 2008 is a Friday; 29 days.
        QTest::newRow("leap february, week from sunday") << 2 << 2008 << 0 << QDate(2008, 1, 27) << 5 << 5;
        // A Monday start leaves four fillers, Monday 28 to Thursday 31 January, and 4 + 29 = 33
        // cells still fit in five rows.
        QTest::newRow("leap february, week from monday") << 2 << 2008 << 1 << QDate(2008, 1, 28) << 4 << 5;
    }
    void cellPlacement()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, weekStart);
        QFETCH(QDate, firstCell);
        QFETCH(int, fillersBefore);
        QFETCH(int, rows);
        // week_start is global and must be set before the grid is built, so that showMonth lays
        // the month out with this start.
        settings().week_start = weekStart;
        MonthGrid grid;
        grid.showMonth(month, year);
        QCOMPARE(grid.grid()->rowCount(), rows);
        QCOMPARE(grid.cellDate(0, 0), firstCell);
        for (int column = 0; column < 7; ++column)
            QCOMPARE(grid.isFiller(0, column), column < fillersBefore);
        const int days = QDate(year, month, 1).daysInMonth();
        int row = 0, column = 0;
        QVERIFY(grid.cellOfDay(days, &row, &column));
        // The cell found for the last day must carry its number, for example 29 for February 2008.
        QCOMPARE(grid.grid()->item(row, column)->text(), QString::number(days));
        // Every cell after the last day belongs to the next month, in the filler colour.
        for (int c = column + 1; c < 7; ++c) {
            QVERIFY(grid.isFiller(row, c));
            QCOMPARE(grid.grid()->item(row, c)->background().color(),
                     MonthGrid::fillerColor(grid.grid()->palette()));
        }
        // Headers follow the week start: the first header is the week's first day.
        const QString firstDay = weekStart == 0 ? QStringLiteral("Sunday") : QStringLiteral("Monday");
        // Only Sunday and Monday starts appear in the data, so the expected first header is one of
        // those two days.
        QCOMPARE(grid.grid()->horizontalHeaderItem(0)->toolTip(), firstDay);
    }

    void fillerClickIsIgnored()
    {
        settings().week_start = 1;
        MonthGrid grid;
        grid.resize(300, 220);
        grid.show();
        grid.showMonth(7, 2007);
        QSignalSpy clicked(&grid, &MonthGrid::dayClicked);
        QTableWidget* table = grid.grid();
        // With a Monday start, cell (0,0) of July 2007 is 25 June, a filler, so the click emits
        // nothing; cell (0,6) is 1 July and emits once with that date.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 6)).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toDate(), QDate(2007, 7, 1));
    }

    // Without a mouse: Tab reaches the days, the arrows move among them from today, Enter picks
    // one, Page Up and Page Down turn the month (the year with Ctrl), and the menu key opens the
    // day's menu.
    void keyboardReachesTheDays()
    {
        settings().week_start = 1;
        MonthCalendar calendar;
        calendar.resize(300, 220);
        calendar.show();
        calendar.showCurrentMonth();
        QTableWidget* table = calendar.grid();
        // The table must take Tab focus and carry an accessible name, so it can be reached and
        // announced without a mouse.
        QVERIFY(table->focusPolicy() & Qt::TabFocus);
        QVERIFY(!table->accessibleName().isEmpty());
        // The current cell starts on the fixed today, 5 March 2007.
        QCOMPARE(calendar.cellDate(table->currentRow(), table->currentColumn()), QDate(2007, 3, 5));
        QSignalSpy clicked(&calendar, &MonthGrid::dayClicked);
        // Right moves to the 6th, Down a week on to the 13th, and Return emits dayClicked with
        // that date.
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toDate(), QDate(2007, 3, 13));
        // Page Down shows April and puts the current cell on its 1st.
        QTest::keyClick(table, Qt::Key_PageDown);
        QCOMPARE(calendar.displayedMonth(), 4);
        QCOMPARE(calendar.cellDate(table->currentRow(), table->currentColumn()), QDate(2007, 4, 1));
        // Two Page Ups go back from April to February.
        QTest::keyClick(table, Qt::Key_PageUp);
        QTest::keyClick(table, Qt::Key_PageUp);
        QCOMPARE(calendar.displayedMonth(), 2);
        // Ctrl+Page Down moves a whole year and keeps the month, giving February 2008.
        QTest::keyClick(table, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(calendar.displayedYear(), 2008);
        QCOMPARE(calendar.displayedMonth(), 2);
        QTest::keyClick(table, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(calendar.displayedYear(), 2007);
        // A context-menu event with the Keyboard reason is what the menu key sends.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                  table->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(table, &menuKey);
        // The menu may become visible only after the event returns, hence the polling check; it is
        // closed so it does not stay open after the test.
        auto* menu = calendar.findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    }

    void arrowsCrossTheYear()
    {
        MonthGrid grid;
        // nextMonth from December rolls to January of the next year, and previousMonth from
        // January rolls back to December of the year before.
        grid.showMonth(12, 2007);
        grid.nextMonth();
        QCOMPARE(grid.displayedMonth(), 1);
        QCOMPARE(grid.displayedYear(), 2008);
        grid.previousMonth();
        grid.previousMonth();
        QCOMPARE(grid.displayedMonth(), 11);
        QCOMPARE(grid.displayedYear(), 2007);
        grid.showMonth(1, 2007);
        grid.previousMonth();
        QCOMPARE(grid.displayedMonth(), 12);
        QCOMPARE(grid.displayedYear(), 2006);
    }

    void yearPopupOffersYearsAroundTheDisplayedOne()
    {
        MonthGrid grid;
        grid.showMonth(5, 2031);
        // The choices run ten years on either side, so 2031 gives 2021 to 2041.
        const QList<int> years = grid.yearChoices();
        QCOMPARE(years.first(), 2021);
        QCOMPARE(years.last(), 2041);
        QVERIFY(years.contains(2031));
        QCOMPARE(grid.yearLabel()->text(), QStringLiteral("2031"));
        QCOMPARE(grid.monthLabel()->text(), QStringLiteral("May"));
    }

    void marksReferencesAndTooltips()
    {
        Database& db = fixture_->env.db();
        const qint64 ana = test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        // The test expects this holiday to mark 10 March, the same day as the contact's birthday,
        // so that day holds two references.
        const qint64 day = test::add_fixed_holiday(db, "Spring day", 10, 3);
        const qint64 trip = test::add_event(db, "Trip", QDate(2007, 3, 20), 6);
        // A yearly event first held years ago still marks this year's day.
        const qint64 yearly = test::add_event(db, "Anniversary dinner", QDate(2001, 3, 25), 2);

        MonthCalendar calendar;
        calendar.refresh();
        // A reference is a letter for the kind followed by the row id, and references are joined
        // by spaces; the 10th holds C for the contact and S for the holiday in some order, so it
        // is compared by content.
        const QStringList refs10 = calendar.references(10).split(' ');
        QCOMPARE(refs10.size(), 2);
        QVERIFY(refs10.contains("C" + QString::number(ana)));
        QVERIFY(refs10.contains("S" + QString::number(day)));
        QCOMPARE(calendar.references(20), "E" + QString::number(trip));
        QCOMPARE(calendar.references(25), "E" + QString::number(yearly));
        QVERIFY(calendar.references(11).isEmpty());
        // Tooltip lines are joined by CRLF, and a contact appears as "Birthday of" followed by its
        // name.
        const QStringList lines = calendar.tooltipText(10).split("\r\n");
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.contains("Birthday of Ana"));
        QVERIFY(lines.contains("Spring day"));

        int row = 0, column = 0;
        QVERIFY(calendar.cellOfDay(10, &row, &column));
        // Marked days are bold; the 11th has no item and stays plain.
        QVERIFY(calendar.grid()->item(row, column)->font().bold());
        QVERIFY(calendar.cellOfDay(11, &row, &column));
        QVERIFY(!calendar.grid()->item(row, column)->font().bold());
        // Today (5 March) is highlighted.
        QVERIFY(calendar.cellOfDay(5, &row, &column));
        // Today's cell takes todayColor because init turned highlight_date on.
        QCOMPARE(calendar.grid()->item(row, column)->background().color(), MonthGrid::todayColor());

        // The month's items never enter curent: the trip on the 20th has no notice and is not due yet.
        for (const CurentRow& item : read_curent(db))
            QVERIFY(!(item.tip == kCurentEvent && item.id == trip));
    }

    // Drawing, turning the pages and painting only read: the upcoming list stays as its owner built
    // it, and the database sees no write at all.
    void drawingWritesNothing()
    {
        Database& db = fixture_->env.db();
        test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        test::add_event(db, "Trip", QDate(2007, 3, 20), 6);
        // curent is emptied and given one known row; SQLite's total_changes counts every row
        // changed on this connection, so an equal count afterwards shows no write from refresh,
        // paging or painting.
        db.execute("DELETE FROM curent");
        db.run("INSERT INTO curent (nume, data, id, tip, extra) VALUES ('Kept as built', ?, 7, 3, '-')",
               QDate(2007, 3, 6));
        const qint64 writes = db.scalar("SELECT total_changes()");

        MonthCalendar calendar;
        calendar.resize(320, 260);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        calendar.refresh();
        calendar.nextMonth();
        calendar.previousMonth();
        // repaint paints at once instead of queueing an update, so any write made while painting
        // would happen before the count is read again.
        calendar.grid()->viewport()->repaint();
        QVERIFY(calendar.isMarked(10));
        QVERIFY(calendar.isMarked(20));

        QCOMPARE(db.scalar("SELECT total_changes()"), writes);
        const QList<CurentRow> rows = read_curent(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().nume, QStringLiteral("Kept as built"));
    }

    // A day busier than the month's summary keeps: its references, tooltip and menu still hold
    // every item, in the month list's order.
    void busyDayListsEveryItem()
    {
        Database& db = fixture_->env.db();
        // kDaySummaryRows + 3 contacts share the 10th, more than the summary keeps, and with a
        // holiday and an event the day holds people + 2 items.
        const int people = kDaySummaryRows + 3;
        // Names are inserted in descending order with two-digit padding, so the first line reading
        // "Person 01" shows the lists follow the month list's order and not insertion order.
        for (int i = people; i >= 1; --i)
            test::add_contact(db, QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')),
                              QDate(2000, 3, 10), 1980);
        test::add_fixed_holiday(db, "Spring day", 10, 3);
        test::add_event(db, "Trip", QDate(2007, 3, 10), 6);
        MonthCalendar calendar;
        calendar.refresh();

        // lista_luna rebuilds curent for March 2007 as the month list sees it; its rows for the
        // 10th, in their order, give the expected references and tooltip lines.
        lista_luna(db, 3, 2007, fixture_->clock.today());
        QStringList expected;
        QStringList lines;
        for (const CurentRow& row : read_curent(db)) {
            if (row.data.day() != 10)
                continue;
            expected << calendar_reference(row.tip, row.id);
            lines << (row.tip == kCurentContact ? "Birthday of " + row.nume : row.nume);
        }
        QCOMPARE(expected.size(), people + 2);
        QVERIFY(calendar.isMarked(10));
        QCOMPARE(calendar.references(10), expected.join(' '));
        QCOMPARE(calendar.tooltipText(10), lines.join("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Birthday of Person 01"));
        QCOMPARE(lines.last(), QStringLiteral("Trip"));
        // The "go to" submenu is found by object name, and each of its actions carries its
        // reference in a dynamic property.
        std::unique_ptr<QMenu> menu(calendar.buildDayMenu(10, nullptr));
        auto* go = menu->findChild<QMenu*>("mn_goto");
        QVERIFY(go);
        QStringList referenced;
        for (QAction* action : go->actions())
            referenced << action->property("reference").toString();
        QCOMPARE(referenced, expected);
        QVERIFY(!calendar.isMarked(11));
    }

    void dayMenuNamesTheItems()
    {
        Database& db = fixture_->env.db();
        test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        test::add_fixed_holiday(db, "Spring day", 10, 3);
        MonthCalendar calendar;
        calendar.refresh();
        QSignalSpy goTo(&calendar, &MonthCalendar::goToRequested);
        std::unique_ptr<QMenu> menu(calendar.buildDayMenu(10, nullptr));
        // Building the day menu records the clicked date within the displayed month.
        QCOMPARE(calendar.clickedDate(), QDate(2007, 3, 10));
        auto* go = menu->findChild<QMenu*>("mn_goto");
        QVERIFY(go);
        QStringList names;
        for (QAction* action : go->actions())
            names << action->text();
        // Sorted, because the order of the two names is not part of this check.
        names.sort();
        QCOMPARE(names, QStringList({"Ana", "Spring day"}));
        // Triggering the first entry emits goToRequested with one of the 10th's references.
        go->actions().first()->trigger();
        QCOMPARE(goTo.count(), 1);
        QVERIFY(calendar.references(10).contains(goTo.first().first().toString()));
        // The editors of the "add" entries are not built yet: present and disabled.
        auto* add = menu->findChild<QMenu*>("mn_adauga");
        QVERIFY(add);
        QCOMPARE(add->actions().size(), 3);
        // Displayed month is today's: no "current month" entry. A day without items has no "go to".
        std::unique_ptr<QMenu> plain(calendar.buildDayMenu(12, nullptr));
        QVERIFY(!plain->findChild<QMenu*>("mn_goto"));
        QCOMPARE(plain->actions().size(), 1);
        calendar.showMonth(4, 2007);
        std::unique_ptr<QMenu> other(calendar.buildDayMenu(12, nullptr));
        // Once April is displayed, the menu gains a second entry, the one that returns to the
        // current month.
        QCOMPARE(other->actions().size(), 2);
    }

    void weekStartMovesMarkedDay()
    {
        Database& db = fixture_->env.db();
        test::add_fixed_holiday(db, "Sunday holiday", 1, 7);
        // 1 July 2007 is a Sunday, so it falls in column 0 with a Sunday start and column 6 with a
        // Monday start, and it stays bold either way; a new calendar is built on each pass so the
        // setting is read afresh.
        for (int weekStart : {0, 1}) {
            settings().week_start = weekStart;
            MonthCalendar calendar;
            calendar.showMonth(7, 2007);
            int row = 0, column = 0;
            QVERIFY(calendar.cellOfDay(1, &row, &column));
            QCOMPARE(column, weekStart == 0 ? 0 : 6);
            QVERIFY(calendar.grid()->item(row, column)->font().bold());
        }
    }

    void calendarWindowHandsTheDateToItsOpener()
    {
        // Turned on first so that closing the window can be seen to turn it off.
        settings().afiseaza_calendar_form = true;
        CalendarWindow window('C');
        window.resize(300, 240);
        window.show();
        window.monthGrid()->showMonth(3, 2007);
        QSignalSpy chosen(&window, &CalendarWindow::dateChosen);
        int row = 0, column = 0;
        QTableWidget* table = window.monthGrid()->grid();
        QVERIFY(window.monthGrid()->cellOfDay(14, &row, &column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, column)).center());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toDate(), QDate(2007, 3, 14));
        // The character the window was built with comes back as the second argument of dateChosen,
        // next to the clicked date.
        QCOMPARE(chosen.first().at(1).value<QChar>(), QChar('C'));
        window.close();
        QVERIFY(!settings().afiseaza_calendar_form);
        // Closing turns afiseaza_calendar_form off both in the settings and in the registry, which
        // stores it as the text "False".
        QCOMPARE(read_registry("afiseaza_calendar_form"), QStringLiteral("False"));
    }

private:
    // Created in init and reset in cleanup, so each test builds its own environment and clock.
    std::unique_ptr<test::MainWindowFixture> fixture_;
};

QTEST_MAIN(CalendarTest)
#include "calendar_qtest.moc"
#include "moc_main_window_fixture.cpp"
