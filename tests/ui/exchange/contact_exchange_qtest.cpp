#include "core/language.h"
#include "core/session.h"
#include "core/settings.h"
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
#include "ui/main/form0.h"
#include "ui/main/message_box.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace pinvara;

namespace {

class FakeSource : public AddressBookSource {
public:
    explicit FakeSource(QList<AddressBookEntry> entries, int skipped = 0)
        : entries_(std::move(entries)), skipped_(skipped)
    {
    }
    AddressBookRead read(const std::function<void(int, int)>& progress) override
    {
        if (progress)
            progress(int(entries_.size()), int(entries_.size()));
        return AddressBookRead{entries_, skipped_};
    }

private:
    QList<AddressBookEntry> entries_;
    int skipped_;
};

AddressBookEntry entry(const QString& name)
{
    AddressBookEntry e;
    e.nume = name;
    return e;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    void initTestCase()
    {
        QString error;
        QVERIFY2(load_language(QStringLiteral("english.xml"), &error), qPrintable(error));
        install_contact_exchange_feature();
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
    }

    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>();
        session().start = QDateTime::currentDateTime();
    }
    void cleanup() { env_.reset(); }

    void commandsAreLive()
    {
        Form0 window;
        for (int id :
             {cmd::ExportOutlookCsv, cmd::ExportYahooCsv, cmd::ExportVcard, cmd::ExportAllVcards,
              cmd::AddressBookImport, cmd::ContactProfileHtml, cmd::PrintProfile, cmd::PrintTaskList})
            QVERIFY2(window.isCommandEnabled(id), qPrintable(QString::number(id)));
    }

    void csvExportsEndWithTheirMessage()
    {
        Contact ann;
        ann.nume = "Ann";
        ann.mail = "ann@example.com";
        insert_contact(env_->db(), ann);
        Form0 window;
        QTemporaryDir out;
        set_next_export_folder(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportOutlookCsv);
        const QString outlook = out.filePath("Pinvara contacts (Outlook).csv");
        QVERIFY(readFile(outlook).contains("\"Ann\""));
        QCOMPARE(MessageBox::lastText().trimmed(),
                 QString("The contacts were saved in the file %1.").arg(outlook));

        set_next_export_folder(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportYahooCsv);
        QVERIFY(
            readFile(out.filePath("Pinvara contacts (Yahoo).csv")).contains("\"Ann\",\"\",\"\",\"\",\"ann@"));

        set_next_export_folder(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportAllVcards);
        QVERIFY(readFile(out.filePath("Ann.vcf")).contains("FN:Ann"));
        QCOMPARE(MessageBox::lastText().trimmed(), QString("The vCards of all contacts were saved."));

        set_next_export_folder(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ExportVcard, QString::number(contactsNamed("Ann").first().id));
        QVERIFY(QFile::exists(out.filePath("Ann.vcf")));
        QVERIFY(MessageBox::lastText().contains(out.filePath("Ann.vcf")));

        set_next_export_folder(out.path());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::ContactProfileHtml, QString::number(contactsNamed("Ann").first().id));
        QVERIFY(readFile(out.filePath("profile.html")).contains("<b>Ann</b>"));
        QVERIFY(QFile::exists(out.filePath("img/BL-Templates.gif")));
        QVERIFY(MessageBox::lastText().contains(out.filePath("profile.html")));
    }

    void cancelledFolderWritesNothing()
    {
        Form0 window;
        QTemporaryDir out;
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::information(nullptr, "before");
        set_next_export_folder(QString());
        window.execute(cmd::ExportOutlookCsv);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(MessageBox::lastText().trimmed(), QString("before"));
    }

    void gridShowsEntriesAndImportsTheTickedRows()
    {
        const qint64 group = insert_contact_group(env_->db(), ContactGroup{0, "Family", 0});
        AddressBookEntry ion = entry("Ion");
        ion.birthday = QDate(2000, 2, 29);
        ion.mail = "ion@example.com";
        AddressBookEntry notes = entry("Notes");
        notes.detalii = "own";
        FakeSource source({ion, entry("Skipped"), notes}, 2);
        settings().det_import_outlook = true;

        frm_import_outlook dialog(source);
        QVERIFY(dialog.load());
        QTableWidget* grid = dialog.findChild<QTableWidget*>("gr_outlook");
        QVERIFY(grid);
        QCOMPARE(grid->columnCount(), 11);
        QStringList keys;
        for (int c = 0; c < grid->columnCount(); ++c)
            keys << grid->horizontalHeaderItem(c)->data(Qt::UserRole).toString();
        QCOMPARE(keys, QStringList({"ck", "nume", "mail", "dn", "adresa", "telefon", "mobil", "servici",
                                    "detalii", "tipc", "alarma"}));
        QCOMPARE(grid->item(0, frm_import_outlook::Dn)->text(), QString("--02-29"));
        QCOMPARE(grid->item(1, frm_import_outlook::Mail)->text(), QString("-"));

        // An edited birth date that is no date goes back; a real one is taken.
        grid->item(1, frm_import_outlook::Dn)->setText("someday");
        QCOMPARE(grid->item(1, frm_import_outlook::Dn)->text(), QString("-"));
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
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(grid->item(1, frm_import_outlook::Mail)->text(), QString("typed@example.com"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(grid->item(0, frm_import_outlook::Ck)->checkState(), Qt::Unchecked);

        // The group and reminder drop-downs set the cell's value once chosen.
        dialog.show();
        grid->setCurrentCell(0, frm_import_outlook::Tipc);
        grid->editItem(grid->item(0, frm_import_outlook::Tipc));
        QComboBox* box = grid->findChild<QComboBox*>("cb_choice");
        QVERIFY(box);
        box->setCurrentIndex(box->findData(group));
        emit box->activated(box->currentIndex());
        QCOMPARE(grid->item(0, frm_import_outlook::Tipc)->text(), QString("Family"));
        // The closed editor goes away at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!grid->findChild<QComboBox*>("cb_choice"));
        grid->editItem(grid->item(0, frm_import_outlook::Alarma));
        box = grid->findChild<QComboBox*>("cb_choice");
        QVERIFY(box);
        box->setCurrentIndex(3);
        emit box->activated(3);
        QCOMPARE(grid->item(0, frm_import_outlook::Alarma)->text(), lang("rep_3_zi_inainte"));

        dialog.findChild<QPushButton*>("bt_sel_tot")->click();
        grid->item(1, frm_import_outlook::Ck)->setCheckState(Qt::Unchecked);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dialog.findChild<QPushButton*>("bt_import_cont")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(MessageBox::lastText().contains("2 entries were imported."));
        QVERIFY(MessageBox::lastText().contains("2 entries or lines could not be read"));

        const QList<Contact> imported = contactsNamed("Ion");
        QCOMPARE(imported.size(), 1);
        QCOMPARE(imported[0].data, QDate(2000, 2, 29));
        QCOMPARE(imported[0].an, QString("1996"));
        QCOMPARE(imported[0].alarma, QDate(2000, 2, 26));
        QCOMPARE(imported[0].tip_contact, group);
        QCOMPARE(imported[0].detalii, lang("importat_din_outlook"));
        QCOMPARE(contactsNamed("Notes").value(0).detalii, QString("own"));
        QVERIFY(contactsNamed("Skipped").isEmpty());
    }

    void printsProfileAndTaskListToPdf()
    {
        if (!hasPdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Contact ann;
        ann.nume = QString::fromUtf8("Ştefan <Ann>");
        ann.mobil = "0722 123";
        ann.adresa = "Main 1\r\nCluj";
        const qint64 id = insert_contact(env_->db(), ann);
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
        QVERIFY2(tasks.indexOf("Task number 0 ") < tasks.indexOf("Task number 1 "),
                 "waiting before completed");
        QCOMPARE(tasks.count("Generated by Pinvara"), tasks.count("Page "));
    }

    void noTickAsksNothingAndEmptySourceSaysSo()
    {
        FakeSource source({entry("Ann")});
        frm_import_outlook dialog(source);
        QVERIFY(dialog.load());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::information(nullptr, "before");
        dialog.findChild<QPushButton*>("bt_import_cont")->click();
        QCOMPARE(MessageBox::lastText().trimmed(), QString("before"));

        FakeSource empty({}, 3);
        frm_import_outlook nothing(empty);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!nothing.load());
        QCOMPARE(MessageBox::lastText().trimmed(), lang("err_agenda_outlook_goala"));
    }

private:
    std::unique_ptr<test::TestEnvironment> env_;
};

QTEST_MAIN(ContactExchangeTest)
#include "contact_exchange_qtest.moc"
