/*
 * Drives HolidayEditor both on its own and through the main window. Each test gets a fresh
 * TestEnvironment database, and the application clock is frozen at 16 December 2026 10:00, so
 * anything preset from today is predictable. The helpers build Holiday rows of the three tip
 * values used here: 1 for a fixed date, 2 for a rule and 3 for a date list. Tests insert those
 * rows, load them into an editor, save them and read them back, which checks round trips, how
 * controls map to stored codes, and refusals. Refusals are answered through MessageBox's preset
 * answer and checked through its last text and the row count. Widgets are reached by object name,
 * so renaming an editor child breaks these tests.
 */
#include "core/clock.h"
#include "core/language.h"
#include "engine/dates.h"
#include "records/holiday.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/editors/editor_opening.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/main/calendar_window.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/main_window_fixture.h"
#include "ui/main/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <climits>

using namespace pinvara;
using namespace pinvara::test;

// Registers Holiday with the meta-type system so it can be a QTest data column read by QFETCH;
// QCOMPARE(after, before) further needs Holiday to have an operator==.
Q_DECLARE_METATYPE(pinvara::Holiday)

namespace {

// Builds a tip 1 row in the year 2000, which is a leap year, so 29 February is a valid QDate;
// random is "-", the same form list_holiday and the editor use for an empty greeting.
Holiday fixed_holiday(const QString& name, int day, int month)
{
    Holiday h;
    h.denumire = name;
    h.tip = 1;
    h.data = QDate(2000, month, day);
    h.random = "-";
    return h;
}

// Builds a tip 2 row straight from raw stored codes, bypassing the editor; what each code means is
// only pinned down by what the editor reads and writes back unchanged.
Holiday rule_holiday(const QString& name, int t1, int extra_t1, int t2, int t3, int t4, int t5, int extra_t5)
{
    Holiday h;
    h.denumire = name;
    h.tip = 2;
    h.t1 = t1;
    h.extra_t1 = extra_t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.t5 = t5;
    h.extra_t5 = extra_t5;
    h.random = "-";
    return h;
}

// Builds a tip 3 row whose random holds one Date2Text line per date, joined with CRLF, or "-" when
// the list is empty; storedRowsSurviveOpenAndSave counts the editor's list items from this text.
Holiday list_holiday(const QString& name, const QList<QDate>& dates)
{
    Holiday h;
    h.denumire = name;
    h.tip = 3;
    QStringList lines;
    for (const QDate& d : dates)
        lines << Date2Text(d);
    h.random = lines.isEmpty() ? "-" : lines.join("\r\n");
    return h;
}

// Picks a date in the combo boxes named prefix+Day, prefix+Month and prefix+Year. Day and month
// are 1-based, so each index is the value minus one: 29 February gives indexes 28 and 1. A year of
// 0 leaves the year box untouched, and the year is otherwise found by its text.
void choose(QWidget& editor, const char* prefix, int day, int month, int year = 0)
{
    const QString p = QString::fromLatin1(prefix);
    editor.findChild<QComboBox*>(p + "Day")->setCurrentIndex(day - 1);
    editor.findChild<QComboBox*>(p + "Month")->setCurrentIndex(month - 1);
    if (year) {
        auto* years = editor.findChild<QComboBox*>(p + "Year");
        years->setCurrentIndex(years->findText(QString::number(year)));
    }
}

} // namespace

class HolidayEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Loads English texts once, so the lang() keys in the refusal checks resolve to real messages.
    void initTestCase()
    {
        QVERIFY(load_language("english.xml", nullptr));
        // Today becomes 16 December 2026; the new-user test expects a new fixed holiday to be
        // preset to that day and month.
        clock_.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        setAppClock(&clock_);
    }
    // Each test environment puts the real clock back when it ends.
    void init() { setAppClock(&clock_); }
    // Puts the real clock back, so no pointer to clock_ outlives this test object.
    void cleanupTestCase() { setAppClock(nullptr); }

    // Each row is a stored holiday that must load and save with no field changed. The rows cover
    // the leap day, rules with and without a repeat every N years, rules counted from Easter with
    // offsets of 0, 2 and 49 days, date lists with and without dates, and greetings in random, one
    // of them two CRLF lines long.
    void storedRowsSurviveOpenAndSave_data()
    {
        QTest::addColumn<Holiday>("stored");
        QTest::addRow("fixed 29 February") << fixed_holiday("Leap day", 29, 2);
        QTest::addRow("second Sunday of May") << rule_holiday("Mother's day", 2, 0, 1, 1, 5, 0, 0);
        // The name holds a bar and a double dash, checking that the name is written back exactly
        // as stored.
        QTest::addRow("last Monday of August every 4 years from 2024")
            << rule_holiday("Bank | day -- x", 5, 0, 2, 1, 8, 4, 2024);
        QTest::addRow("49 days after orthodox Easter") << rule_holiday("Rusalii", 0, 49, 8, 3, 16, 0, 0);
        QTest::addRow("dates in 2019, 2026 and 2030")
            << list_holiday("Fair", {QDate(2019, 6, 1), QDate(2026, 6, 7), QDate(2030, 6, 2)});
        QTest::addRow("no dates") << list_holiday("Empty", {});
        QTest::addRow("Easter Sunday: 0 days after Easter")
            << rule_holiday("Easter Sunday", 0, 0, 8, 3, 15, 0, 0);
        QTest::addRow("Good Friday: 2 days before Easter")
            << rule_holiday("Good Friday", 0, 2, 8, 2, 15, 0, 0);
        QTest::addRow("day 20 of May every 4 years") << rule_holiday("Fair day", 0, 20, 8, 1, 5, 4, 2024);
        Holiday greeting = fixed_holiday("New Year's Day", 1, 1);
        greeting.random = "Happy New Year!";
        QTest::addRow("fixed with a greeting") << greeting;
        Holiday twoLines = rule_holiday("Mother's day", 2, 0, 1, 1, 5, 0, 0);
        twoLines.random = "Call mum\r\nBring flowers";
        QTest::addRow("rule with a greeting of two lines") << twoLines;
    }
    // Reads the row back before any editor touches it, so the comparison is against what storage
    // returns rather than the helper's input; then the test loads, checks the name box, saves and
    // reads again.
    void storedRowsSurviveOpenAndSave()
    {
        QFETCH(Holiday, stored);
        TestEnvironment env;
        stored.id = insert_holiday(env.db(), stored);
        const Holiday before = read_holiday(env.db(), stored.id);
        HolidayEditor editor;
        QVERIFY(editor.loadHoliday(stored.id));
        QCOMPARE(child<QLineEdit>(editor, "nameBox")->text(), stored.denumire);
        QVERIFY(editor.save());
        const Holiday after = read_holiday(env.db(), stored.id);
        // Compares data, extra_t4_data and random separately first, so a failure names the field,
        // and then compares the whole row.
        QCOMPARE(after.data, before.data);
        QCOMPARE(after.extra_t4_data, before.extra_t4_data);
        QCOMPARE(after.random, before.random);
        QCOMPARE(after, before);
        // For date lists the widget must show one item per line of random, which is the newline
        // count plus one, or zero for "-". Three dates joined by two CRLFs give 2 + 1 = 3 items.
        if (stored.tip == 3)
            QCOMPARE(child<QListWidget>(editor, "datesList")->count(),
                     int(stored.random.count("\n")) + (stored.random == "-" ? 0 : 1));
    }

    // Sets each rule control by index and checks the stored codes. For t2, t3 and t4 the code is
    // the index plus one (8 gives 9, 2 gives 3, 12 gives 13). The n-th choice at t1 index 5 stores
    // t1 as 0, with the typed 3 in extra_t1. nYearsList index 1 stores t5 as 3, and the typed
    // start year goes to extra_t5.
    void controlsGiveTheStoredForm()
    {
        TestEnvironment env;
        // Only this row's id matters: it is looked up in the anchor combo by item data and must
        // come back in extra_t4_id.
        const qint64 easter = insert_holiday(env.db(), fixed_holiday("Anchor", 1, 5));
        HolidayEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("Three weeks after");
        child<QRadioButton>(editor, "kindRule")->setChecked(true);
        child<QComboBox>(editor, "t1List")->setCurrentIndex(5); // n-th
        child<QLineEdit>(editor, "nthBox")->setText("3");
        child<QComboBox>(editor, "t2List")->setCurrentIndex(8);  // weeks
        child<QComboBox>(editor, "t3List")->setCurrentIndex(2);  // after
        child<QComboBox>(editor, "t4List")->setCurrentIndex(12); // another holiday
        auto* anchors = child<QComboBox>(editor, "anchorHolidayList");
        anchors->setCurrentIndex(anchors->findData(easter));
        child<QRadioButton>(editor, "everyNYears")->setChecked(true);
        child<QComboBox>(editor, "nYearsList")->setCurrentIndex(1); // 3
        child<QLineEdit>(editor, "startYearBox")->setText("2025");
        QVERIFY(editor.save());
        // holidayId() returns the id of the row the first save created.
        const Holiday saved = read_holiday(env.db(), editor.holidayId());
        QCOMPARE(saved.tip, 2);
        QCOMPARE(saved.t1, 0);
        QCOMPARE(saved.extra_t1, 3);
        QCOMPARE(saved.t2, 9);
        QCOMPARE(saved.t3, 3);
        QCOMPARE(saved.t4, 13);
        QCOMPARE(saved.extra_t4_id, easter);
        QCOMPARE(saved.t5, 3);
        QCOMPARE(saved.extra_t5, 2025);
        // A rule saved with no greeting stores "-" in random.
        QCOMPARE(saved.random, QString("-"));
    }

    // A fixed date picked without a year is stored in the year 2000, so 29 February is kept
    // instead of being refused as an invalid date.
    void aFixed29FebruarySavesInTheYear2000()
    {
        TestEnvironment env;
        HolidayEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("Leap");
        choose(editor, "fixed", 29, 2);
        QVERIFY(editor.save());
        QCOMPARE(read_holiday(env.db(), editor.holidayId()).data, QDate(2000, 2, 29));
        QCOMPARE(read_holiday(env.db(), editor.holidayId()).tip, 1);
    }

    // setup names the control that value goes into. An empty message means the save must succeed
    // and add one row; otherwise the save must fail, show that key's text and add nothing. The
    // rows sit on both sides of each bound: start years 1900 to 2099, n-th in a month up to 5, day
    // of a month up to 31, and 0 to 366 days after.
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: accepted
        // value is empty here because the date comes from choose(); 31 April is refused because
        // April has 30 days.
        QTest::addRow("31 April") << "fixed"
                                  << ""
                                  << "data_aiurea";
        QTest::addRow("start year 1899") << "year"
                                         << "1899"
                                         << "msg_an_invalid_sarb";
        QTest::addRow("start year 2100") << "year"
                                         << "2100"
                                         << "msg_an_invalid_sarb";
        QTest::addRow("start year letters") << "year"
                                            << "soon"
                                            << "msg_an_invalid_sarb";
        QTest::addRow("start year 1900") << "year"
                                         << "1900"
                                         << "";
        QTest::addRow("start year 2099") << "year"
                                         << "2099"
                                         << "";
        QTest::addRow("6th in a month") << "nth-month"
                                        << "6"
                                        << "msg_nr_a_x_a_invalid";
        QTest::addRow("5th in a month") << "nth-month"
                                        << "5"
                                        << "";
        QTest::addRow("0 days after") << "nth-after"
                                      << "0"
                                      << "";
        QTest::addRow("-1 days after") << "nth-after"
                                       << "-1"
                                       << "msg_nr_a_x_a_invalid";
        QTest::addRow("day 20 of a month") << "day-month"
                                           << "20"
                                           << "";
        QTest::addRow("day 31 of a month") << "day-month"
                                           << "31"
                                           << "";
        QTest::addRow("day 32 of a month") << "day-month"
                                           << "32"
                                           << "msg_nr_a_x_a_invalid";
        QTest::addRow("366 days after") << "nth-after"
                                        << "366"
                                        << "";
        QTest::addRow("367 days after") << "nth-after"
                                        << "367"
                                        << "msg_nr_a_x_a_invalid";
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestEnvironment env;
        HolidayEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("Check");
        // The fixed setup uses the fixed-date boxes; every other setup switches the kind to a rule
        // first.
        if (setup == "fixed") {
            choose(editor, "fixed", 31, 4);
        } else {
            child<QRadioButton>(editor, "kindRule")->setChecked(true);
            if (setup == "year") {
                child<QRadioButton>(editor, "everyNYears")->setChecked(true);
                child<QLineEdit>(editor, "startYearBox")->setText(value);
            } else {
                child<QComboBox>(editor, "t1List")->setCurrentIndex(5);
                child<QLineEdit>(editor, "nthBox")->setText(value);
                // nth-month and day-month keep t3 and t4 at indexes 0 and 4, while nth-after uses
                // 2 and 14. t2 is at index 0 only for nth-month and at 7 for the other two setups.
                const bool inMonth = setup != "nth-after";
                child<QComboBox>(editor, "t2List")->setCurrentIndex(setup == "nth-month" ? 0 : 7);
                child<QComboBox>(editor, "t3List")->setCurrentIndex(inMonth ? 0 : 2);
                child<QComboBox>(editor, "t4List")->setCurrentIndex(inMonth ? 4 : 14);
            }
        }
        if (message.isEmpty()) {
            QVERIFY(editor.save());
            QCOMPARE(count_holidays(env.db()), 1);
        } else {
            // Answers the error box the refused save raises with Ok in advance, so the modal box
            // does not block the test.
            MessageBox::setNextAnswer(QMessageBox::Ok);
            QVERIFY(!editor.save());
            QVERIFY(MessageBox::lastText().contains(lang(message)));
            // A refused save must leave the table empty.
            QCOMPARE(count_holidays(env.db()), 0);
        }
    }

    // The list keeps one date per year. Adding 10 June 2026 after 3 June 2026 replaces the earlier
    // date, and items stay sorted by date even though 2030 was added first.
    void theDateListKeepsOneDatePerYear()
    {
        TestEnvironment env;
        HolidayEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("Fair");
        child<QRadioButton>(editor, "kindList")->setChecked(true);
        auto* list = child<QListWidget>(editor, "datesList");
        choose(editor, "listDate", 5, 6, 2030);
        editor.addListedDate();
        choose(editor, "listDate", 3, 6, 2026);
        editor.addListedDate();
        choose(editor, "listDate", 10, 6, 2026); // the same year: replaces 3 June
        editor.addListedDate();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), formateaza_data(QDate(2026, 6, 10), "dd mmmm yyyy"));
        QCOMPARE(list->item(1)->text(), formateaza_data(QDate(2030, 6, 5), "dd mmmm yyyy"));
        list->setCurrentRow(1);
        editor.removeListedDate();
        // dateTable() holds the editor's own dates; after row 1 is removed, only 10 June 2026 is
        // left.
        QCOMPARE(editor.dateTable().dates(), QList<QDate>{QDate(2026, 6, 10)});
        QVERIFY(editor.save());
        // A single date is stored as its Date2Text form with no separator; once the list is
        // cleared, saving stores "-".
        QCOMPARE(read_holiday(env.db(), editor.holidayId()).random, Date2Text(QDate(2026, 6, 10)));
        editor.clearListedDates();
        QCOMPARE(list->count(), 0);
        QVERIFY(editor.save());
        QCOMPARE(read_holiday(env.db(), editor.holidayId()).random, QString("-"));
    }

    // A holiday must never anchor itself. Editing Beta offers only Alpha, while a new editor,
    // which has no row yet, offers both.
    void theAnchorListNeverOffersTheEditedHoliday()
    {
        TestEnvironment env;
        const qint64 a = insert_holiday(env.db(), fixed_holiday("Alpha", 1, 1));
        const qint64 b = insert_holiday(env.db(), fixed_holiday("Beta", 2, 2));
        HolidayEditor editor;
        QVERIFY(editor.loadHoliday(b));
        auto* anchors = child<QComboBox>(editor, "anchorHolidayList");
        QCOMPARE(anchors->count(), 1);
        QCOMPARE(anchors->itemData(0).toLongLong(), a);
        HolidayEditor fresh;
        QCOMPARE(child<QComboBox>(fresh, "anchorHolidayList")->count(), 2);
    }

    // Clicking the date button opens a CalendarWindow child in mode S, and the test emits its
    // dateChosen signal itself. The chosen date switches the kind to fixed even though the list
    // kind was checked; 29 February 2028 shows as day text 29 and month index 1.
    void theCalendarPicksAFixedDateInModeS()
    {
        TestEnvironment env;
        HolidayEditor editor;
        child<QRadioButton>(editor, "kindList")->setChecked(true);
        child<QToolButton>(editor, "pickDateButton")->click();
        auto* picker = editor.findChild<CalendarWindow*>();
        QVERIFY(picker);
        QCOMPARE(picker->mode(), QChar('S'));
        emit picker->dateChosen(QDate(2028, 2, 29), QChar('S'));
        QVERIFY(child<QRadioButton>(editor, "kindFixed")->isChecked());
        QCOMPARE(child<QComboBox>(editor, "fixedDay")->currentText(), QString("29"));
        QCOMPARE(child<QComboBox>(editor, "fixedMonth")->currentIndex(), 1);
        picker->close();
    }

    // Save stays disabled until the name has non-space text, so two spaces count as empty.
    void saveNeedsAName()
    {
        TestEnvironment env;
        HolidayEditor editor;
        auto* save = child<QPushButton>(editor, "saveButton");
        QVERIFY(!save->isEnabled());
        child<QLineEdit>(editor, "nameBox")->setText("  ");
        QVERIFY(!save->isEnabled());
        child<QLineEdit>(editor, "nameBox")->setText("New Year");
        QVERIFY(save->isEnabled());
    }

    // Follows a new user's path: the NewHoliday command on the holidays tab, focus already in the
    // name box, typing a name, then Return to save and close.
    void aNewUserAddsAFixedHolidayWithANameAndEnter()
    {
        install_record_editors();
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        window.show();
        window.selectTab(kTabHolidays);
        window.execute(cmd::NewHoliday);
        EditorDialog* editor = open_editor("frm_detalii_sarbatoare");
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* name = child<QLineEdit>(*editor, "nameBox");
        // QTRY_COMPARE polls, because focus settles through the event loop after the window
        // becomes active.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        QTest::keyClicks(name, "Founders' day");
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!open_editor("frm_detalii_sarbatoare"));
        const QList<Holiday> rows = read_holidays(fixture.env.db());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].denumire, QString("Founders' day"));
        QCOMPARE(rows[0].tip, 1);
        // With no date touched, the fixed date is today's day and month from the frozen clock in
        // the year 2000, which is 16 December here.
        QCOMPARE(rows[0].data, QDate(2000, appClock().today().month(), appClock().today().day()));
        // At once in its tab (the save is delivered at the next turn of the event loop)
        QCoreApplication::processEvents();
        // Once the pending event is handled, the new row must be in the tab's list content without
        // any reload.
        bool listed = false;
        for (const ListRow& row : window.listHost()->content().rows)
            listed = listed || row.id == rows[0].id;
        QVERIFY(listed);

        // 2027 is not a leap year, so the editor opens with no preset day.
        window.execute(cmd::NewHolidayOnDate, "2027-02-29"); // no such day: opens without a preset
        editor = open_editor("frm_detalii_sarbatoare");
        QVERIFY(editor);
        editor->reject();
        // A valid date presets day 8 and month index 2, which is March.
        window.execute(cmd::NewHolidayOnDate, "2027-03-08");
        editor = open_editor("frm_detalii_sarbatoare");
        QVERIFY(editor);
        QCOMPARE(child<QComboBox>(*editor, "fixedDay")->currentText(), QString("8"));
        QCOMPARE(child<QComboBox>(*editor, "fixedMonth")->currentIndex(), 2);
        editor->reject();
        QTRY_VERIFY(!open_editor("frm_detalii_sarbatoare"));

        // The error banner must be absent from the log before an unknown id is edited and present
        // after it, with no editor opened.
        QVERIFY(!fixture.env.logText().contains("eroare fii pe faza"));
        window.execute(cmd::EditHoliday, "999");
        QVERIFY(!open_editor("frm_detalii_sarbatoare"));
        QVERIFY(fixture.env.logText().contains("============= eroare fii pe faza ============="));
    }

    // A row from a restored database may carry any integer in fields the editor keeps as they
    // are: the shared range check refuses to save it, and the row stays as it was.
    void aRuleFieldOutOfRangeIsNotSaved()
    {
        TestEnvironment env;
        Holiday stored = fixed_holiday("Odd", 1, 5);
        // INT_MIN in extra_t5 is outside any range the shared check allows, so even a save that
        // only renames the row must be refused.
        stored.extra_t5 = INT_MIN;
        stored.id = insert_holiday(env.db(), stored);
        HolidayEditor editor;
        QVERIFY(editor.loadHoliday(stored.id));
        child<QLineEdit>(editor, "nameBox")->setText("Renamed");
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!editor.save());
        QVERIFY(MessageBox::lastText().contains(lang("err_regula_in_afara")));
        // The stored name is still Odd, so nothing from the refused save was written.
        QCOMPARE(read_holiday(env.db(), stored.id).denumire, QString("Odd"));
    }

private:
    // Fake clock handed to setAppClock before each test; it lives as long as the test object.
    FakeClock clock_;
};

// QTEST_MAIN creates the application the widgets need, and the moc include that follows compiles
// MainWindowFixture's meta-object into this test.
QTEST_MAIN(HolidayEditorTest)
#include "holiday_editor_qtest.moc"
#include "ui/main/moc_main_window_fixture.cpp"
