/*
 * Checks the ICS import command on its way from the File menu or a drop, through its preview
 * dialog, into the database and the window's views. A Fixture per test pins the clock to noon on 2
 * March 2026, loads English, builds and loads a main window, and writes a four-component calendar
 * file. Its destructor undoes the global overrides once the window is gone. The preview's answer
 * is a callback queued through a static setter; it can inspect the dialog's grid and returns
 * whether to import. Row counts summed over the four record tables show whether an action wrote
 * anything.
 */
#include "core/clock.h"
#include "core/language.h"
#include "core/session.h"
#include "core/settings.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/connection.h"
#include "support/test_environment.h"
#include "ui/exchange/ics_import_dialog.h"
#include "ui/exchange/ics_import_feature.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace pinvara;

namespace {

// A lesson on Thursday 5 March 2026 at 14:30 in Bucharest, reminded three days before, every week
// three times; a holiday, a task and a note.
const char kCalendar[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand//EN\r\n"
    "BEGIN:VEVENT\r\nUID:lesson@qtest\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;TZID=Europe/Bucharest:20260305T143000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
    "SUMMARY:Piano lesson\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P3D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:day@qtest\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;VALUE=DATE:20260325\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Founders Day\r\n"
    "X-PINVARA-KIND:HOLIDAY\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:task@qtest\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Tune the piano\r\n"
    "CATEGORIES:Music\r\nEND:VTODO\r\n"
    "BEGIN:VJOURNAL\r\nUID:note@qtest\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Scales\r\n"
    "DESCRIPTION:C major first\r\nEND:VJOURNAL\r\n"
    "END:VCALENDAR\r\n";

// Members are built in declaration order, so the clock exists before the environment and the
// window and is destroyed after them.
struct Fixture {
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
    test::TestEnvironment env;
    std::unique_ptr<Form0> window;
    QString file;

    Fixture()
    {
        // Installed first so that everything built afterwards, including the window's load, sees
        // the fixed time.
        setAppClock(&clock);
        QString error;
        if (!load_language(QStringLiteral("english.xml"), &error))
            qFatal("%s", qPrintable(error));
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
        session().start = QDateTime::currentDateTime();
        window = std::make_unique<Form0>();
        window->load(SessionStart());
        file = env.path("calendar.ics");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the calendar");
        // Writes the CRLF bytes exactly as kCalendar holds them; the QFile closes when it leaves
        // the constructor, which flushes it before any test reads the file.
        out.write(kCalendar);
    }
    ~Fixture()
    {
        // The window is destroyed first, while the overrides it was built with are still in place.
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
        // Cleared in the destructor body, before the clock member is destroyed, so the global
        // pointer never outlives it.
        setAppClock(nullptr);
    }

    // Every cell of a list as shown, one row a line.
    QString listText(int tab) const
    {
        // Switching the host to the tab makes its table show that list's model, which is then read
        // cell by cell; cells are joined with '|', so a name can be found whatever column it sits
        // in.
        window->listHost()->showList(tab);
        const QAbstractItemModel* model = window->listHost()->table()->model();
        QStringList lines;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }
    // Sum over the four kinds, taken before and after an action to show that nothing was written
    // or duplicated.
    int rows() const
    {
        Database& db = open_database();
        return count_events(db) + count_holidays(db) + count_tasks(db) + count_notes(db);
    }
};

} // namespace

class IcsImportTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run, so each Fixture's window offers the command.
    void initTestCase() { install_ics_import_feature(); }

    void theCommandIsInTheFileMenu()
    {
        Fixture f;
        QVERIFY(command_available(cmd::ImportIcs));
        auto* file = f.window->menuBar()->findChild<QMenu*>(QStringLiteral("mn_file"));
        QVERIFY(file);
        QVERIFY(file->actions().contains(f.window->commandAction(cmd::ImportIcs)));
    }

    void thePreviewSaysWhatWasConvertedAndCancelWritesNothing()
    {
        Fixture f;
        const int before = f.rows();
        QStringList kinds, notes;
        int shown = -1;
        // The callback records what the preview shows and returns false, which acts as Cancel.
        IcsImportDialog::setNextAnswer([&](IcsImportDialog& dialog) {
            QTableWidget* grid = dialog.grid();
            shown = grid->rowCount();
            for (int r = 0; r < grid->rowCount(); ++r) {
                kinds << grid->item(r, IcsImportDialog::Kind)->text();
                notes << grid->item(r, IcsImportDialog::Note)->text();
            }
            return false;
        });
        // The file path is passed as the command argument, so no file dialog is involved.
        f.window->execute(cmd::ImportIcs, f.file);
        // Four rows in file order, one per component.
        QCOMPARE(shown, 4);
        QCOMPARE(kinds, (QStringList{"Event", "Holiday", "Task", "Note"}));
        // The lesson's note must name its time and zone, must mention all-day, and must show where
        // its weekly COUNT=3 run ends: 5, 12 and 19 March, hence 2026-03-19.
        QVERIFY2(notes[0].contains("14:30 Europe/Bucharest") && notes[0].contains("all-day"),
                 qPrintable(notes[0]));
        QVERIFY2(notes[0].contains("COUNT=3 → 2026-03-19"), qPrintable(notes[0]));
        QCOMPARE(f.rows(), before);
    }

    void anImportShowsAtOnceInTheListsTheCalendarAndTheSoonList()
    {
        Fixture f;
        // Before the import, day 5 is unmarked and the soon list lacks the lesson, so the later
        // checks can only pass through the import.
        QVERIFY(!f.window->calendar()->isMarked(5));
        QVERIFY(!f.listText(kTabSoon).contains("Piano lesson"));
        // Accepting without inspecting the preview lets the drop import all four items.
        IcsImportDialog::setNextAnswer([](IcsImportDialog&) { return true; });
        // Dropped on the window, as from a file manager.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(f.file)});
        // The drag-enter must be accepted for the window to take the drop; acceptance is checked
        // before the drop is sent directly.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &drop);

        // The readers follow the announcement at the next turn of the event loop.
        QTRY_VERIFY(f.window->calendar()->isMarked(5));
        QVERIFY(f.window->calendar()->isMarked(12));
        // The 25th is marked by the yearly Founders Day holiday, not by the lesson.
        QVERIFY(f.window->calendar()->isMarked(25));
        QVERIFY(!f.window->calendar()->isMarked(26));           // after the third lesson: COUNT ended it
        QVERIFY(f.listText(kTabSoon).contains("Piano lesson")); // three days' notice from today
        QVERIFY(f.listText(kTabEvents).contains("Piano lesson"));
        QVERIFY(f.listText(kTabHolidays).contains("Founders Day"));
        QVERIFY(f.listText(kTabTasks).contains("Tune the piano"));
        QVERIFY(f.listText(kTabNotes).contains("Scales"));

        // Handed over by a second start, the same file adds nothing more.
        const int after = f.rows();
        // Accepts whenever the preview lists anything, so a duplicate listed there would be
        // written and would change the count.
        IcsImportDialog::setNextAnswer([](IcsImportDialog& dialog) { return dialog.grid()->rowCount() > 0; });
        f.window->runFromOutside(f.file);
        QCOMPARE(f.rows(), after);
    }

    void aDamagedFileIsRefusedWithItsMessage()
    {
        Fixture f;
        QFile out(f.file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keeping only the first 300 bytes cuts the file inside the UID line of the second event,
        // so END:VCALENDAR is missing.
        out.write(QByteArray(kCalendar).left(300));
        out.close();
        bool asked = false;
        // The assignment inside return both records the call and answers true; asked must stay
        // false, because a damaged file is refused before any preview.
        IcsImportDialog::setNextAnswer([&](IcsImportDialog&) { return asked = true; });
        MessageBox::setNextAnswer(QMessageBox::Ok);
        const int before = f.rows();
        f.window->execute(cmd::ImportIcs, f.file);
        QVERIFY(!asked);
        // The message must be exactly the truncation text from the language table.
        QCOMPARE(MessageBox::lastText(), lang("ics_err_trunchiat"));
        QCOMPARE(f.rows(), before);
        // Clears the queued answer, which the refused file never used, so it cannot reach a later
        // test.
        IcsImportDialog::setNextAnswer({});
    }
};

QTEST_MAIN(IcsImportTest)
#include "ics_import_qtest.moc"
