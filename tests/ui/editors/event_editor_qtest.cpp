/*
 * Drives EventEditor through its named child widgets against a fresh database, with the
 * application clock held at a fixed moment so that today's date and the year lists are
 * predictable. make_event builds stored rows, and choose_date sets the day, month and year combo
 * boxes the way a user would. The tests cover round trips of stored rows, the stored form the
 * controls produce, date and interval checks, the calendar picker and the discard question. The
 * last test goes through the main window's commands, finds the editor by its form name and reads
 * back the saved row and the upcoming list.
 */
#include "core/clock.h"
#include "core/language.h"
#include "records/event.h"
#include "records/upcoming_row.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/editors/editor_opening.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/main/calendar_window.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/main_window_fixture.h"
#include "ui/main/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

// Registering Event lets it serve as a QTest data column and as a QFETCH target.
Q_DECLARE_METATYPE(pinvara::Event)

namespace {

Event make_event(const QString& name, const QDate& date, EventKind kind, int interval, int alarm, bool hasEnd,
                 const QDate& end, const QString& description)
{
    Event e;
    e.denumire = name;
    e.data = date;
    e.tip = kind;
    e.repetare = interval;
    e.alarma = alarm;
    e.are_sf = hasEnd;
    // Without an end date the row holds 1 January 1980, the value a save writes for no end, so
    // rows built here compare equal after a round trip.
    e.data_sf = hasEnd ? end : QDate(1980, 1, 1);
    e.descriere = description;
    return e;
}

void choose_date(QWidget& editor, const char* prefix, int day, int month, int year)
{
    const QString p = QString::fromLatin1(prefix);
    // The lists are zero-based, so day 9 is index 8 and March is index 2. The year is looked up by
    // its text, because its list does not start at a fixed year; a year that is absent gives -1
    // and clears the selection.
    editor.findChild<QComboBox*>(p + "Day")->setCurrentIndex(day - 1);
    editor.findChild<QComboBox*>(p + "Month")->setCurrentIndex(month - 1);
    auto* years = editor.findChild<QComboBox*>(p + "Year");
    years->setCurrentIndex(years->findText(QString::number(year)));
}

} // namespace

class EventEditorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(load_language("english.xml", nullptr));
        // The fixed clock makes 2026 the current year, which the year-list test and the new-event
        // test rely on.
        clock_.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        setAppClock(&clock_);
    }
    // Each test environment puts the real clock back when it ends.
    void init() { setAppClock(&clock_); }
    void cleanupTestCase() { setAppClock(nullptr); }

    void storedRowsSurviveOpenAndSave_data()
    {
        // Each row is inserted, opened, saved unchanged and read back, and must equal the inserted
        // row. The rows include a 29 February end in a leap year, an end equal to the start, and
        // text with quotes, bars and dashes.
        QTest::addColumn<Event>("stored");
        QTest::addRow("one-off in 2031")
            << make_event("Launch", {2031, 7, 4}, EventKind::kOnce, 0, 0, false, {}, "-");
        QTest::addRow("weekly with end and notice")
            << make_event("Choir", {2026, 1, 6}, EventKind::kWeekly, 0, 3, true, {2040, 2, 29}, "Room 4");
        QTest::addRow("every 12 days, end equal to start")
            << make_event("Pills", {2019, 3, 1}, EventKind::kEveryNDays, 12, 1, true, {2019, 3, 1}, "-");
        QTest::addRow("every 3 months, 1999")
            << make_event("Oil", {1999, 5, 31}, EventKind::kEveryNMonths, 3, 7, false, {}, "multi\nline");
        QTest::addRow("quotes, bar and dashes") << make_event(
            "O'Neil | -- \"x\"", {2026, 12, 16}, EventKind::kYearly, 0, 2, false, {}, "a'b -- c|d");
    }
    void storedRowsSurviveOpenAndSave()
    {
        QFETCH(Event, stored);
        TestEnvironment env;
        stored.id = insert_event(env.db(), stored);
        EventEditor editor;
        QVERIFY(editor.loadEvent(stored.id));
        QCOMPARE(child<QLineEdit>(editor, "nameBox")->text(), stored.denumire);
        QCOMPARE(child<QPushButton>(editor, "saveButton")->text(), lang("bt_salveaza"));
        QVERIFY(editor.save());
        QCOMPARE(read_event(env.db(), stored.id), stored);
        // Saving an opened event updates it; a second row would mean the save had inserted a new
        // one.
        QCOMPARE(count_events(env.db()), 1);
    }

    void controlsGiveTheStoredForm_data()
    {
        QTest::addColumn<bool>("repeats");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("alarm");
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("repetare");
        // With repeat off, the rule and the interval are ignored and the row stores tip 6 and
        // repetare 0. With repeat on, the stored kind equals the rule index. The interval is kept
        // for rules 3 and 4 but dropped for rule 1, so 40 typed under monthly stores 0.
        QTest::addRow("one-off") << false << 4 << "9" << 0 << 6 << 0;
        QTest::addRow("reminder 3 days before") << false << 0 << "0" << 3 << 6 << 0;
        QTest::addRow("monthly ignores the interval") << true << 1 << "40" << 0 << 1 << 0;
        QTest::addRow("every 12 days") << true << 3 << "12" << 7 << 3 << 12;
        QTest::addRow("every 365 weeks") << true << 4 << "365" << 0 << 4 << 365;
    }
    void controlsGiveTheStoredForm()
    {
        QFETCH(bool, repeats);
        QFETCH(int, rule);
        QFETCH(QString, interval);
        QFETCH(int, alarm);
        QFETCH(int, tip);
        QFETCH(int, repetare);
        TestEnvironment env;
        EventEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("Dentist");
        choose_date(editor, "date", 9, 3, 2027);
        child<QCheckBox>(editor, "repeatBox")->setChecked(repeats);
        child<QComboBox>(editor, "ruleList")->setCurrentIndex(rule);
        child<QLineEdit>(editor, "intervalBox")->setText(interval);
        // The alarm list index is stored unchanged as alarma.
        child<QComboBox>(editor, "alarmList")->setCurrentIndex(alarm);
        QVERIFY(editor.save());
        const Event saved = read_event(env.db(), editor.eventId());
        QCOMPARE(saved.denumire, QString("Dentist"));
        QCOMPARE(saved.data, QDate(2027, 3, 9));
        QCOMPARE(stored_event_kind(saved.tip), tip);
        QCOMPARE(saved.repetare, repetare);
        QCOMPARE(saved.alarma, alarm);
        QCOMPARE(saved.are_sf, false);
        QCOMPARE(saved.data_sf, QDate(1980, 1, 1));
        // End and description boxes left untouched give the stored defaults: no end, 1 January
        // 1980 and "-".
        QCOMPARE(saved.descriere, QString("-"));
    }

    void theYearListsReachTenYearsAhead()
    {
        TestEnvironment env;
        EventEditor editor;
        auto* years = child<QComboBox>(editor, "dateYear");
        // The list runs from 22 years before the clock's 2026 to 10 years after it, 2004 to 2036,
        // with the current year selected; the end-date list has the same length.
        QCOMPARE(years->itemText(0), QString("2004"));
        QCOMPARE(years->itemText(years->count() - 1), QString("2036"));
        QCOMPARE(years->currentText(), QString("2026"));
        QCOMPARE(child<QComboBox>(editor, "untilYear")->count(), years->count());
    }

    void invalidDatesAndEndDatesAreRefused_data()
    {
        QTest::addColumn<QDate>("until"); // invalid: no end date
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("message");
        // The first two rows are impossible start dates, since 2027 is not a leap year. An end one
        // day before the 9 March start is refused, and an equal end is accepted.
        QTest::addRow("31 April") << QDate() << 31 << 4 << "data_aiurea";
        QTest::addRow("29 February of a common year") << QDate() << 29 << 2 << "data_aiurea";
        QTest::addRow("end one day earlier") << QDate(2027, 3, 8) << 9 << 3 << "msg_data_until_mica";
        QTest::addRow("end 31 June") << QDate(2027, 6, 30) << 9 << 3 << "data_aiurea";
        QTest::addRow("end equal") << QDate(2027, 3, 9) << 9 << 3 << "";
    }
    void invalidDatesAndEndDatesAreRefused()
    {
        QFETCH(QDate, until);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(QString, message);
        TestEnvironment env;
        EventEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText("x");
        choose_date(editor, "date", day, month, 2027);
        if (until.isValid()) {
            child<QCheckBox>(editor, "untilBox")->setChecked(true);
            // "end 31 June": the day list says 31 in a month of 30 days.
            choose_date(editor, "until",
                        QTest::currentDataTag() == QByteArray("end 31 June") ? 31 : until.day(),
                        until.month(), until.year());
        }
        MessageBox::setNextAnswer(QMessageBox::Ok);
        const bool saved = editor.save();
        if (message.isEmpty()) {
            QVERIFY(saved);
            QCOMPARE(read_event(env.db(), editor.eventId()).data_sf, until);
            // A successful save did not use the queued Ok answer, so it is spent here and cannot
            // answer a later question.
            MessageBox::show(nullptr, "drain"); // use up the answer given in advance
        } else {
            QVERIFY(!saved);
            QVERIFY(MessageBox::lastText().contains(lang(message)));
            // A refused save writes no row.
            QCOMPARE(count_events(env.db()), 0);
        }
    }

    void intervalAndNameChecksShowInTheDescription_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<QString>("shownKey");
        // Under rule 3 the interval must be a number from 1 to 365. 0, 366 and letters disable the
        // save button and show the war_intro_nr_zile text in place of the summary.
        QTest::addRow("0") << "Run"
                           << "0" << false << "war_intro_nr_zile";
        QTest::addRow("366") << "Run"
                             << "366" << false << "war_intro_nr_zile";
        QTest::addRow("letters") << "Run"
                                 << "ab" << false << "war_intro_nr_zile";
        QTest::addRow("365") << "Run"
                             << "365" << true << "";
        // A blank name leaves the save button enabled, but the summary shows the war_intro_numele
        // text.
        QTest::addRow("empty name") << "   "
                                    << "5" << true << "war_intro_numele";
    }
    void intervalAndNameChecksShowInTheDescription()
    {
        QFETCH(QString, name);
        QFETCH(QString, interval);
        QFETCH(bool, saveEnabled);
        QFETCH(QString, shownKey);
        TestEnvironment env;
        EventEditor editor;
        child<QLineEdit>(editor, "nameBox")->setText(name);
        child<QCheckBox>(editor, "repeatBox")->setChecked(true);
        child<QComboBox>(editor, "ruleList")->setCurrentIndex(3);
        // The unit label holds the translated word followed by one space.
        QCOMPARE(child<QLabel>(editor, "intervalUnit")->text(), lang("zile") + " ");
        child<QLineEdit>(editor, "intervalBox")->setText(interval);
        QCOMPARE(child<QPushButton>(editor, "saveButton")->isEnabled(), saveEnabled);
        if (shownKey.isEmpty())
            QVERIFY(editor.summaryText().contains("365"));
        else
            QCOMPARE(editor.summaryText(), lang(shownKey));
    }

    void weeklyRuleSwitchesTheIntervalOff()
    {
        TestEnvironment env;
        EventEditor editor;
        child<QCheckBox>(editor, "repeatBox")->setChecked(true);
        child<QComboBox>(editor, "ruleList")->setCurrentIndex(5);
        // Rule index 5 enables the interval box with a months unit, and index 0 disables it again.
        QVERIFY(child<QLineEdit>(editor, "intervalBox")->isEnabled());
        QCOMPARE(child<QLabel>(editor, "intervalUnit")->text(), lang("luni_calendaristice") + " ");
        child<QComboBox>(editor, "ruleList")->setCurrentIndex(0);
        QVERIFY(!child<QLineEdit>(editor, "intervalBox")->isEnabled());
    }

    void theCalendarPicksTheDateInModeE()
    {
        TestEnvironment env;
        EventEditor editor;
        // The pick button opens a CalendarWindow child of the editor in mode 'E'. Emitting
        // dateChosen with that mode fills the three date lists.
        child<QToolButton>(editor, "pickDateButton")->click();
        auto* picker = editor.findChild<CalendarWindow*>();
        QVERIFY(picker);
        QCOMPARE(picker->mode(), QChar('E'));
        emit picker->dateChosen(QDate(2040, 2, 29), QChar('E'));
        QCOMPARE(child<QComboBox>(editor, "dateDay")->currentText(), QString("29"));
        // Month index 1 is February.
        QCOMPARE(child<QComboBox>(editor, "dateMonth")->currentIndex(), 1);
        // A year past the lists widens them.
        QCOMPARE(child<QComboBox>(editor, "dateYear")->currentText(), QString("2040"));
        picker->close();
    }

    void anEditedEventAsksBeforeDiscarding()
    {
        TestEnvironment env;
        EventEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* name = child<QLineEdit>(editor, "nameBox");
        QTest::keyClicks(name, "Draft");
        // Answering No keeps the edited editor open; the later reject() asks again, and Yes closes
        // it without writing a row.
        MessageBox::setNextAnswer(QMessageBox::No);
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(editor.isVisible());
        QCOMPARE(MessageBox::lastText().trimmed(), lang("msg_renunti_modificari"));
        MessageBox::setNextAnswer(QMessageBox::Yes);
        editor.reject();
        QVERIFY(!editor.isVisible());
        QCOMPARE(count_events(env.db()), 0);
    }

    void theRuleListHasItsCaption()
    {
        TestEnvironment env;
        EventEditor editor;
        auto* caption = editor.findChild<QLabel*>("lb_ev_rocur");
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("Recurrence:"));
        QCOMPARE(caption->buddy(), editor.findChild<QComboBox*>("ruleList"));
    }

    void aMissingEventDoesNotOpen()
    {
        TestEnvironment env;
        EventEditor editor;
        // No event with id 4242 was inserted, so loading fails and writes the log line checked
        // below.
        QVERIFY(!editor.loadEvent(4242));
        QVERIFY(env.logText().contains("============= eroare fii pe faza ============="));
    }

    void aNewUserAddsAnEventWithANameAndEnter()
    {
        // The record editors are installed before the main window is built and its commands are
        // checked.
        install_record_editors();
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        window.show();
        window.selectTab(kTabEvents);
        QVERIFY(window.isCommandEnabled(cmd::NewEvent));
        QVERIFY(window.isCommandEnabled(cmd::EditEvent));
        // NewEvent opens the editor under the form name frm_evcomplex and hides the main window
        // until the editor closes.
        window.execute(cmd::NewEvent);
        EditorDialog* editor = open_editor("frm_evcomplex");
        QVERIFY(editor);
        QVERIFY(!window.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* name = child<QLineEdit>(*editor, "nameBox");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        QTest::keyClicks(name, "Team lunch");
        // Return in the name box saves with today's date and the one-off kind, closes the editor
        // and shows the main window again.
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!open_editor("frm_evcomplex"));
        QVERIFY(window.isVisible());
        const QList<Event> events = read_events(fixture.env.db());
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].denumire, QString("Team lunch"));
        QCOMPARE(events[0].data, appClock().today());
        QCOMPARE(events[0].tip, EventKind::kOnce);
        // At once in its tab and, due today, in the upcoming list (the save is delivered at the next turn of
        // the event loop)
        QCoreApplication::processEvents();
        bool listed = false;
        // The new event must appear among the open tab's rows, and among the upcoming rows with
        // tip 3 and its id.
        for (const ListRow& row : window.listHost()->content().rows)
            listed = listed || row.id == events[0].id;
        QVERIFY(listed);
        bool upcoming = false;
        for (const CurentRow& row : read_curent(fixture.env.db()))
            upcoming = upcoming || (row.tip == 3 && row.id == events[0].id);
        QVERIFY(upcoming);

        // A double click sends the edit command with the id; the editor opens on that event.
        window.execute(cmd::EditEvent, QString::number(events[0].id));
        editor = open_editor("frm_evcomplex");
        QVERIFY(editor);
        QCOMPARE(child<QLineEdit>(*editor, "nameBox")->text(), QString("Team lunch"));
        editor->reject();
        QTRY_VERIFY(!open_editor("frm_evcomplex"));

        // The calendar's "add on this date" presets the day.
        window.execute(cmd::NewEventOnDate, "2031-05-17");
        editor = open_editor("frm_evcomplex");
        QVERIFY(editor);
        QCOMPARE(child<QComboBox>(*editor, "dateYear")->currentText(), QString("2031"));
        QCOMPARE(child<QComboBox>(*editor, "dateDay")->currentText(), QString("17"));
        editor->reject();
    }

private:
    // The fake clock lives as long as the test object, so it outlasts every slot that points the
    // application clock at it.
    FakeClock clock_;
};

QTEST_MAIN(EventEditorTest)
#include "event_editor_qtest.moc"
#include "ui/main/moc_main_window_fixture.cpp"
