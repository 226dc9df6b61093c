/*
 * Drives the task editor against a test database and checks what it writes. The cases cover stored
 * rows opened and saved back unchanged, controls turned into stored fields, the detail list
 * following the rhythm, save-and-add, when Save is enabled, an unknown id, and the full path from
 * the main window's command to the task tab. A fake clock fixed at kNow is installed before the
 * run and again before each test, so every computed start moment is fixed. Each test makes its own
 * TestEnvironment and reads rows back with read_task, read_shown_tasks or count_tasks.
 */
#include "core/clock.h"
#include "core/language.h"
#include "engine/dates.h"
#include "records/task.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/editors/editor_opening.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/editors/task_editor.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

// Registering Task as a metatype lets it be a QTest data column in
// storedRowsSurviveOpenAndSave_data.
Q_DECLARE_METATYPE(pinvara::Task)

namespace {

// The clock of every test: Wednesday 16 December 2026, 10:00.
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 0));

// Builds a stored row with status 2, which differs from the status 1 a new save writes, so a test
// can tell whether an edit kept the status. rhythm goes straight into tip_repetare, where 0 is
// one-off and 1 to 4 are daily to yearly, one above the combo index that controlsGiveTheStoredForm
// sets.
Task make_task(const QString& name, const QString& list, bool recurring, int rhythm, const QDateTime& start,
               const QDate& chosen, int alert)
{
    Task t;
    t.nume = name;
    t.nume_lista = list;
    t.repetare = recurring;
    t.tip_repetare = rhythm;
    t.datainreg = start;
    t.zi_repetare = chosen;
    t.alert_task = alert;
    t.status = 2;
    return t;
}

} // namespace

class TaskEditorTest : public QObject {
    Q_OBJECT
private slots:
    // The language is loaded first because lang() and formateaza_data() results are compared with
    // control texts.
    void initTestCase()
    {
        QVERIFY(load_language("english.xml", nullptr));
        clock_.set(kNow);
        setAppClock(&clock_);
    }
    // Each test environment puts the real clock back when it ends.
    void init() { setAppClock(&clock_); }
    // Clearing the application clock at the end means nothing keeps using clock_ once the test
    // object is destroyed.
    void cleanupTestCase() { setAppClock(nullptr); }

    // The rows cover every stored repetition type from 0 to 4, every alert value from 0 to 2, a
    // start with seconds, and quotes, bars and dashes in the name and list. Monthly on the 31st
    // starts in November, which has 30 days, and 29 February starts in 2026, which is not a leap
    // year.
    void storedRowsSurviveOpenAndSave_data()
    {
        QTest::addColumn<Task>("stored");
        QTest::addRow("one-off, written in 2019")
            << make_task("Buy paint", "Home", false, 0, QDateTime({2019, 4, 2}, {9, 15, 30}), {}, 0);
        QTest::addRow("daily at 8, reminded until done")
            << make_task("Pills", "Health", true, 1, QDateTime({2026, 12, 16}, {8, 0}), {}, 1);
        QTest::addRow("weekly on Wednesday, reminded while not started")
            << make_task("Bins", "Home", true, 2, QDateTime({2026, 12, 16}, {0, 0}), {}, 2);
        QTest::addRow("monthly on the 31st")
            << make_task("Rent", "Money", true, 3, QDateTime({2026, 11, 30}, {0, 0}), {2000, 1, 31}, 0);
        QTest::addRow("yearly on 29 February")
            << make_task("Leap", "Fun", true, 4, QDateTime({2026, 2, 28}, {0, 0}), {2000, 2, 29}, 0);
        QTest::addRow("quotes, bar and dashes") << make_task("O'Neil | -- \"x\"", "It's | --", false, 0,
                                                             QDateTime({2031, 1, 1}, {1, 2, 3}), {}, 1);
    }
    // Opening must show the name and select the existing-list option with the stored list. Saving
    // with no change must write back the same row without adding one.
    void storedRowsSurviveOpenAndSave()
    {
        QFETCH(Task, stored);
        TestEnvironment env;
        // The id from insert_task is put back into stored so that loadTask opens the inserted row.
        stored.id = insert_task(env.db(), stored);
        // before is read through read_task, as after is, so both sides of the comparison come the
        // same way.
        const Task before = read_task(env.db(), stored.id);
        TaskEditor editor;
        QVERIFY(editor.loadTask(stored.id));
        QCOMPARE(child<QLineEdit>(editor, "taskBox")->text(), stored.nume);
        QVERIFY(child<QRadioButton>(editor, "existingListOption")->isChecked());
        QCOMPARE(child<QComboBox>(editor, "existingLists")->currentText(), stored.nume_lista);
        QVERIFY(editor.save());
        const Task after = read_task(env.db(), stored.id);
        // The two date fields are compared alone first, so a failure names the field before the
        // whole-row comparison.
        QCOMPARE(after.datainreg, before.datainreg);
        QCOMPARE(after.zi_repetare, before.zi_repetare);
        QCOMPARE(after, before);
        QCOMPARE(count_tasks(env.db()), 1);
    }

    // Each row gives combo indexes and the expected stored form. For rhythm, 0 to 3 mean daily,
    // weekly, monthly and yearly. Detail is an hour, a weekday from Sunday at 0, a day of the
    // month from 0, or a day of a 366-day year. The start is the latest match not after today:
    // weekday 3 is today, Wednesday the 16th, and weekday 0 is the 13th. Detail 19 is the 20th,
    // still ahead in December, so November. Detail 359 is day 360, which is 335 days to November's
    // end plus 25, so 25 December 2025.
    void controlsGiveTheStoredForm_data()
    {
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<int>("rhythm");
        QTest::addColumn<int>("detail");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("secondOption");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("alertTask");
        // alertTask is 0 whenever alert is off, even with the second option checked as in the
        // Sunday row. Otherwise it is 1 for the first option and 2 for the second.
        QTest::addRow("one-off: the present moment") << false << 0 << 0 << false << false << kNow << 0;
        QTest::addRow("daily at 23") << true << 0 << 23 << true << false << QDateTime({2026, 12, 16}, {23, 0})
                                     << 1;
        QTest::addRow("weekly, today's weekday")
            << true << 1 << 3 << true << true << QDateTime({2026, 12, 16}, {0, 0}) << 2;
        QTest::addRow("weekly on Sunday")
            << true << 1 << 0 << false << true << QDateTime({2026, 12, 13}, {0, 0}) << 0;
        QTest::addRow("monthly on the 20th")
            << true << 2 << 19 << false << false << QDateTime({2026, 11, 20}, {0, 0}) << 0;
        QTest::addRow("yearly on 25 December: last year")
            << true << 3 << 359 << false << false << QDateTime({2025, 12, 25}, {0, 0}) << 0;
    }
    // A new editor starts on the new-list option. Each save here inserts a row with status 1.
    void controlsGiveTheStoredForm()
    {
        QFETCH(bool, recurring);
        QFETCH(int, rhythm);
        QFETCH(int, detail);
        QFETCH(bool, alert);
        QFETCH(bool, secondOption);
        QFETCH(QDateTime, start);
        QFETCH(int, alertTask);
        TestEnvironment env;
        TaskEditor editor;
        QVERIFY(child<QRadioButton>(editor, "newListOption")->isChecked());
        child<QLineEdit>(editor, "taskBox")->setText("Water plants");
        child<QLineEdit>(editor, "listNameBox")->setText("Home");
        child<QCheckBox>(editor, "recurringBox")->setChecked(recurring);
        child<QComboBox>(editor, "rhythmList")->setCurrentIndex(rhythm);
        child<QComboBox>(editor, "detailList")->setCurrentIndex(detail);
        child<QCheckBox>(editor, "alertBox")->setChecked(alert);
        child<QRadioButton>(editor, secondOption ? "alertSecondOption" : "alertFirstOption")
            ->setChecked(true);
        QVERIFY(editor.save());
        const Task saved = read_task(env.db(), editor.taskId());
        QCOMPARE(saved.nume, QString("Water plants"));
        QCOMPARE(saved.nume_lista, QString("Home"));
        QCOMPARE(saved.status, 1);
        QCOMPARE(saved.repetare, recurring);
        // The one-off row also expects tip_repetare 1, so the stored type follows the combo index
        // even when recurring is off.
        QCOMPARE(saved.tip_repetare, rhythm + 1);
        QCOMPARE(saved.datainreg, start);
        QCOMPARE(saved.alert_task, alertTask);
        // Daily at 23 lies after the 10:00 clock, so the bound is the end of today, not the
        // present moment.
        QVERIFY(saved.datainreg <= QDateTime(kNow.date(), QTime(23, 59)));
    }

    void theDetailListFollowsTheRhythm()
    {
        TestEnvironment env;
        TaskEditor editor;
        auto* rhythm = child<QComboBox>(editor, "rhythmList");
        auto* detail = child<QComboBox>(editor, "detailList");
        // These are 24 hours, 7 weekdays, 31 days of a month and 366 days of a year.
        const int counts[] = {24, 7, 31, 366};
        for (int i = 0; i < 4; ++i) {
            rhythm->setCurrentIndex(i);
            QCOMPARE(detail->count(), counts[i]);
        }
        // After the loop the rhythm is yearly. January fills indexes 0 to 30, so index 59 is the
        // 29th day of February, which shows that the list includes the leap day.
        QCOMPARE(detail->itemText(59), formateaza_data(QDate(2000, 2, 29), "dd mmmm"));
        rhythm->setCurrentIndex(1);
        // The weekday list starts on Sunday.
        QCOMPARE(detail->itemText(0), lang("duminica"));
        QCOMPARE(detail->currentIndex(), 3); // today is a Wednesday
    }

    // saveAndAdd writes the task, clears the text and switches to the existing-list option on the
    // list it just created. The alert controls are not reset, so the second task, saved with
    // nothing but new text, also gets alert 2.
    void saveAndAddWritesEverythingAndKeepsTheList()
    {
        TestEnvironment env;
        TaskEditor editor;
        child<QLineEdit>(editor, "taskBox")->setText("First");
        child<QLineEdit>(editor, "listNameBox")->setText("Trip");
        child<QCheckBox>(editor, "alertBox")->setChecked(true);
        child<QRadioButton>(editor, "alertSecondOption")->setChecked(true);
        QVERIFY(editor.saveAndAdd());
        QCOMPARE(child<QLineEdit>(editor, "taskBox")->text(), QString());
        QVERIFY(child<QRadioButton>(editor, "existingListOption")->isChecked());
        QCOMPARE(child<QComboBox>(editor, "existingLists")->currentText(), QString("Trip"));
        child<QLineEdit>(editor, "taskBox")->setText("Second");
        QVERIFY(editor.save());
        const QList<TaskListEntry> tasks = read_shown_tasks(env.db());
        QCOMPARE(tasks.size(), 2);
        for (const TaskListEntry& t : tasks) {
            QCOMPARE(t.nume_lista, QString("Trip"));
            QCOMPARE(t.status, 1);
            QCOMPARE(t.alert_task, 2);
        }
    }

    // In edit mode saveAndAdd updates the loaded row in place, so the count stays 1 and the status
    // stays 2. The editor then holds a new task: the next save inserts a second row with a new id,
    // the same list and status 1.
    void saveAndAddInEditModeSavesTheEditedTaskInsteadOfACopy()
    {
        TestEnvironment env;
        const qint64 id = insert_task(env.db(), make_task("Old", "Work", false, 0, kNow.addDays(-3), {}, 0));
        TaskEditor editor;
        QVERIFY(editor.loadTask(id));
        child<QLineEdit>(editor, "taskBox")->setText("Renamed");
        QVERIFY(editor.saveAndAdd());
        QCOMPARE(count_tasks(env.db()), 1);
        QCOMPARE(read_task(env.db(), id).nume, QString("Renamed"));
        QCOMPARE(read_task(env.db(), id).status, 2); // an edit keeps the status
        child<QLineEdit>(editor, "taskBox")->setText("Next");
        QVERIFY(editor.save());
        QCOMPARE(count_tasks(env.db()), 2);
        QVERIFY(editor.taskId() != id);
        QCOMPARE(read_task(env.db(), editor.taskId()).nume_lista, QString("Work"));
        QCOMPARE(read_task(env.db(), editor.taskId()).status, 1);
    }

    // Save stays disabled until both the task text and the list name are non-empty. Save-and-add
    // is enabled once they are.
    void saveNeedsATextAndAList()
    {
        TestEnvironment env;
        TaskEditor editor;
        auto* save = child<QPushButton>(editor, "saveButton");
        QVERIFY(!save->isEnabled());
        child<QLineEdit>(editor, "taskBox")->setText("x");
        QVERIFY(!save->isEnabled());
        child<QLineEdit>(editor, "listNameBox")->setText("L");
        QVERIFY(save->isEnabled());
        QVERIFY(child<QPushButton>(editor, "saveAndAddButton")->isEnabled());
    }

    // Id 77 does not exist in a fresh environment, so loadTask fails and writes the marker line to
    // the log.
    void aMissingTaskDoesNotOpen()
    {
        TestEnvironment env;
        TaskEditor editor;
        QVERIFY(!editor.loadTask(77));
        QVERIFY(env.logText().contains("============= eroare fii pe faza ============="));
    }

    // The editors are installed before the window is made, so the NewTask command exists on the
    // task tab.
    void aNewUserAddsATaskToANewList()
    {
        install_record_editors();
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        window.show();
        window.selectTab(kTabTasks);
        QVERIFY(window.isCommandEnabled(cmd::NewTask));
        window.execute(cmd::NewTask);
        // open_editor finds the open dialog by its name, frm_todo.
        EditorDialog* editor = open_editor("frm_todo");
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* text = child<QLineEdit>(*editor, "taskBox");
        // QTRY is used because focus reaches the text box only after the dialog becomes active.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text));
        QTest::keyClicks(text, "Call the plumber");
        QTest::keyClicks(child<QLineEdit>(*editor, "listNameBox"), "House");
        // Return in the text box saves and closes the dialog. The QTRY_VERIFY waits until no
        // frm_todo dialog is left open.
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_VERIFY(!open_editor("frm_todo"));
        const QList<TaskListEntry> tasks = read_shown_tasks(fixture.env.db());
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks[0].nume, QString("Call the plumber"));
        QCOMPARE(tasks[0].nume_lista, QString("House"));
        // At once in its tab (the save is delivered at the next turn of the event loop)
        QCoreApplication::processEvents();
        bool listed = false;
        // The new id must be among the rows the list host shows, which proves the tab was
        // refreshed.
        for (const ListRow& row : window.listHost()->content().rows)
            listed = listed || row.id == tasks[0].id;
        QVERIFY(listed);

        // EditTask takes the id as text and opens the editor loaded with that row.
        window.execute(cmd::EditTask, QString::number(tasks[0].id));
        editor = open_editor("frm_todo");
        QVERIFY(editor);
        QCOMPARE(child<QLineEdit>(*editor, "taskBox")->text(), QString("Call the plumber"));
        // reject closes the editor without saving, so the row stays as checked.
        editor->reject();
    }

private:
    // Owned by the test object and set to kNow once, so every test sees the same moment.
    FakeClock clock_;
};

QTEST_MAIN(TaskEditorTest)
#include "task_editor_qtest.moc"
#include "ui/main/moc_main_window_fixture.cpp"
