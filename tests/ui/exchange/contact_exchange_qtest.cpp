/*
 * Drives contact export, address-book import and printing through the main window's command
 * dispatch, checking the files written, the last message shown and the database afterwards. Each
 * test gets a fresh TestEnvironment from init, inserts its records, builds a Form0, then queues
 * answers for FileDialog, MessageBox and set_next_print_pdf before calling execute, so every
 * dialog the command opens is answered without user input. The answers must be queued in the order
 * the command asks for them. FakeSource hands canned entries to frm_import_outlook so the import
 * grid can be tested without a real address book. The PDF tests read their output back through the
 * external pdftotext tool and skip when it is absent.
 */
#include "core/language.h"
#include "core/session.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "exchange/address_book_source.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "records/task.h"
#include "store/connection.h"
#include "support/test_environment.h"
#include "ui/exchange/address_book_import_window.h"
#include "ui/exchange/contact_exchange_feature.h"
#include "ui/exchange/contact_file_dialogs.h"
#include "ui/exchange/contact_print.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace pinvara;

namespace {

// Address-book source that returns its fixed entries and skipped count from a single read, so the
// import dialog sees a known result every time.
class FakeSource : public AddressBookSource {
public:
    explicit FakeSource(QList<AddressBookEntry> entries, int skipped = 0)
        : entries_(std::move(entries)), skipped_(skipped)
    {
    }
    AddressBookRead read(const std::function<void(int, int)>& progress) override
    {
        // The progress callback is optional; when given, it is called once with equal done and
        // total counts, as if reading had already finished.
        if (progress)
            progress(int(entries_.size()), int(entries_.size()));
        return AddressBookRead{entries_, skipped_};
    }

private:
    QList<AddressBookEntry> entries_;
    int skipped_;
};

// Builds an entry with only its name set, leaving every other field at its default.
AddressBookEntry entry(const QString& name)
{
    AddressBookEntry e;
    e.nume = name;
    return e;
}

// Returns an empty array when the file cannot be opened, so a later contains() check fails instead
// of the test crashing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads every contact through open_database() and keeps exact name matches, so duplicates come
// back as several items and an absent name gives an empty list.
QList<Contact> contactsNamed(const QString& name)
{
    QList<Contact> found;
    for (const Contact& c : read_all_contacts_by_id(open_database()))
        if (c.nume == name)
            found << c;
    return found;
}

// The text of a PDF as a PDF reader extracts it; empty when pdftotext is missing.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    // A timeout after 60 seconds or a nonzero exit gives an empty string, which makes the caller's
    // contains() checks fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Probes for pdftotext by running it with -v; only a normal exit within 10 seconds counts as
// installed, whatever the exit code.
bool hasPdfToText()
{
    QProcess p;
    p.start("pdftotext", {"-v"});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit;
}

} // namespace

class ContactExchangeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole suite: the English texts make the literal message comparisons below
    // valid, and the no-op end handler keeps a closing window from ending the test process.
    void initTestCase()
    {
        QString error;
        QVERIFY2(load_language(QStringLiteral("english.xml"), &error), qPrintable(error));
        install_contact_exchange_feature();
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
    }

    // A new environment for every test, so no test sees another's contacts, tasks or files.
    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>();
        session().start = QDateTime::currentDateTime();
    }
    // Each test's Form0 is local and is destroyed before this runs, so the environment outlives
    // every window that used it.
    void cleanup() { env_.reset(); }

    // The failure message prints the numeric command id, so a disabled command can be identified.
    void commandsAreLive()
    {
        Form0 window;
        for (int id : {cmd::ExportOutlookCsv, cmd::ExportYahooCsv, cmd::ExportVcard, cmd::ExportAllVcards,
                       cmd::AddressBookImport, cmd::ContactProfileHtml, cmd::PrintProfile, cmd::PrintTaskList,
                       cmd::PrintContacts, cmd::PrintAnniversaries})
            QVERIFY2(window.isCommandEnabled(id), qPrintable(QString::number(id)));
    }

    // A command that carries no id acts on the contact selected in the list on show: on the
    // birthdays list that is the birthday's contact, not the one the contacts list showed last.
    void aCommandWithoutAnIdTakesTheSelectedBirthday()
    {
        // Two birthday contacts, Ann on 5 January and Bob on 6 January, with the reminder on the
        // day itself, so both appear on the birthdays list.
        QMap<QString, qint64> ids;
        for (const auto& [name, day] : {std::pair{"Ann", 5}, std::pair{"Bob", 6}}) {
            Contact contact;
            contact.nume = name;
            contact.data = QDate(2000, 1, day);
            contact.alarma = contact.data;
            contact.aniversare = true;
            ids[name] = insert_contact(env_->db(), contact);
        }
        Form0 window;
        window.selectTab(kTabContacts);
        // Ann is selected on the contacts tab first, so that a wrong pick would export Ann instead
        // of Bob.
        QVERIFY(window.listHost()->selectId(ids["Ann"]));
        window.selectTab(kTabAnniversaries);
        QVERIFY(window.listHost()->selectId(ids["Bob"]));
        QTemporaryDir out;
        // The folder answer comes first, then OK for the closing message.
        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportVcard);
        const QStringList files = QDir(out.path()).entryList({"*.vcf"});
        // Exactly one vCard must be written, and it must belong to Bob, the selection on the tab
        // currently shown.
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().startsWith("Bob"), qPrintable(files.first()));
    }

    void csvExportsEndWithTheirMessage()
    {
        Contact ann;
        ann.nume = "Ann";
        ann.mail = "ann@example.com";
        insert_contact(env_->db(), ann);
        Form0 window;
        QTemporaryDir out;
        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportOutlookCsv);
        // The Outlook export writes a fixed file name inside the chosen folder, and the closing
        // message quotes that full path.
        const QString outlook = out.filePath("Pinvara contacts (Outlook).csv");
        QVERIFY(readFile(outlook).contains("\"Ann\""));
        QCOMPARE(MessageBox::lastText().trimmed(),
                 QString("The contacts were saved in the file %1.").arg(outlook));

        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportYahooCsv);
        // In the Yahoo layout the name is followed by three empty fields before the mail address.
        QVERIFY(
            readFile(out.filePath("Pinvara contacts (Yahoo).csv")).contains("\"Ann\",\"\",\"\",\"\",\"ann@"));

        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportAllVcards);
        QVERIFY(readFile(out.filePath("Ann.vcf")).contains("FN:Ann"));
        QCOMPARE(MessageBox::lastText().trimmed(), QString("The vCards of all contacts were saved."));

        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // With the contact's id passed as a decimal string, the command exports that contact,
        // whatever the list has selected.
        window.execute(cmd::ExportVcard, QString::number(contactsNamed("Ann").first().id));
        QVERIFY(QFile::exists(out.filePath("Ann.vcf")));
        QVERIFY(MessageBox::lastText().contains(out.filePath("Ann.vcf")));

        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ContactProfileHtml, QString::number(contactsNamed("Ann").first().id));
        QVERIFY(readFile(out.filePath("profile.html")).contains("<b>Ann</b>"));
        // The HTML profile also copies its image into an img subfolder next to the page.
        QVERIFY(QFile::exists(out.filePath("img/BL-Templates.gif")));
        QVERIFY(MessageBox::lastText().contains(out.filePath("profile.html")));
    }

    // There are three contacts, two of them named Ann, so the first export gives Ann.vcf, Ann
    // (2).vcf and Bob.vcf. Yes overwrites those three; No adds numbered copies Ann (3), Ann (4)
    // and Bob (2), six files in all; Cancel leaves the three untouched.
    void aSecondExportOfAllVcardsAsksAboutTheFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("rewritten"); // the files carry the second export's text
        const QStringList first{"Ann (2).vcf", "Ann.vcf", "Bob.vcf"};
        QTest::newRow("Yes replaces") << int(QMessageBox::Yes) << first << true;
        QTest::newRow("No numbers new files")
            << int(QMessageBox::No)
            << QStringList{"Ann (2).vcf", "Ann (3).vcf", "Ann (4).vcf", "Ann.vcf", "Bob (2).vcf", "Bob.vcf"}
            << false;
        QTest::newRow("Cancel stops") << int(QMessageBox::Cancel) << first << false;
    }

    void aSecondExportOfAllVcardsAsksAboutTheFirst()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, files);
        QFETCH(bool, rewritten);
        for (const char* name : {"Ann", "Ann", "Bob"}) {
            Contact c;
            c.nume = name;
            c.mobil = "0722";
            insert_contact(env_->db(), c);
        }
        Form0 window;
        QTemporaryDir out;
        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportAllVcards);
        QCOMPARE(MessageBox::lastText().trimmed(), QString("The vCards of all contacts were saved."));

        // Every mobile number is changed to 0733, so files from the second export can be told
        // apart from the first by their content.
        env_->db().execute("UPDATE nume SET mobil = '0733'");
        FileDialog::setNextAnswer(out.path());
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        // Cancel ends without a closing message, so only the answer to the question is queued.
        if (answer != QMessageBox::Cancel)
            MessageBox::setNextAnswer(QMessageBox::Ok); // the closing message
        window.execute(cmd::ExportAllVcards);
        // The listing is sorted by name so that it can be compared with the expected list.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), files);
        QCOMPARE(readFile(out.filePath("Ann (2).vcf")).contains("0733"), rewritten);
        QCOMPARE(readFile(out.filePath("Bob.vcf")).contains("0733"), rewritten);
        // On Cancel the last text is the question itself, which counts the three files already in
        // the folder.
        if (answer == QMessageBox::Cancel)
            QVERIFY(MessageBox::lastText().contains("3 vCard files of an earlier export"));
        else
            QCOMPARE(MessageBox::lastText().trimmed(), QString("The vCards of all contacts were saved."));
    }

    // A known message is shown first, so an unchanged last text proves the cancelled export showed
    // nothing.
    void cancelledFolderWritesNothing()
    {
        Form0 window;
        QTemporaryDir out;
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::information(nullptr, "before");
        // An empty folder answer stands for a cancelled dialog.
        FileDialog::setNextAnswer(QString());
        window.execute(cmd::ExportOutlookCsv);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(MessageBox::lastText().trimmed(), QString("before"));
    }

    void gridShowsEntriesAndImportsTheTickedRows()
    {
        // A group whose id the group drop-down must later offer as item data.
        const qint64 group = insert_contact_group(env_->db(), ContactGroup{0, "Family", 0});
        AddressBookEntry ion = entry("Ion");
        ion.birthday = QDate(2000, 2, 29);
        ion.mail = "ion@example.com";
        AddressBookEntry notes = entry("Notes");
        notes.detalii = "own";
        // Three entries plus a skipped count of 2 from the source; the import summary below
        // reports both numbers.
        FakeSource source({ion, entry("Skipped"), notes}, 2);
        settings().det_import_outlook = true;

        frm_import_outlook dialog(source);
        QVERIFY(dialog.load());
        QTableWidget* grid = dialog.findChild<QTableWidget*>("gr_outlook");
        QVERIFY(grid);
        // Each column's key is stored in its header item's UserRole data, which is how the column
        // order is checked.
        QCOMPARE(grid->columnCount(), 11);
        QStringList keys;
        for (int c = 0; c < grid->columnCount(); ++c)
            keys << grid->horizontalHeaderItem(c)->data(Qt::UserRole).toString();
        QCOMPARE(keys, QStringList({"ck", "nume", "mail", "dn", "adresa", "telefon", "mobil", "servici",
                                    "detalii", "tipc", "alarma"}));
        // A birthday read without a year, 29 February stored in 2000, is shown as "--02-29", and
        // an empty mail field is shown as "-".
        QCOMPARE(grid->item(0, frm_import_outlook::Dn)->text(), QString("--02-29"));
        QCOMPARE(grid->item(1, frm_import_outlook::Mail)->text(), QString("-"));

        // An edited birth date that is no date goes back; a real one is taken.
        grid->item(1, frm_import_outlook::Dn)->setText("someday");
        // The cell does not keep text that does not parse as a date and returns to "-".
        QCOMPARE(grid->item(1, frm_import_outlook::Dn)->text(), QString("-"));
        // A full date is accepted; its year 1996 later goes into the contact's an field, not into
        // its data.
        grid->item(0, frm_import_outlook::Dn)->setText("1996-02-29");

        // Typing into a cell and confirming with Enter changes the cell and presses no button.
        dialog.show();
        grid->setCurrentCell(1, frm_import_outlook::Mail);
        grid->editItem(grid->item(1, frm_import_outlook::Mail));
        QLineEdit* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "typed@example.com");
        QTest::keyClick(editor, Qt::Key_Return);
        // Flushes the posted events and then the deferred deletes, so the editor's commit and its
        // removal both happen before the checks.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(grid->item(1, frm_import_outlook::Mail)->text(), QString("typed@example.com"));
        // Enter must not reach the dialog's default button: the dialog stays open and row 0 stays
        // unticked.
        QVERIFY(dialog.isVisible());
        QCOMPARE(grid->item(0, frm_import_outlook::Ck)->checkState(), Qt::Unchecked);

        // The group and reminder drop-downs set the cell's value once chosen.
        dialog.show();
        grid->setCurrentCell(0, frm_import_outlook::Tipc);
        grid->editItem(grid->item(0, frm_import_outlook::Tipc));
        // The group cell's editor is a combo box named cb_choice; its item data holds group ids.
        QComboBox* box = grid->findChild<QComboBox*>("cb_choice");
        QVERIFY(box);
        box->setCurrentIndex(box->findData(group));
        // activated is emitted by hand because in Qt a programmatic setCurrentIndex does not emit
        // it, and the grid writes the cell only on activation.
        emit box->activated(box->currentIndex());
        QCOMPARE(grid->item(0, frm_import_outlook::Tipc)->text(), QString("Family"));
        // The closed editor goes away at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only once the deferred delete has run is the first combo gone, so the next findChild
        // returns the reminder editor and not the stale group editor.
        QVERIFY(!grid->findChild<QComboBox*>("cb_choice"));
        grid->editItem(grid->item(0, frm_import_outlook::Alarma));
        box = grid->findChild<QComboBox*>("cb_choice");
        QVERIFY(box);
        // Reminder choice 3 gives the "three days before" text; for the 29 February birthday it
        // becomes a reminder on 26 February.
        box->setCurrentIndex(3);
        emit box->activated(3);
        QCOMPARE(grid->item(0, frm_import_outlook::Alarma)->text(), lang("rep_3_zi_inainte"));

        // Select all, then untick row 1, the "Skipped" entry, which leaves Ion and Notes, so 2
        // entries are imported.
        dialog.findChild<QPushButton*>("bt_sel_tot")->click();
        grid->item(1, frm_import_outlook::Ck)->setCheckState(Qt::Unchecked);
        // Yes answers the import confirmation and OK the summary that follows it.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dialog.findChild<QPushButton*>("bt_import_cont")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(MessageBox::lastText().contains("2 entries were imported."));
        // The source's skipped count of 2 is reported next to the number of imported entries.
        QVERIFY(MessageBox::lastText().contains("2 entries or lines could not be read"));

        const QList<Contact> imported = contactsNamed("Ion");
        QCOMPARE(imported.size(), 1);
        // The birth date keeps the stored year 2000, and the year typed into the cell goes into an
        // as text.
        QCOMPARE(imported[0].data, QDate(2000, 2, 29));
        QCOMPARE(imported[0].an, QString("1996"));
        QCOMPARE(imported[0].alarma, QDate(2000, 2, 26));
        QCOMPARE(imported[0].tip_contact, group);
        // Ion brought no notes, so it gets the imported-from marker, while Notes keeps its own
        // text.
        QCOMPARE(imported[0].detalii, lang("importat_din_outlook"));
        QCOMPARE(contactsNamed("Notes").value(0).detalii, QString("own"));
        QVERIFY(contactsNamed("Skipped").isEmpty());
    }

    void printsProfileAndTaskListToPdf()
    {
        if (!hasPdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Contact ann;
        // A non-ASCII letter and angle brackets check that the name reaches the PDF as literal
        // text, and the CRLF address checks that its second line appears.
        ann.nume = QString::fromUtf8("Ştefan <Ann>");
        ann.mobil = "0722 123";
        ann.adresa = "Main 1\r\nCluj";
        const qint64 id = insert_contact(env_->db(), ann);
        // 150 tasks on one list; odd indexes get status 3 and even indexes status 1, enough to
        // fill more than one page.
        for (int i = 0; i < 150; ++i) {
            Task task;
            task.nume = QString("Task number %1").arg(i);
            task.nume_lista = "Shopping";
            task.status = i % 2 ? 3 : 1;
            task.datainreg = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
            insert_task(env_->db(), task);
        }
        Form0 window;
        QTemporaryDir out;
        // The next print job goes to this PDF file instead of a printer.
        set_next_print_pdf(out.filePath("profile.pdf"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::PrintProfile, QString::number(id));
        const QString profile = pdfText(out.filePath("profile.pdf"));
        QVERIFY2(profile.contains(QString::fromUtf8("Ştefan <Ann>")), qPrintable(profile));
        QVERIFY(profile.contains("0722 123"));
        QVERIFY(profile.contains("Cluj"));
        QVERIFY(profile.contains("Page 1"));
        QVERIFY(profile.contains("Generated by Pinvara"));
        QCOMPARE(MessageBox::lastText().trimmed(), QString("1 pages were sent to the printer."));

        set_next_print_pdf(out.filePath("tasks.pdf"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::PrintTaskList, "Shopping");
        const QString tasks = pdfText(out.filePath("tasks.pdf"));
        QVERIFY(tasks.contains("Task number 149"));
        QVERIFY(tasks.contains(lang("todo_status_3")));
        QVERIFY2(tasks.contains("Page 2"), "150 tasks take more than one page");
        // Task 0 (status 1) must come before task 1 (status 3); the trailing space keeps "Task
        // number 1" from matching "Task number 10".
        QVERIFY2(tasks.indexOf("Task number 0 ") < tasks.indexOf("Task number 1 "),
                 "waiting before completed");
        // Each page carries both a footer and a page number, so their counts match.
        QCOMPARE(tasks.count("Generated by Pinvara"), tasks.count("Page "));
    }

    // Commands with an id get Ann's id; the others get the list name "Shopping", which only the
    // task list printout uses.
    void aFailingDatabaseEndsAnExportWithAMessage_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withId");
        QTest::newRow("Outlook CSV") << int(cmd::ExportOutlookCsv) << false;
        QTest::newRow("Yahoo CSV") << int(cmd::ExportYahooCsv) << false;
        QTest::newRow("all vCards") << int(cmd::ExportAllVcards) << false;
        QTest::newRow("one vCard") << int(cmd::ExportVcard) << true;
        QTest::newRow("HTML profile") << int(cmd::ContactProfileHtml) << true;
        QTest::newRow("printed profile") << int(cmd::PrintProfile) << true;
        QTest::newRow("printed task list") << int(cmd::PrintTaskList) << false;
    }

    void aFailingDatabaseEndsAnExportWithAMessage()
    {
        QFETCH(int, command);
        QFETCH(bool, withId);
        Contact ann;
        ann.nume = "Ann";
        const qint64 id = insert_contact(env_->db(), ann);
        Form0 window;
        // The database stops answering for the contacts and the tasks (as a damaged file would).
        env_->db().execute("ALTER TABLE nume RENAME TO nume_gone");
        env_->db().execute("ALTER TABLE todo RENAME TO todo_gone");
        QTemporaryDir out;
        FileDialog::setNextAnswer(out.path());
        // A print target and a folder are both queued, so any command that gets as far as writing
        // would leave output behind.
        set_next_print_pdf(out.filePath("printed.pdf"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(command, withId ? QString::number(id) : QString("Shopping"));
        QVERIFY2(MessageBox::lastText().contains("could not be read from the database"),
                 qPrintable(MessageBox::lastText()));
        // Not even an empty file or an img folder may be left in the output folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void aFailingDatabaseImportsNothingAndSaysSo()
    {
        // The second row cannot be written: the first must not stay either.
        env_->db().execute("CREATE TRIGGER full_disk BEFORE INSERT ON nume WHEN NEW.nume = 'Boom' "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        FakeSource source({entry("Ann"), entry("Boom")});
        frm_import_outlook dialog(source);
        QVERIFY(dialog.load());
        dialog.findChild<QPushButton*>("bt_sel_tot")->click();
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dialog.findChild<QPushButton*>("bt_import_cont")->click();
        QVERIFY2(MessageBox::lastText().contains("could not be written to the database"),
                 qPrintable(MessageBox::lastText()));
        QVERIFY(MessageBox::lastText().contains("database or disk is full"));
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        // Ann, inserted before Boom, must be rolled back as well, so the import is all or nothing.
        QCOMPARE(env_->db().scalar("SELECT count(*) FROM nume"), 0);
    }

    void printsTheContactAndBirthdayListsToPdf()
    {
        if (!hasPdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Contact ann;
        ann.nume = "Ann Pop";
        ann.mobil = "0722 123";
        // Ann has a birthday on 5 March with the reminder on the day; Bob has none, so he must
        // appear on the contacts printout only.
        ann.aniversare = true;
        ann.data = QDate(2000, 3, 5);
        ann.alarma = ann.data;
        ann.an = "1980";
        insert_contact(env_->db(), ann);
        Contact bob;
        bob.nume = "Bob Ion";
        bob.mail = "bob@example.com";
        insert_contact(env_->db(), bob);
        Form0 window;

        // The context menu of each list offers its printout.
        for (const auto& [tab, command] : {std::pair{kTabContacts, int(cmd::PrintContacts)},
                                           std::pair{kTabAnniversaries, int(cmd::PrintAnniversaries)}}) {
            window.selectTab(tab);
            // The menu is built without a parent and is owned here; each action's data holds the
            // command id it runs.
            std::unique_ptr<QMenu> menu(window.listHost()->buildContextMenu(nullptr));
            QAction* print = nullptr;
            for (QAction* action : menu->actions())
                if (action->data().toInt() == command)
                    print = action;
            QVERIFY(print);
            QVERIFY(print->isEnabled());
        }

        QTemporaryDir out;
        set_next_print_pdf(out.filePath("contacts.pdf"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::PrintContacts);
        const QString contacts = pdfText(out.filePath("contacts.pdf"));
        QVERIFY2(contacts.contains(lang("tc_agenda")), qPrintable(contacts));
        QVERIFY(contacts.contains("Ann Pop"));
        QVERIFY(contacts.contains("0722 123"));
        QVERIFY(contacts.contains("Bob Ion"));
        QVERIFY(contacts.contains("bob@example.com"));
        QVERIFY(contacts.contains("Page 1"));
        QCOMPARE(MessageBox::lastText().trimmed(), QString("1 pages were sent to the printer."));

        set_next_print_pdf(out.filePath("birthdays.pdf"));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::PrintAnniversaries);
        const QString birthdays = pdfText(out.filePath("birthdays.pdf"));
        QVERIFY2(birthdays.contains(lang("tc_aniversari")), qPrintable(birthdays));
        QVERIFY(birthdays.contains("Ann Pop"));
        // The birthday appears in the "dd mmmm" format given by formateaza_data.
        QVERIFY2(birthdays.contains(formateaza_data(QDate(2000, 3, 5), "dd mmmm")), qPrintable(birthdays));
        QVERIFY2(!birthdays.contains("Bob Ion"), "no birthday, not on the birthdays list");
    }

    void printedProfileFollowsTheNotesSetting()
    {
        Contact ann;
        ann.nume = "Ann";
        ann.detalii = "private note";
        // The profile's HTML is built directly with a fixed date; only the notes setting decides
        // whether the notes text is included.
        settings().afiseaza_detalii_html = false;
        QVERIFY(!profile_print_html(ann, QDate(2026, 1, 1)).contains("private note"));
        settings().afiseaza_detalii_html = true;
        QVERIFY(profile_print_html(ann, QDate(2026, 1, 1)).contains("private note"));
    }

    // Clicking import with no row ticked must show nothing, so the earlier "before" text stays the
    // last message.
    void noTickAsksNothingAndEmptySourceSaysSo()
    {
        FakeSource source({entry("Ann")});
        frm_import_outlook dialog(source);
        QVERIFY(dialog.load());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::information(nullptr, "before");
        dialog.findChild<QPushButton*>("bt_import_cont")->click();
        QCOMPARE(MessageBox::lastText().trimmed(), QString("before"));

        // A source with no entries, even with 3 skipped, makes load() fail and show the
        // empty-address-book message.
        FakeSource empty({}, 3);
        frm_import_outlook nothing(empty);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!nothing.load());
        QCOMPARE(MessageBox::lastText().trimmed(), lang("err_agenda_outlook_goala"));
    }

private:
    // Created anew in init and released in cleanup for each test.
    std::unique_ptr<test::TestEnvironment> env_;
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(ContactExchangeTest)
#include "contact_exchange_qtest.moc"
