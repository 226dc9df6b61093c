/*
 * Drives the ICS export command of the main window from start to finish. The feature is installed
 * once for the run. Each test seeds a fresh database with an event, a holiday, a task and a note,
 * then triggers the export from the File menu command or from a list's context menu. File-dialog
 * and message-box answers are queued in advance through static setters, so no dialog waits for
 * input. The written file is read back to see which records it holds. The language and the feature
 * must be in place before any Form0 is built, and every answer must be queued before the command
 * runs.
 */
#include "core/language.h"
#include "core/session.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "support/test_environment.h"
#include "ui/exchange/ics_export_feature.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace pinvara;

namespace {

// Returns an empty array when the file cannot be opened, so a missing export fails the content
// checks that follow rather than the read itself.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class IcsExportFeatureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(load_language(QStringLiteral("english.xml"), &error), qPrintable(error));
        // Installed before any window exists, because every test expects a freshly built Form0 to
        // offer the command.
        install_ics_export_feature();
        // Fixes the screen size, reports a tray and replaces the program-end handler with one that
        // does nothing, so building Form0 gives the same layout on any machine and cannot end the
        // test run.
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
    }

    void init()
    {
        // A new environment per test gives each case its own database; cleanup drops it, so
        // records never carry over between cases.
        env_ = std::make_unique<test::TestEnvironment>();
        session().start = QDateTime::currentDateTime();
        Event dentist;
        dentist.denumire = "Dentist";
        dentist.data = QDate(2026, 5, 4);
        dentist.tip = EventKind::kMonthly;
        insert_event(env_->db(), dentist);
        Holiday christmas;
        christmas.denumire = "Christmas";
        // The holiday is stored with a year-2000 date, the convention the list fixtures also use
        // for fixed holidays; the checks below look only for its summary.
        christmas.data = QDate(2000, 12, 25);
        insert_holiday(env_->db(), christmas);
        Task task;
        task.nume = "Paint the fence";
        task.nume_lista = "Home";
        task.datainreg = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
        insert_task(env_->db(), task);
        Note note;
        note.titlu = "Recipe";
        note.textnota = "Flour";
        note.datainreg = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
        insert_note(env_->db(), note);
    }
    void cleanup() { env_.reset(); }

    void theCommandIsLiveInTheFileMenu()
    {
        Form0 window;
        QVERIFY(window.isCommandEnabled(cmd::ExportIcs));
        auto* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("mn_file"));
        QVERIFY(file);
        // The File menu is looked up by object name, and it must hold the very action the window
        // uses for the command.
        QVERIFY(file->actions().contains(window.commandAction(cmd::ExportIcs)));
    }

    void exportsEverythingIntoTheFileChosen()
    {
        Form0 window;
        QTemporaryDir out;
        FileDialog::setNextAnswer(out.filePath("calendar")); // the extension is added
        // Queued before execute, because the export reports its outcome in a message box that
        // would otherwise wait for a click.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportIcs);
        const QString path = out.filePath("calendar.ics");
        const QByteArray text = readFile(path);
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(text.contains("SUMMARY:Dentist"));
        QVERIFY(text.contains("SUMMARY:Christmas"));
        // The confirmation quotes the path with native separators, so the forward slashes from
        // QTemporaryDir become backslashes on Windows; trimming both sides ignores surrounding
        // whitespace.
        QCOMPARE(MessageBox::lastText().trimmed(),
                 lang_with_value("msg_export_ics", QDir::toNativeSeparators(path)).trimmed());
    }

    void aListsMenuExportsItsOwnKind()
    {
        Form0 window;
        QTemporaryDir out;
        const QString path = out.filePath("holidays.ics");
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // The extra argument narrows the export to one list's kind; only holidays are written, so
        // the monthly event must be absent.
        window.execute(cmd::ExportIcs, QStringLiteral("holidays"));
        const QByteArray text = readFile(path);
        QVERIFY(text.contains("SUMMARY:Christmas"));
        QVERIFY(!text.contains("Dentist"));
    }

    // Each row pairs a list tab with the caption key its export entry must show, a marker that
    // must appear in the file, and one from another kind that must not; tasks and notes are told
    // apart by their VTODO and VJOURNAL components.
    void aListsContextMenuOffersItsKind_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("captionKey");
        QTest::addColumn<QByteArray>("present");
        QTest::addColumn<QByteArray>("absent");
        QTest::newRow("events") << int(kTabEvents) << "mn_export_ics_evenimente"
                                << QByteArray("SUMMARY:Dentist") << QByteArray("Christmas");
        QTest::newRow("holidays") << int(kTabHolidays) << "mn_export_ics_sarbatori"
                                  << QByteArray("SUMMARY:Christmas") << QByteArray("Dentist");
        QTest::newRow("tasks") << int(kTabTasks) << "mn_export_ics_todo" << QByteArray("BEGIN:VTODO")
                               << QByteArray("Recipe");
        QTest::newRow("notes") << int(kTabNotes) << "mn_export_ics_note" << QByteArray("BEGIN:VJOURNAL")
                               << QByteArray("Paint");
    }

    void aListsContextMenuOffersItsKind()
    {
        QFETCH(int, tab);
        QFETCH(QString, captionKey);
        QFETCH(QByteArray, present);
        QFETCH(QByteArray, absent);
        Form0 window;
        QVERIFY(window.listHost());
        window.listHost()->showList(tab);
        // The returned menu is owned here and deleted when the test ends.
        std::unique_ptr<QMenu> menu(window.listHost()->buildContextMenu(nullptr));
        QAction* exportAction = nullptr;
        // The export entry is found by the command id stored in each action's data; if several
        // actions matched, the last one would win.
        for (QAction* action : menu->actions())
            if (action->data().toInt() == cmd::ExportIcs)
                exportAction = action;
        QVERIFY(exportAction);
        QVERIFY(exportAction->isEnabled());
        QCOMPARE(exportAction->text(), lang(captionKey));
        QTemporaryDir out;
        const QString path = out.filePath("list.ics");
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // Triggering the menu action must reach the same export path as execute, so the queued
        // file and message answers are used up here.
        exportAction->trigger();
        const QByteArray text = readFile(path);
        QVERIFY(text.contains(present));
        QVERIFY(!text.contains(absent));
    }

    void aCancelledDialogWritesNothing()
    {
        Form0 window;
        QTemporaryDir out;
        // An empty file name is what a cancelled dialog gives back; no message answer is queued,
        // because the export must stop before reporting anything.
        FileDialog::setNextAnswer(QString());
        window.execute(cmd::ExportIcs);
        // The directory staying empty shows that no partial file was left behind.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    void aFileThatCannotBeWrittenIsTold()
    {
        Form0 window;
        QTemporaryDir out;
        // The folder inside the temporary directory is never created, so opening the file for
        // writing fails.
        const QString path = out.filePath("no folder/calendar.ics");
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportIcs);
        QVERIFY(!QFile::exists(path));
        QVERIFY(MessageBox::lastText().contains(QDir::toNativeSeparators(path)));
        // The first ten characters of the success text are enough to tell it apart from the
        // failure text without depending on its placeholder.
        QVERIFY(!MessageBox::lastText().contains(lang("msg_export_ics").left(10)));
    }

private:
    // Rebuilt in init and released in cleanup for each test function.
    std::unique_ptr<test::TestEnvironment> env_;
};

QTEST_MAIN(IcsExportFeatureTest)
#include "ics_export_feature_qtest.moc"
