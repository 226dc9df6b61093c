/*
 * Tests NoteEditor both on its own and through the main window. Each test gets a fresh
 * TestEnvironment database, and the clock is fixed at 16 December 2026 10:20:30; that time becomes
 * a new note's datainreg and the date the insert-date command types. The cases cover title and
 * text round trips, the save and used-title rules, editing a contact's detalii instead of a note,
 * the text commands and their popup menu, printing to a PDF read back with pdftotext, mailto
 * links, one editor per note, and the password wait for a handed-over note. The printer chooser is
 * static, so cleanupTestCase resets it.
 */
#include "core/clock.h"
#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "records/note.h"
#include "store/user_password.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/editors/editor_opening.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/note_printer.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/main_window_fixture.h"
#include "ui/main/message_box.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Inserts a note with a fixed datainreg and returns the id insert_note gives back.
qint64 add_note(Database& db, const QString& title, const QString& text)
{
    return insert_note(db, Note{0, title, text, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))});
}

// Runs pdftotext in layout mode, writing to standard output ("-"). If it does not finish within 60
// seconds, the result is an empty string, so the contains checks fail instead of hanging.
QString pdf_text(const QString& file)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!extract.waitForFinished(60000))
        return {};
    return QString::fromUtf8(extract.readAllStandardOutput());
}

} // namespace

class NoteEditorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(load_language("english.xml", nullptr));
        clock_.set(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));
    }
    // Reinstalls the fake clock before each test, since each TestEnvironment puts the real clock
    // back when it ends.
    void init() { setAppClock(&clock_); }
    // Resets both the clock and the printer chooser, which are static and would otherwise outlive
    // this test object.
    void cleanupTestCase()
    {
        setAppClock(nullptr);
        NoteEditor::setPrinterChooser({});
    }

    // Titles and texts with quotes, bars, double dashes and tabs, and an empty text, must all be
    // stored exactly as typed.
    void newAndEditedNotesKeepTitleAndText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addRow("plain") << "Shopping"
                               << "milk\nbread";
        QTest::addRow("quotes, bar and dashes") << "Jim's | -- \"list\""
                                                << "it's -- a|b\n\ttabbed";
        QTest::addRow("empty text") << "Empty"
                                    << "";
    }
    void newAndEditedNotesKeepTitleAndText()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestEnvironment env;
        NoteEditor editor;
        child<QLineEdit>(editor, "titleBox")->setText(title);
        child<QTextEdit>(editor, "textBox")->setPlainText(text);
        QVERIFY(editor.save());
        const Note saved = read_note(env.db(), editor.recordId());
        QCOMPARE(saved.titlu, title);
        QCOMPARE(saved.textnota, text);
        // datainreg is the clock's time at the first save.
        QCOMPARE(saved.datainreg, QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));

        // Reopened, renamed and saved: the new title is kept with the text.
        NoteEditor reopened;
        QVERIFY(reopened.loadNote(saved.id));
        QCOMPARE(reopened.title(), title);
        QCOMPARE(reopened.text(), text);
        child<QLineEdit>(reopened, "titleBox")->setText(title + " 2");
        child<QTextEdit>(reopened, "textBox")->setPlainText(text + "!");
        QVERIFY(reopened.save());
        const Note again = read_note(env.db(), saved.id);
        QCOMPARE(again.titlu, title + " 2");
        QCOMPARE(again.textnota, text + "!");
        // The second save updates the same row and keeps the first datainreg, so there is still
        // only one note.
        QCOMPARE(again.datainreg, saved.datainreg);
        QCOMPARE(count_notes(env.db()), 1);
    }

    // The editor is shown because isVisible() on the notice can only be true inside a shown
    // window.
    void saveNeedsATitleAndAUsedTitleIsPointedOut()
    {
        TestEnvironment env;
        const qint64 other = add_note(env.db(), "Recipes", "x");
        NoteEditor editor;
        editor.show();
        auto* save = child<QPushButton>(editor, "saveButton");
        auto* notice = child<QLabel>(editor, "titleNotice");
        QVERIFY(!save->isEnabled());
        child<QLineEdit>(editor, "titleBox")->setText("  ");
        QVERIFY(!save->isEnabled());
        // A title used by another note still allows saving but shows the note_titlu_folosit
        // notice; the notice hides once the title is free.
        child<QLineEdit>(editor, "titleBox")->setText("Recipes");
        QVERIFY(save->isEnabled());
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), lang("note_titlu_folosit"));
        child<QLineEdit>(editor, "titleBox")->setText("Recipes 2");
        QVERIFY(!notice->isVisible());
        // A note's own title is not "used by another".
        NoteEditor same;
        same.show();
        QVERIFY(same.loadNote(other));
        QVERIFY(!child<QLabel>(same, "titleNotice")->isVisible());
    }

    // Opened on a contact, the editor edits that contact's detalii rather than a note. The window
    // title comes from frm_detalii_titlu with the contact's name, a stored "-" shows as empty,
    // each save emits contactDetailsSaved once, blank text is stored back as "-", and no note row
    // is created.
    void contactDetailsAreTheContactsText()
    {
        TestEnvironment env;
        const qint64 id = add_contact(env.db(), "Ana Pop", "ana@example.org");
        NoteEditor editor;
        QVERIFY(editor.loadContactDetails(id));
        QCOMPARE(editor.windowTitle(), text_cu_numar("frm_detalii_titlu", QString("Ana Pop")));
        QCOMPARE(editor.text(), QString()); // "-" shows as empty
        QSignalSpy details(&editor, &NoteEditor::contactDetailsSaved);
        child<QTextEdit>(editor, "textBox")->setPlainText("Likes tea; it's | fine");
        QVERIFY(editor.save());
        QCOMPARE(read_contact(env.db(), id).detalii, QString("Likes tea; it's | fine"));
        QCOMPARE(details.size(), 1);
        child<QTextEdit>(editor, "textBox")->setPlainText("   ");
        QVERIFY(editor.save());
        QCOMPARE(read_contact(env.db(), id).detalii, QString("-"));
        QCOMPARE(count_notes(env.db()), 0);
    }

    // Checks each text command's enabled state against the text, the selection and the clipboard,
    // then runs the commands. Cut moves the text to the clipboard, two pastes give it twice,
    // deleting characters 0 to 6 removes "alpha ", and insert-date at position 0 types the clock's
    // date.
    void textCommandsFollowTheirRules()
    {
        TestEnvironment env;
        NoteEditor editor;
        auto* text = child<QTextEdit>(editor, "textBox");
        // Clears the clipboard so Paste starts disabled whatever earlier tests left on it.
        QApplication::clipboard()->clear();
        QVERIFY(!editor.textCommandEnabled(cmd::NotePaste));
        QVERIFY(!editor.textCommandEnabled(cmd::NoteSelectAll));
        QVERIFY(!editor.textCommandEnabled(cmd::NoteCopy));
        text->setPlainText("alpha beta");
        QVERIFY(editor.textCommandEnabled(cmd::NoteSelectAll));
        QVERIFY(!editor.textCommandEnabled(cmd::NoteCut));
        editor.runTextCommand(cmd::NoteSelectAll);
        QVERIFY(editor.textCommandEnabled(cmd::NoteCut));
        QVERIFY(editor.textCommandEnabled(cmd::NoteDelete));
        editor.runTextCommand(cmd::NoteCut);
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QString("alpha beta"));
        QVERIFY(editor.textCommandEnabled(cmd::NotePaste));
        editor.runTextCommand(cmd::NotePaste);
        editor.runTextCommand(cmd::NotePaste);
        QCOMPARE(text->toPlainText(), QString("alpha betaalpha beta"));
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(0);
        // Anchor at 0 and position 6 select "alpha " including its trailing space.
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        editor.runTextCommand(cmd::NoteDelete);
        QCOMPARE(text->toPlainText(), QString("betaalpha beta"));
        cursor = text->textCursor();
        cursor.setPosition(0);
        text->setTextCursor(cursor);
        editor.runTextCommand(cmd::NoteInsertDate);
        QVERIFY(text->toPlainText().startsWith(formateaza_data(QDate(2026, 12, 16), "dd mmmm yyyy")));

        // The popup shows the same rules.
        QScopedPointer<QMenu> menu(editor.buildTextMenu(&editor));
        // Keys each action by the command number in its data and skips separators. All seven
        // commands must be present, enabled as textCommandEnabled says: Cut is off with no
        // selection, and Paste is on with text on the clipboard.
        QHash<int, bool> enabled;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                enabled.insert(action->data().toInt(), action->isEnabled());
        }
        QCOMPARE(enabled.size(), 7);
        QVERIFY(!enabled[cmd::NoteCut]);
        QVERIFY(enabled[cmd::NotePaste]);
        QVERIFY(enabled[cmd::NoteSelectAll]);
        QApplication::clipboard()->clear();
        QVERIFY(!editor.textCommandEnabled(cmd::NotePaste));
    }

    // Tab must type a tab character and keep focus in the text box rather than move it to the next
    // widget.
    void tabTypesATab()
    {
        TestEnvironment env;
        NoteEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* text = child<QTextEdit>(editor, "textBox");
        text->setFocus();
        QTest::keyClicks(text, "a");
        QTest::keyClick(text, Qt::Key_Tab);
        QTest::keyClicks(text, "b");
        QCOMPARE(text->toPlainText(), QString("a\tb"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text));
        editor.setEdited(false);
    }

    // The chooser turns the printer into a PDF writer, so printing leaves a file that pdftotext
    // can read back.
    void printingToAPdfCarriesTitleTextAndFooter()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("note.pdf");
        NoteEditor::setPrinterChooser([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        NoteEditor editor;
        child<QLineEdit>(editor, "titleBox")->setText("Garden plan");
        QString longText = "Plant tulips in October\n";
        // One heading line plus 120 numbered lines run over several pages; the test needs at least
        // two form feeds.
        for (int i = 1; i <= 120; ++i)
            longText += QString("line %1 of the plan\n").arg(i);
        child<QTextEdit>(editor, "textBox")->setPlainText(longText);
        QVERIFY(editor.textCommandEnabled(cmd::PrintNote));
        editor.runTextCommand(cmd::PrintNote);
        QVERIFY(QFileInfo::exists(pdf));
        const QString printed = pdf_text(pdf);
        QVERIFY2(printed.contains("Garden plan"), qPrintable(printed.left(400)));
        QVERIFY(printed.contains("Plant tulips in October"));
        QVERIFY(printed.contains("line 120 of the plan"));
        QVERIFY(printed.contains(lang("generat_de_me")));
        // The footer must appear once per page. pdftotext ends pages with form feeds, so three
        // pages give three footers whether or not a feed follows the last page.
        QVERIFY(note_print_footer().contains(lang("generat_de_me")));
        // A long text runs over pages, each with the footer.
        QCOMPARE(printed.count(lang("generat_de_me")),
                 printed.count('\f') + (printed.endsWith('\f') ? 0 : 1));
        QVERIFY(printed.count('\f') >= 2);

        // A chooser that declines (no printer) prints nothing.
        QFile::remove(pdf);
        // A chooser that returns false stops printing before any file is written.
        NoteEditor::setPrinterChooser([](QPrinter&) { return false; });
        editor.runTextCommand(cmd::PrintNote);
        QVERIFY(!QFileInfo::exists(pdf));
        editor.setEdited(false);
    }

    // Runs New Note from the notes tab and saves it with Return in the title. It then reopens the
    // note, mails it from the editor and from the list, and opens another note through a
    // hand-over.
    void aNewNoteFromTheMainWindowSurvivesSaveAndReopen()
    {
        install_record_editors();
        MainWindowFixture fixture;
        const qint64 contact = add_contact(fixture.env.db(), "Dan", "dan@example.org");
        Q_UNUSED(contact);
        Form0& window = fixture.createAndLoad();
        window.show();
        window.selectTab(kTabNotes);
        // Note text commands are off in the window's command table while no note is open, and on
        // once an open note has text.
        QVERIFY(window.isCommandEnabled(cmd::NewNote));
        QVERIFY(!window.commands().isEnabled(cmd::NotePaste)); // no note open
        window.execute(cmd::NewNote);
        EditorDialog* editor = open_editor("frm_notes");
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* title = child<QLineEdit>(*editor, "titleBox");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(title));
        QTest::keyClicks(title, "Ideas");
        QTest::keyClicks(child<QTextEdit>(*editor, "textBox"), "first idea");
        QVERIFY(window.commands().isEnabled(cmd::NoteSelectAll));
        QTest::keyClick(title, Qt::Key_Return);
        QTRY_VERIFY(!open_editor("frm_notes"));
        const QList<NoteListEntry> notes = read_note_list(fixture.env.db());
        QCOMPARE(notes.size(), 1);
        // At once in its tab (the save is delivered at the next turn of the event loop)
        QCoreApplication::processEvents();
        bool listed = false;
        for (const ListRow& row : window.listHost()->content().rows)
            listed = listed || row.id == notes[0].id;
        QVERIFY(listed);

        window.execute(cmd::OpenNote, QString::number(notes[0].id));
        auto* note = qobject_cast<NoteEditor*>(open_editor("frm_notes"));
        QVERIFY(note);
        QCOMPARE(note->title(), QString("Ideas"));
        QCOMPARE(note->text(), QString("first idea"));

        // Mail to the chosen recipient: subject and body in the link, the text on the clipboard.
        QCOMPARE(child<QComboBox>(*note, "recipientList")->currentText(), QString("Dan"));
        // Compose puts the text on the clipboard and opens a mailto link with the recipient's
        // address and the percent-encoded title and text, so "first idea" becomes first%20idea.
        child<QPushButton>(*note, "composeButton")->click();
        QCOMPARE(QApplication::clipboard()->text(), QString("first idea"));
        QTRY_COMPARE(fixture.openedLinks().size(), 1);
        QCOMPARE(fixture.openedLinks().at(0),
                 QString("mailto:dan@example.org?subject=Ideas&body=first%20idea"));
        note->reject();
        QTRY_VERIFY(!open_editor("frm_notes"));

        // Command 61 mails the note selected in the list; the user picks the recipient.
        QApplication::clipboard()->clear();
        // Mailing from the list picks no recipient, so the link starts with mailto:? and still
        // copies the text.
        window.execute(cmd::MailNote, QString::number(notes[0].id));
        QTRY_COMPARE(fixture.openedLinks().size(), 2);
        QCOMPARE(fixture.openedLinks().at(1), QString("mailto:?subject=Ideas&body=first%20idea"));
        QCOMPARE(QApplication::clipboard()->text(), QString("first idea"));

        // The hand-over of a second start opens a new note.
        window.handleHandOver("note");
        QVERIFY(open_editor("frm_notes"));
        open_editor("frm_notes")->reject();
    }

    // Each note gets its own editor, found here by recordId among visible top-level NoteEditors;
    // opening a note that is already open still leaves two editors.
    void eachNoteHasItsOwnEditor()
    {
        install_record_editors();
        MainWindowFixture fixture;
        const qint64 first = add_note(fixture.env.db(), "First", "one");
        const qint64 second = add_note(fixture.env.db(), "Second", "two");
        Form0& window = fixture.createAndLoad();
        window.show();
        const auto openNotes = [] {
            QMap<qint64, NoteEditor*> notes;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* note = qobject_cast<NoteEditor*>(w); note && note->isVisible())
                    notes.insert(note->recordId(), note);
            return notes;
        };
        window.execute(cmd::OpenNote, QString::number(first));
        window.execute(cmd::OpenNote, QString::number(second));
        QCOMPARE(openNotes().keys(), (QList<qint64>{first, second}));
        QCOMPARE(openNotes().value(second)->title(), QString("Second"));
        // Opening a note already open brings its editor forward instead of a second one.
        window.execute(cmd::OpenNote, QString::number(first));
        QCOMPARE(openNotes().size(), 2);

        // Deleted meanwhile: the save says so and keeps the editor with its text.
        QVERIFY(delete_note(fixture.env.db(), second));
        // The row under an open editor has been deleted, so saving fails with msg_nota_stearsa and
        // the typed text stays in the editor.
        NoteEditor* orphan = openNotes().value(second);
        child<QTextEdit>(*orphan, "textBox")->setPlainText("lost?");
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!orphan->save());
        QCOMPARE(MessageBox::lastText().trimmed(), lang("msg_nota_stearsa"));
        QCOMPARE(orphan->text(), QString("lost?"));
        for (NoteEditor* note : openNotes()) {
            note->setEdited(false);
            note->reject();
        }
        QTRY_VERIFY(openNotes().isEmpty());
    }

    // With a user password set and the window hidden, a handed-over note waits: no editor opens
    // until the password is typed into a visible tx_pass box.
    void aHandedOverNoteWaitsForTheUserPassword()
    {
        install_record_editors();
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        window.hide();
        settings().user_password = hash_password("open sesame");
        window.handleHandOver("note");
        QVERIFY(!open_editor("frm_notes"));
        // Finds the first visible top-level window that holds a line edit named tx_pass.
        auto* input = qApp->topLevelWidgets().isEmpty() ? nullptr : [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = w->findChild<QLineEdit*>("tx_pass"); box && w->isVisible())
                    return box;
            }
            return static_cast<QLineEdit*>(nullptr);
        }();
        QVERIFY(input);
        QTest::keyClicks(input, "open sesame");
        QTRY_VERIFY(open_editor("frm_notes"));
        open_editor("frm_notes")->reject();
        // Clears the password so later tests in this run do not face the prompt.
        settings().user_password.clear();
    }

private:
    // Fake clock reinstalled by init before each test; it lives as long as the test object.
    FakeClock clock_;
};

QTEST_MAIN(NoteEditorTest)
#include "note_editor_qtest.moc"
#include "ui/main/moc_main_window_fixture.cpp"
