#include "core/language.h"
#include "ui/editors/editor_dialog.h"
#include "ui/main/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace pinvara;

namespace {
// A small editor: a name box, a multi-line box and the save button.
struct SampleEditor {
    EditorDialog dialog;
    QLineEdit* name = new QLineEdit(&dialog);
    QTextEdit* notes = new QTextEdit(&dialog);
    QPushButton* save = new QPushButton(QStringLiteral("Save"), &dialog);
    QPushButton* other = new QPushButton(QStringLiteral("Browse"), &dialog);
    int saves = 0;

    SampleEditor()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(name);
        layout->addWidget(notes);
        layout->addWidget(other);
        layout->addWidget(save);
        name->setText(QStringLiteral("loaded"));
        dialog.setInitialFocus(name);
        dialog.setSaveButton(save);
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] {
            ++saves;
            dialog.acceptSaved();
        });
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

        MessageBox::setNextAnswer(QMessageBox::No);
        QTest::keyClick(editor.name, Qt::Key_Escape);
        QVERIFY(editor.dialog.isVisible());
        QVERIFY(MessageBox::lastText().contains(lang(QStringLiteral("msg_renunti_modificari"))));

        MessageBox::setNextAnswer(QMessageBox::Yes);
        editor.dialog.close();
        QVERIFY(!editor.dialog.isVisible());
        QCOMPARE(editor.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(editor.saves, 0);
    }
};

QTEST_MAIN(EditorDialogTest)
#include "editor_dialog_qtest.moc"
