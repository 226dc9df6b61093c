// The contact editor: boxes to stored fields and back, each validation message, the personal
// numeric code colours, the disabled custom field, attachments kept in a staging folder until
// the first save, and the new-user path from the main window's command to the contacts list.
#include "core/colour_contrast.h"
#include "core/language.h"
#include "core/session.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/main/form0.h"
#include "ui/main/palette_colours.h"

#include "core/log.h"
#include "records/contact.h"
#include "records/contact_custom_field.h"
#include "records/contact_group.h"
#include "ui/editors/attachments_window.h"
#include "ui/editors/contact_attachment_folder.h"
#include "ui/editors/contact_editor_feature.h"
#include "ui/editors/form3.h"
#include "ui/editors/note_editor.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Ticks the birthday box and fills its parts: day and month are 1-based and become combo indexes
// (day 29 is index 28, February is index 1), the reminder is used as an index directly, and an
// empty year means none was typed.
void set_birthday(Form3& editor, int day, int month, int reminder, const QString& year)
{
    child<QCheckBox>(editor, "ck_aniversare")->setChecked(true);
    child<QComboBox>(editor, "cb_zi")->setCurrentIndex(day - 1);
    child<QComboBox>(editor, "cb_luna")->setCurrentIndex(month - 1);
    child<QComboBox>(editor, "cb_alarma")->setCurrentIndex(reminder);
    child<QLineEdit>(editor, "tx_an")->setText(year);
}

// Opening for writing creates or truncates the file; if it cannot be opened, qFatal ends the whole
// test run. The path is returned so a caller can name and create a file in one expression.
QString write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

// Lists the folders whose names start with "Cnew", with or without a leading dot, because hidden
// folders are included. Tests use the count to see that a new contact's staging folder exists
// before its first save and is gone afterwards.
QStringList staging_folders()
{
    return QDir(contact_files_dir())
        .entryList({QStringLiteral(".Cnew*"), QStringLiteral("Cnew*")},
                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A main window on a large screen with a tray, whose program end is recorded, not carried out.
struct MainWindowFixture {
    // The screen size, tray and program-end hooks are set before any Form0 is created, so the
    // window reads them while it is built; the session start time is set for the same reason.
    MainWindowFixture()
    {
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
        session().start = QDateTime::currentDateTime();
    }
    ~MainWindowFixture()
    {
        // The window is destroyed before the hooks go back to their defaults, so its destruction
        // still runs with the test's overrides in place.
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
    }
    // Any earlier window is replaced; a test calls this once it has put the rows it needs into the
    // database.
    Form0& createAndLoad()
    {
        window = std::make_unique<Form0>();
        window->load(SessionStart());
        return *window;
    }
    // Declared before window, so the environment is built first and, as members are destroyed in
    // reverse order, is still there when the window goes.
    TestEnvironment env;
    std::unique_ptr<Form0> window;
};

// Only a visible editor counts, so a closed editor that still exists reads as none; with
// QTRY_VERIFY this waits until the editor has closed.
Form3* open_contact_editor()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<Form3*>(widget); editor && editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

class Form3Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The English strings must load before any test compares texts with lang(), and the
        // contact editor feature is installed once for every test.
        QVERIFY(load_language(QStringLiteral("english.xml"), nullptr));
        install_contact_editor_feature();
    }

    // A new contact goes from the boxes to its row and back. 29 February without a year is stored
    // on 2000-02-29 with an of "0"; reminder index 3 stores alarma three days earlier, 2000-02-26.
    // The mail is trimmed, a box of spaces becomes "-", and untouched fields stay "-".
    void mapping_both_ways()
    {
        TestEnvironment env;
        const qint64 group = insert_contact_group(env.db(), {0, QStringLiteral("Family"), 255});
        qint64 id = 0;
        {
            Form3 editor;
            // In its new-contact state the save button reads bt_adauga_contact and the attachments
            // label reads "nu".
            editor.adauga_contact_nou();
            QCOMPARE(child<QPushButton>(editor, "bt_salveaza")->text(),
                     lang(QStringLiteral("bt_adauga_contact")));
            QCOMPARE(child<QLabel>(editor, "lb_atasamente")->text(), lang(QStringLiteral("nu")));
            child<QLineEdit>(editor, "tx_nume")->setText(QStringLiteral("Ana Popescu"));
            set_birthday(editor, 29, 2, 3, QString());
            QComboBox* groups = child<QComboBox>(editor, "cb_grup");
            // The group combo holds each group's id as item data, so findData selects the inserted
            // group.
            groups->setCurrentIndex(groups->findData(group));
            child<QLineEdit>(editor, "tx_mail")->setText(QStringLiteral("  ana@example.org "));
            child<QLineEdit>(editor, "tx_mobil")->setText(QStringLiteral("0722 000 111"));
            child<QLineEdit>(editor, "tx_adresa")->setText(QStringLiteral("   "));
            child<QTextEdit>(editor, "tx_detalii")->setPlainText(QStringLiteral("line one\nline two"));
            // The saved signal carries the new contact's id as its first argument.
            QSignalSpy saved(&editor, &Form3::saved);
            QVERIFY(editor.salveaza());
            QCOMPARE(saved.count(), 1);
            id = saved.first().first().toLongLong();
        }
        bool found = false;
        const Contact stored = read_contact(env.db(), id, &found);
        QVERIFY(found);
        QCOMPARE(stored.nume, QStringLiteral("Ana Popescu"));
        QVERIFY(stored.aniversare);
        QCOMPARE(stored.data, QDate(2000, 2, 29));
        QCOMPARE(stored.an, QStringLiteral("0"));
        QCOMPARE(stored.alarma, QDate(2000, 2, 26));
        QCOMPARE(stored.tip_contact, group);
        QCOMPARE(stored.mail, QStringLiteral("ana@example.org"));
        QCOMPARE(stored.mobil, QStringLiteral("0722 000 111"));
        QCOMPARE(stored.adresa, QStringLiteral("-"));
        QCOMPARE(stored.telefon, QStringLiteral("-"));
        QCOMPARE(stored.detalii, QStringLiteral("line one\nline two"));
        QCOMPARE(stored.poza, QStringLiteral("-"));
        QCOMPARE(stored.fisiere, QStringLiteral("-"));

        // Reopening maps the row back: the "0" year and the "-" address show as empty boxes. The
        // freshly loaded editor counts as unedited, and an id with no row makes editeaza_contact
        // return false.
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        QCOMPARE(child<QPushButton>(editor, "bt_salveaza")->text(), lang(QStringLiteral("bt_salveaza")));
        QCOMPARE(child<QLineEdit>(editor, "tx_nume")->text(), QStringLiteral("Ana Popescu"));
        QVERIFY(child<QCheckBox>(editor, "ck_aniversare")->isChecked());
        QCOMPARE(child<QComboBox>(editor, "cb_zi")->currentText(), QStringLiteral("29"));
        QCOMPARE(child<QComboBox>(editor, "cb_luna")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(editor, "cb_alarma")->currentIndex(), 3);
        QCOMPARE(child<QLineEdit>(editor, "tx_an")->text(), QString());
        QCOMPARE(child<QComboBox>(editor, "cb_grup")->currentData().toLongLong(), group);
        QCOMPARE(child<QLineEdit>(editor, "tx_adresa")->text(), QString());
        QCOMPARE(child<QLineEdit>(editor, "tx_mail")->text(), QStringLiteral("ana@example.org"));
        QVERIFY(!editor.isEdited());
        QVERIFY(!editor.editeaza_contact(id + 100));
    }

    // An edit stores a cleared mail as "-" and moves the reminder to index 3, three days before 5
    // March, which is 2000-03-02, while the year 1980 is kept. Unticking the birthday box disables
    // its day and year boxes and clears aniversare in the row.
    void edit_clears_mail_and_anniversary()
    {
        TestEnvironment env;
        Contact contact;
        contact.nume = QStringLiteral("Ion");
        contact.mail = QStringLiteral("ion@example.org");
        contact.aniversare = true;
        contact.data = QDate(2000, 3, 5);
        contact.alarma = QDate(2000, 3, 5);
        contact.an = QStringLiteral("1980");
        const qint64 id = insert_contact(env.db(), contact);
        {
            Form3 editor;
            QVERIFY(editor.editeaza_contact(id));
            QCOMPARE(child<QLineEdit>(editor, "tx_an")->text(), QStringLiteral("1980"));
            child<QLineEdit>(editor, "tx_mail")->clear();
            child<QComboBox>(editor, "cb_alarma")->setCurrentIndex(3);
            QVERIFY(editor.salveaza());
        }
        Contact stored = read_contact(env.db(), id);
        QCOMPARE(stored.mail, QStringLiteral("-"));
        QCOMPARE(stored.alarma, QDate(2000, 3, 2));
        QCOMPARE(stored.an, QStringLiteral("1980"));
        {
            Form3 editor;
            QVERIFY(editor.editeaza_contact(id));
            QCOMPARE(child<QLineEdit>(editor, "tx_mail")->text(), QString());
            QVERIFY(child<QComboBox>(editor, "cb_zi")->isEnabled());
            child<QCheckBox>(editor, "ck_aniversare")->setChecked(false);
            QVERIFY(!child<QComboBox>(editor, "cb_zi")->isEnabled());
            QVERIFY(!child<QLineEdit>(editor, "tx_an")->isEnabled());
            QVERIFY(editor.salveaza());
        }
        stored = read_contact(env.db(), id);
        QVERIFY(!stored.aniversare);
    }

    // bt_nota opens a NoteEditor as a child of the contact editor in ContactDetails mode, filled
    // with the stored details. Saving the note writes the row and refreshes the details box at
    // once, without saving the contact.
    void details_button_edits_the_details_in_the_note_editor()
    {
        TestEnvironment env;
        Contact contact;
        contact.nume = QStringLiteral("Ana");
        contact.detalii = QStringLiteral("old line");
        const qint64 id = insert_contact(env.db(), contact);
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        auto* button = child<QToolButton>(editor, "bt_nota");
        QVERIFY(button->isEnabled());
        button->click();
        auto* notes = editor.findChild<NoteEditor*>();
        QVERIFY(notes);
        QCOMPARE(notes->mode(), NoteEditor::Mode::ContactDetails);
        QCOMPARE(notes->text(), QStringLiteral("old line"));
        notes->findChild<QTextEdit*>(QStringLiteral("textBox"))
            ->setPlainText(QStringLiteral("first\nsecond"));
        QVERIFY(notes->save());
        QCOMPARE(read_contact(env.db(), id).detalii, QStringLiteral("first\nsecond"));
        QCOMPARE(child<QTextEdit>(editor, "tx_detalii")->toPlainText(), QStringLiteral("first\nsecond"));

        // A new contact has no stored details for the note editor to change.
        Form3 fresh;
        fresh.adauga_contact_nou();
        QVERIFY(!child<QToolButton>(fresh, "bt_nota")->isEnabled());
    }

    // The details editor starts from the box's current text, not the stored one, and makes the box
    // read-only while it is open. Closing or saving the contact with unsaved details asks first.
    // Saving the note writes the row and gives the box back.
    void details_editor_starts_from_the_box_and_is_not_lost_silently()
    {
        TestEnvironment env;
        Contact contact;
        contact.nume = QStringLiteral("Ana");
        contact.detalii = QStringLiteral("stored line");
        const qint64 id = insert_contact(env.db(), contact);
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        editor.show();
        auto* box = child<QTextEdit>(editor, "tx_detalii");
        box->setPlainText(QStringLiteral("typed in the box"));
        child<QToolButton>(editor, "bt_nota")->click();
        // Returns the open details editor, or null once it is gone.
        NoteEditor* notes = editor.detailsEditor();
        QVERIFY(notes);
        QCOMPARE(notes->text(), QStringLiteral("typed in the box"));
        QVERIFY(box->isReadOnly());
        // A second click brings the same editor forward.
        child<QToolButton>(editor, "bt_nota")->click();
        QCOMPARE(editor.findChildren<NoteEditor*>().size(), 1);

        // Closing the contact editor asks before the unsaved details go; No keeps both open.
        notes->findChild<QTextEdit*>(QStringLiteral("textBox"))->setPlainText(QStringLiteral("more"));
        // The answer is queued for the next MessageBox, so the question returns at once with No
        // instead of waiting for a user.
        MessageBox::setNextAnswer(QMessageBox::No);
        editor.reject();
        QCOMPARE(MessageBox::lastText().trimmed(), lang(QStringLiteral("msg_detalii_nesalvate")));
        QVERIFY(editor.isVisible());
        QVERIFY(editor.detailsEditor());
        // So does saving the contact.
        MessageBox::setNextAnswer(QMessageBox::No);
        // Declining makes salveaza return false before anything is written, so the row still holds
        // "stored line".
        QVERIFY(!editor.salveaza());
        QVERIFY(editor.detailsEditor());
        QCOMPARE(read_contact(env.db(), id).detalii, QStringLiteral("stored line"));

        // Saved, the details reach the row and the box, and the box is the user's again.
        QVERIFY(notes->save());
        notes->acceptSaved();
        // The details editor is deleted later, so deferred deletions are processed before checking
        // that it has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor.detailsEditor());
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->toPlainText(), QStringLiteral("more"));
        QCOMPARE(read_contact(env.db(), id).detalii, QStringLiteral("more"));

        // Yes lets the contact editor close and takes the details editor with it.
        child<QToolButton>(editor, "bt_nota")->click();
        QVERIFY(editor.detailsEditor());
        editor.detailsEditor()
            ->findChild<QTextEdit*>(QStringLiteral("textBox"))
            ->setPlainText(QStringLiteral("x"));
        MessageBox::setNextAnswer(QMessageBox::Yes); // lose the details text
        MessageBox::setNextAnswer(QMessageBox::Yes); // lose the box's changes
        editor.reject();
        QVERIFY(!editor.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor.detailsEditor());
        QCOMPARE(read_contact(env.db(), id).detalii, QStringLiteral("more"));
    }

    // bt_calendar opens a CalendarWindow in mode 'C'. A date chosen in that mode ticks the
    // birthday box and sets day 14 and month index 6 (July), and counts as an edit; the chosen
    // year is not checked here.
    void calendar_window_picks_the_birthday()
    {
        TestEnvironment env;
        Form3 editor;
        editor.adauga_contact_nou();
        QVERIFY(!child<QCheckBox>(editor, "ck_aniversare")->isChecked());
        child<QPushButton>(editor, "bt_calendar")->click();
        CalendarWindow* calendar = editor.calendarWindow();
        QVERIFY(calendar);
        QCOMPARE(calendar->mode(), QLatin1Char('C'));
        emit calendar->dateChosen(QDate(2026, 7, 14), QLatin1Char('C'));
        QVERIFY(child<QCheckBox>(editor, "ck_aniversare")->isChecked());
        QCOMPARE(child<QComboBox>(editor, "cb_zi")->currentText(), QStringLiteral("14"));
        QCOMPARE(child<QComboBox>(editor, "cb_luna")->currentIndex(), 6);
        QVERIFY(editor.isEdited());
    }

    // Each row gives a birthday and a year, and the lang key of the message expected; an empty key
    // means the save must succeed. Days a month lacks give data_aiurea; a year outside 1700 to
    // 2100, or one that is not four digits, gives msg_an_invalid.
    void validation_messages_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message");
        QTest::newRow("31 April") << 31 << 4 << ""
                                  << "data_aiurea";
        QTest::newRow("30 February") << 30 << 2 << "1990"
                                     << "data_aiurea";
        QTest::newRow("year 1699") << 1 << 1 << "1699"
                                   << "msg_an_invalid";
        QTest::newRow("year 2101") << 1 << 1 << "2101"
                                   << "msg_an_invalid";
        QTest::newRow("three digits") << 1 << 1 << "985"
                                      << "msg_an_invalid";
        QTest::newRow("a letter") << 1 << 1 << "19a5"
                                  << "msg_an_invalid";
        QTest::newRow("year 1700") << 1 << 1 << "1700"
                                   << "";
        QTest::newRow("year 2100") << 1 << 1 << "2100"
                                   << "";
    }
    void validation_messages()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(QString, year);
        QFETCH(QString, message);
        TestEnvironment env;
        Form3 editor;
        editor.adauga_contact_nou();
        child<QLineEdit>(editor, "tx_nume")->setText(QStringLiteral("Checked"));
        set_birthday(editor, day, month, 0, year);
        // An Ok is queued for every row, though only failing rows show a message to take it.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        const bool saved = editor.salveaza();
        QCOMPARE(saved, message.isEmpty());
        // A failed check writes nothing: the nume table holds one row after a success and none
        // after a rejection.
        QCOMPARE(env.db().scalar(QStringLiteral("SELECT count(*) FROM nume")), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty())
            QVERIFY2(MessageBox::lastText().contains(lang(message)), qPrintable(MessageBox::lastText()));
        else
            MessageBox::show(nullptr, QString()); // uses up the answer given in advance
    }

    // With custom field 1 enabled and named "CNP", the label gets a colon and the box is coloured
    // as the user types. The first code counts as valid; changing its last digit, or dropping a
    // digit, makes it wrong. A valid code is saved in custom1 as typed.
    void cnp_colours_the_custom_field()
    {
        TestEnvironment env;
        ContactCustomField field;
        field.custom1_enable = true;
        field.custom1 = QStringLiteral("CNP");
        save_contact_custom_field(env.db(), field);
        Form3 editor;
        editor.adauga_contact_nou();
        QCOMPARE(child<QLabel>(editor, "lb_custom")->text(), QStringLiteral("CNP:"));
        QLineEdit* box = child<QLineEdit>(editor, "tx_custom");
        // Green for a valid code and red for a wrong one, shaded to read on the field (4.5 to 1).
        const QString green = readable_on_base(QColor(63, 138, 43), box->palette()).name();
        const QString red = readable_on_base(QColor(255, 0, 0), box->palette()).name();
        box->setText(QStringLiteral("1800101221144"));
        QVERIFY2(box->styleSheet().contains(green), qPrintable(box->styleSheet()));
        box->setText(QStringLiteral("1800101221145"));
        QVERIFY(box->styleSheet().contains(red));
        box->setText(QStringLiteral("180010122114"));
        QVERIFY(box->styleSheet().contains(red));
        // The masks drop the alpha byte, so the ratio compares only the red, green and blue of the
        // text colour and the field's base colour.
        QVERIFY(contrast_ratio(QColor(red).rgb() & 0xFFFFFF,
                               box->palette().color(QPalette::Base).rgb() & 0xFFFFFF) >= kReadableContrast);
        child<QLineEdit>(editor, "tx_nume")->setText(QStringLiteral("With code"));
        box->setText(QStringLiteral("1800101221144"));
        QVERIFY(editor.salveaza());
        QCOMPARE(read_contact(env.db(), editor.contactId()).custom1, QStringLiteral("1800101221144"));
    }

    // No custom field settings are saved here, so custom field 1 is disabled: the box is read-only
    // and shows the disabled text, tip and label. Saving leaves the stored custom1 as it was
    // instead of writing the shown text.
    void disabled_custom_field_is_locked_and_not_written()
    {
        TestEnvironment env;
        Contact contact;
        contact.nume = QStringLiteral("Kept");
        contact.custom1 = QStringLiteral("old value");
        const qint64 id = insert_contact(env.db(), contact);
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        QLineEdit* box = child<QLineEdit>(editor, "tx_custom");
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->text(), lang(QStringLiteral("frm3_custom_tx_disbled")));
        QCOMPARE(box->toolTip(), lang(QStringLiteral("frm3_custom_tip_disbled")));
        QCOMPARE(child<QLabel>(editor, "lb_custom")->text(), lang(QStringLiteral("frm3_custom_lb_disbled")));
        QVERIFY(editor.salveaza());
        QCOMPARE(read_contact(env.db(), id).custom1, QStringLiteral("old value"));
    }

    // A new contact's attachments go into a staging folder, since there is no id to name its own
    // folder. After the first save they are moved to the contact's folder, fisiere lists them, and
    // the staging folder is removed.
    void new_contact_attachments_move_after_the_first_save()
    {
        TestEnvironment env;
        QTemporaryDir outside;
        const QString a = write_file(outside.filePath(QStringLiteral("a.txt")), QByteArray(2048, 'a'));
        const QString b = write_file(outside.filePath(QStringLiteral("b.pdf")), QByteArray(10, 'b'));
        Form3 editor;
        editor.adauga_contact_nou();
        ContactAttachmentFolder* folder = editor.attachmentFolder();
        QVERIFY(folder->isStaging());
        {
            AttachmentsWindow window(*folder);
            // An empty folder is shown as a single placeholder row.
            QCOMPARE(window.list()->topLevelItem(0)->text(0), lang(QStringLiteral("msg_no_file")));
            window.attachFiles({a, b});
            QCOMPARE(window.list()->topLevelItemCount(), 2);
            QCOMPARE(window.list()->topLevelItem(0)->text(0), QStringLiteral("a.txt"));
            // The size is shown in kilobytes with two decimals: 2048 bytes divided by 1024 gives
            // "2.00 kb".
            QCOMPARE(window.list()->topLevelItem(0)->text(1), QStringLiteral("2.00 kb"));
        }
        QCOMPARE(staging_folders().size(), 1);
        // The staging folder does not take the bare name "Cnew".
        QVERIFY(!QDir(contact_files_dir()).exists(QStringLiteral("Cnew")));
        child<QLineEdit>(editor, "tx_nume")->setText(QStringLiteral("With files"));
        QVERIFY(editor.salveaza());
        const qint64 id = editor.contactId();
        QCOMPARE(QDir(contact_attachment_folder(id)).entryList(QDir::Files),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.pdf")}));
        QCOMPARE(read_contact(env.db(), id).fisiere,
                 QStringLiteral("a.txt") + QChar(0) + QStringLiteral("b.pdf"));
        QVERIFY(staging_folders().isEmpty());
        {
            Form3 reopened;
            QVERIFY(reopened.editeaza_contact(id));
            // The label adds the number of files to "da": two files give "da (2)".
            QCOMPARE(child<QLabel>(reopened, "lb_atasamente")->text(),
                     lang(QStringLiteral("da")) + QStringLiteral(" (2)"));
        }

        // Deleting the contact takes its folder with it.
        QVERIFY(delete_contact(env.db(), id));
        QVERIFY(!QDir(contact_attachment_folder(id)).exists());
    }

    // The editor is created on the heap and deleted explicitly, so its destruction must remove the
    // staging folder of a contact that was never saved, and no row is written.
    void cancelled_new_contact_leaves_no_files()
    {
        TestEnvironment env;
        QTemporaryDir outside;
        const QString a = write_file(outside.filePath(QStringLiteral("a.txt")), "x");
        {
            auto* editor = new Form3;
            editor->adauga_contact_nou();
            AttachmentsWindow window(*editor->attachmentFolder());
            window.attachFiles({a});
            QCOMPARE(staging_folders().size(), 1);
            delete editor;
        }
        QVERIFY(staging_folders().isEmpty());
        QCOMPARE(env.db().scalar(QStringLiteral("SELECT count(*) FROM nume")), 0);
    }

    // Attachment changes made in edit mode are written at once, so cancelling the editor
    // afterwards does not undo them and fisiere still lists only b.txt.
    void attachments_changed_in_edit_mode_stay_listed_after_cancel()
    {
        TestEnvironment env;
        QTemporaryDir outside;
        const QString a = write_file(outside.filePath(QStringLiteral("a.txt")), "x");
        const QString b = write_file(outside.filePath(QStringLiteral("b.txt")), "y");
        Contact contact;
        contact.nume = QStringLiteral("Ann");
        const qint64 id = insert_contact(env.db(), contact);
        {
            // The folder object is kept in its own scope, so a.txt is in place before the editor
            // opens.
            ContactAttachmentFolder folder(id);
            folder.add(a);
        }
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        // In the window: one file added, the old one deleted; then the editor is cancelled.
        QTimer::singleShot(0, [b] {
            auto* window = qobject_cast<AttachmentsWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            window->attachFiles({b});
            // Item 0 is a.txt, as names sort before b.txt, so the old file is the one deleted.
            window->list()->setCurrentItem(window->list()->topLevelItem(0));
            window->deleteSelected();
            window->accept();
        });
        child<QPushButton>(editor, "bt_atasamente")->click();
        QCOMPARE(editor.attachments(), QStringList{QStringLiteral("b.txt")});
        // The answer is for the question about discarding the editor's other changes.
        MessageBox::setNextAnswer(QMessageBox::Yes); // throw the other changes away
        editor.reject();
        QVERIFY(!editor.isVisible());
        QCOMPARE(read_contact(env.db(), id).fisiere, QStringLiteral("b.txt"));
    }

    // A second copy of a name gets " (2)" before its extension, and "a (2).txt" is listed first.
    // remove refuses names that lead out of the folder, such as "../a.txt" and "..".
    void attachments_window_deletes_the_selected_file()
    {
        TestEnvironment env;
        QTemporaryDir outside;
        const QString a = write_file(outside.filePath(QStringLiteral("a.txt")), "x");
        // Id 7 has no contact row; the folder is used on its own.
        ContactAttachmentFolder folder(7);
        AttachmentsWindow window(folder);
        window.attachFiles({a, a});
        QCOMPARE(window.files(), (QStringList{QStringLiteral("a (2).txt"), QStringLiteral("a.txt")}));
        window.list()->setCurrentItem(window.list()->topLevelItem(0));
        window.deleteSelected();
        QCOMPARE(window.files(), QStringList{QStringLiteral("a.txt")});
        QVERIFY(!folder.remove(QStringLiteral("../a.txt")));
        QVERIFY(!folder.remove(QStringLiteral("..")));
    }

    // A picture name holding a path is shown as "-", and setPicture refuses an absolute path, so
    // the editor never points at files outside its folder. main.pva still exists at one of the two
    // places it may be kept.
    void picture_names_with_a_path_are_not_followed()
    {
        TestEnvironment env;
        Contact contact;
        contact.nume = QStringLiteral("Odd picture");
        contact.poza = QStringLiteral("../main.pva");
        const qint64 id = insert_contact(env.db(), contact);
        Form3 editor;
        QVERIFY(editor.editeaza_contact(id));
        QCOMPARE(editor.picture(), QStringLiteral("-"));
        editor.setPicture(QStringLiteral("/etc/passwd"));
        QCOMPARE(editor.picture(), QStringLiteral("-"));
        QVERIFY(QFile::exists(env.path(QStringLiteral("main.pva"))) ||
                QFile::exists(QDir(env.userDir()).filePath(QStringLiteral("main.pva"))));
    }

    // Files dropped on the contacts tab's details panel are attached to the shown contact only
    // after a question naming that contact; answering No copies nothing.
    void files_dropped_on_the_details_are_attached()
    {
        MainWindowFixture fixture;
        Contact contact;
        contact.nume = QStringLiteral("Dropped on");
        const qint64 id = insert_contact(fixture.env.db(), contact);
        Form0& window = fixture.createAndLoad();
        window.selectTab(kTabContacts);
        QVERIFY(window.listHost()->selectId(id));
        ContactDetailsPanel* panel = window.listHost()->contactDetails();
        QCOMPARE(panel->contactId(), id);
        QVERIFY(panel->acceptDrops());

        QTemporaryDir outside;
        const QString a = write_file(outside.filePath(QStringLiteral("scan.pdf")), "pdf");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a)});
        // As a drag arrives: it enters, is accepted, then drops.
        auto drop = [&] {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // The drop goes to the same panel with the same data after the enter event was
            // accepted.
            QApplication::sendEvent(panel, &event);
        };
        MessageBox::setNextAnswer(QMessageBox::No);
        drop();
        QVERIFY2(MessageBox::lastText().contains(QStringLiteral("Dropped on")),
                 qPrintable(MessageBox::lastText()));
        QVERIFY(!QDir(contact_attachment_folder(id)).exists(QStringLiteral("scan.pdf")));
        MessageBox::setNextAnswer(QMessageBox::Yes);
        drop();
        // After Yes the file is copied into the contact's folder and fisiere is updated to match.
        QVERIFY(QDir(contact_attachment_folder(id)).exists(QStringLiteral("scan.pdf")));
        QCOMPARE(read_contact(fixture.env.db(), id).fisiere, QStringLiteral("scan.pdf"));
    }

    // From a fresh main window the contact commands are enabled; Ctrl+C on the contacts list opens
    // the editor and hides the window, typing a name and pressing Return saves and closes it, and
    // the window comes back with the new contact selected.
    void new_user_adds_a_contact_from_the_main_window()
    {
        MainWindowFixture fixture;
        Form0& window = fixture.createAndLoad();
        window.show();
        QVERIFY(window.isCommandEnabled(cmd::NewContact));
        QVERIFY(window.isCommandEnabled(cmd::EditContact));
        QVERIFY(window.isCommandEnabled(cmd::ContactGroups));
        // Ctrl+C from the list, where a user's focus is (a text box would take it as a copy).
        window.selectTab(kTabContacts);
        // The key goes through focus, so the window must be active before the list takes focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.listHost()->table()->setFocus();
        QTest::keyClick(window.listHost()->table(), Qt::Key_C, Qt::ControlModifier);
        Form3* editor = open_contact_editor();
        QVERIFY(editor);
        QVERIFY(!window.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // Focus reaches the name box only after the editor becomes active, hence the retrying
        // compare.
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(*editor, "tx_nume"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Maria Ionescu"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!open_contact_editor());
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(
            fixture.env.db().scalar(QStringLiteral("SELECT count(*) FROM nume WHERE nume = 'Maria Ionescu'")),
            1);
        window.selectTab(kTabContacts);
        QVERIFY(window.listHost()->selectedName().contains(QStringLiteral("Maria Ionescu")));

        // The side panel's item and the edit command open the editor too.
        window.executePanelItem(QStringLiteral("ACON"));
        editor = open_contact_editor();
        QVERIFY(editor);
        QCOMPARE(editor->mode(), Form3::Mode::Adauga);
        editor->reject();
        QTRY_VERIFY(!open_contact_editor());
        const qint64 id = window.listHost()->selectedId();
        // The edit command takes the contact id as text and opens the editor in Editeaza mode with
        // that row loaded.
        window.execute(cmd::EditContact, QString::number(id));
        editor = open_contact_editor();
        QVERIFY(editor);
        QCOMPARE(editor->mode(), Form3::Mode::Editeaza);
        QCOMPARE(child<QLineEdit>(*editor, "tx_nume")->text(), QStringLiteral("Maria Ionescu"));
        editor->reject();
        QTRY_VERIFY(!open_contact_editor());

        // A day of the calendar presets the birthday.
        window.execute(cmd::NewContactOnDate, QStringLiteral("2028-02-29"));
        editor = open_contact_editor();
        QVERIFY(editor);
        QVERIFY(child<QCheckBox>(*editor, "ck_aniversare")->isChecked());
        QCOMPARE(child<QComboBox>(*editor, "cb_zi")->currentText(), QStringLiteral("29"));
        QCOMPARE(child<QComboBox>(*editor, "cb_luna")->currentIndex(), 1);
        editor->reject();
        QTRY_VERIFY(!open_contact_editor());
    }
};

QTEST_MAIN(Form3Test)
#include "form3_qtest.moc"
