/*
 * Checks what EditorDialog gives every editor: where the focus starts, which boxes let Enter save,
 * when Escape asks before discarding, and how a save the database refuses is reported.
 * SampleEditor wires a dialog by hand through setInitialFocus, setSaveButton, acceptSaved and
 * watchForChanges, and its tests drive it with key clicks. The refused-save test builds each real
 * editor instead, fills its required box, drops the table behind it and checks the message box
 * text against the log. Message box answers are queued with setNextAnswer before any action that
 * may ask.
 */
#include "core/language.h"
#include "store/database.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/form3.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/task_editor.h"
#include "ui/main/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace pinvara;
using namespace pinvara::test;

namespace {
// A small editor: a name box, a multi-line box and the save button.
struct SampleEditor {
    // The dialog is declared before the widgets, so it exists when they are created with it as
    // their parent; it then owns them and deletes them.
    EditorDialog dialog;
    QLineEdit* name = new QLineEdit(&dialog);
    QTextEdit* notes = new QTextEdit(&dialog);
    QPushButton* save = new QPushButton(QStringLiteral("Save"), &dialog);
    QPushButton* other = new QPushButton(QStringLiteral("Browse"), &dialog);
    // Counts clicks of the save button, so a test can tell whether Enter or Escape saved.
    int saves = 0;

    SampleEditor()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(name);
        layout->addWidget(notes);
        layout->addWidget(other);
        layout->addWidget(save);
        // The text is set before watchForChanges, so loading it does not mark the dialog as
        // edited.
        name->setText(QStringLiteral("loaded"));
        dialog.setInitialFocus(name);
        dialog.setSaveButton(save);
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] {
            ++saves;
            // acceptSaved closes the dialog with the Accepted result, which the Enter test checks.
            dialog.acceptSaved();
        });
        // It is called last, after all loading, so only later user changes count as edits.
        dialog.watchForChanges();
    }
};
} // namespace

class EditorDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(load_language("english.xml", nullptr)); }

    void opensWithTheFocusOnTheNameBoxAndLoadingIsNoChange()
    {
        SampleEditor editor;
        editor.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor.name));
        QVERIFY(!editor.dialog.isEdited());
    }

    void enterSavesFromALineButNotFromAMultiLineBox()
    {
        SampleEditor editor;
        editor.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
        editor.notes->setFocus();
        QTest::keyClick(editor.notes, Qt::Key_Return);
        QCOMPARE(editor.saves, 0);
        // Return in the multi-line box adds a newline instead of saving.
        QCOMPARE(editor.notes->toPlainText(), QStringLiteral("\n"));
        editor.name->setFocus();
        QTest::keyClick(editor.name, Qt::Key_Return);
        QCOMPARE(editor.saves, 1);
        QVERIFY(!editor.dialog.isVisible());
        QCOMPARE(editor.dialog.result(), int(QDialog::Accepted));
    }

    void escapeClosesAnUntouchedEditorWithoutAsking()
    {
        SampleEditor editor;
        editor.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
        // The last message text is kept so the test can show that Escape opened no message box.
        const QString before = MessageBox::lastText();
        QTest::keyClick(editor.name, Qt::Key_Escape);
        QVERIFY(!editor.dialog.isVisible());
        QCOMPARE(MessageBox::lastText(), before);
    }

    void anEditedEditorAsksBeforeDiscarding()
    {
        SampleEditor editor;
        editor.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
        QTest::keyClicks(editor.name, QStringLiteral("x"));
        QVERIFY(editor.dialog.isEdited());

        // Answering No to the discard question keeps the edited dialog open.
        MessageBox::setNextAnswer(QMessageBox::No);
        QTest::keyClick(editor.name, Qt::Key_Escape);
        QVERIFY(editor.dialog.isVisible());
        QVERIFY(MessageBox::lastText().contains(lang(QStringLiteral("msg_renunti_modificari"))));

        MessageBox::setNextAnswer(QMessageBox::Yes);
        // close() goes through the same question; Yes closes the dialog with Rejected and nothing
        // saved.
        editor.dialog.close();
        QVERIFY(!editor.dialog.isVisible());
        QCOMPARE(editor.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(editor.saves, 0);
    }

    // A save the database refuses tells the user in the program's language; the database's own
    // words ("no such table: ...") go to the log only.
    void aRefusedSaveShowsATranslatedMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::addRow("holiday") << "holiday"
                                 << "sarbatori"
                                 << "msg_err_salvare";
        QTest::addRow("event") << "event"
                               << "eveniment_tx"
                               << "msg_err_salvare";
        QTest::addRow("task") << "task"
                              << "todo"
                              << "msg_err_salvare";
        QTest::addRow("note") << "note"
                              << "notes"
                              << "msg_err_salvare";
        QTest::addRow("contact") << "contact"
                                 << "nume"
                                 << "msg_err_salvare_contact";
    }
    void aRefusedSaveShowsATranslatedMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, message);
        TestEnvironment env;
        std::unique_ptr<EditorDialog> editor;
        std::function<bool()> save;
        // The editor with its name box filled in, so that only the database can refuse the save.
        const auto named = [&editor](auto* made, const char* box, const char* name) {
            editor.reset(made);
            child<QLineEdit>(*made, box)->setText(name);
            return made;
        };
        if (kind == "holiday") {
            save = [e = named(new HolidayEditor, "nameBox", "Fair")] { return e->save(); };
        } else if (kind == "event") {
            save = [e = named(new EventEditor, "nameBox", "Dentist")] { return e->save(); };
        } else if (kind == "task") {
            auto* task = named(new TaskEditor, "taskBox", "Water plants");
            child<QLineEdit>(*task, "listNameBox")->setText("Home");
            save = [task] { return task->save(); };
        } else if (kind == "note") {
            save = [e = named(new NoteEditor, "titleBox", "Recipes")] { return e->save(); };
        } else {
            // The contact form needs adauga_contact_nou before its name box is filled.
            auto* contact = new Form3;
            contact->adauga_contact_nou();
            save = [e = named(contact, "tx_nume", "Ana Popescu")] { return e->salveaza(); };
        }
        // The table is dropped only after the editor is built and filled, so only the save meets
        // the missing table.
        env.db().run("DROP TABLE " + table);

        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!save());
        QCOMPARE(MessageBox::lastText(), lang(message));
        // The user's message must not name the table; the database's own text is looked for in the
        // log instead.
        QVERIFY(!MessageBox::lastText().contains(table));
        QVERIFY(env.logText().contains("no such table: " + table));
    }
};

QTEST_MAIN(EditorDialogTest)
#include "editor_dialog_qtest.moc"
