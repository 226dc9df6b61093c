#include "contact_exchange_feature.h"

#include "address_book_import_window.h"
#include "background_work.h"
#include "contact_file_dialogs.h"
#include "contact_print.h"

#include "core/clock.h"
#include "core/language.h"
#include "engine/dates.h"
#include "exchange/address_book_files.h"
#include "exchange/contact_csv.h"
#include "exchange/contact_export_file.h"
#include "exchange/html_profile.h"
#include "exchange/vcard_writer.h"
#include "records/contact.h"
#include "records/task.h"
#include "store/connection.h"
#include "store/database.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/form0.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QDir>

namespace pinvara {

namespace {

// The contact a command is about: its parameter when it carries an id, else the one the details
// panel shows.
qint64 contactOf(Form0& window, const QString& parameter)
{
    bool ok = false;
    const qint64 id = parameter.toLongLong(&ok);
    if (ok && id > 0)
        return id;
    return window.listHost() && window.listHost()->contactDetails()
               ? window.listHost()->contactDetails()->contactId()
               : 0;
}

void warnMissingPhotos(Form0& window, const QStringList& names)
{
    if (!names.isEmpty())
        MessageBox::show(&window, lang_with_value("war_poza_lipsa", names.join(QStringLiteral(", "))),
                         QMessageBox::Ok, QMessageBox::Warning);
}

void exportCsv(Form0& window, bool outlook)
{
    const QString folder = choose_export_folder(&window);
    if (folder.isEmpty())
        return;
    const QList<Contact> contacts = read_all_contacts_by_name(open_database());
    const QString path =
        QDir(folder).filePath(QString::fromLatin1(outlook ? kOutlookCsvFileName : kYahooCsvFileName));
    bool saved = false;
    QString error;
    run_contact_work(&window, lang("lb_salvez_contacte"), [&] {
        const QByteArray bytes = outlook ? outlook_csv(contacts, csv_list_separator()) : yahoo_csv(contacts);
        saved = save_export_file(path, bytes, &error);
    });
    if (saved)
        MessageBox::information(&window, lang_with_value("msg_export_csv", QDir::toNativeSeparators(path)));
    else
        MessageBox::critical(&window, lang_with_value("err_export_scriere",
                                                      QDir::toNativeSeparators(path) + " (" + error + ")"));
}

void exportOneVcard(Form0& window, const QString& parameter)
{
    bool found = false;
    const Contact contact = read_contact(open_database(), contactOf(window, parameter), &found);
    if (!found)
        return;
    const QString folder = choose_export_folder(&window);
    if (folder.isEmpty())
        return;
    const VcardExport result = export_vcard(contact, folder, appClock().now());
    warnMissingPhotos(window, result.missingPhotos);
    if (result.ok)
        MessageBox::information(
            &window, lang_with_value("msg_vcard", QDir::toNativeSeparators(result.files.value(0))));
    else
        MessageBox::critical(&window, lang_with_value("err_export_scriere", result.error));
}

void exportAllVcards(Form0& window)
{
    const QString folder = choose_export_folder(&window);
    if (folder.isEmpty())
        return;
    const QList<Contact> contacts = read_all_contacts_by_id(open_database());
    const QDateTime now = appClock().now();
    VcardExport result;
    // The pictures are read from the user folder by path only: no database work off this thread.
    run_contact_work(&window, lang("lb_salvez_contacte"),
                     [&] { result = export_all_vcards(contacts, folder, now); });
    warnMissingPhotos(window, result.missingPhotos);
    if (result.ok)
        MessageBox::information(&window, lang("msg_vcard_all"));
    else
        MessageBox::critical(&window, lang_with_value("err_export_scriere", result.error));
}

void exportHtmlProfile(Form0& window, const QString& parameter)
{
    bool found = false;
    const Contact contact = read_contact(open_database(), contactOf(window, parameter), &found);
    if (!found)
        return;
    const QString folder = choose_export_folder(&window);
    if (folder.isEmpty())
        return;
    const HtmlProfileExport result = export_html_profile(contact, folder, appClock().today());
    if (result.missingPhoto)
        warnMissingPhotos(window, {contact.nume});
    if (result.ok)
        MessageBox::information(&window,
                                lang_with_value("msg_html_salvat", QDir::toNativeSeparators(result.path)));
    else
        MessageBox::critical(&window, lang("err_html_export"));
}

void printProfile(Form0& window, const QString& parameter)
{
    bool found = false;
    const Contact contact = read_contact(open_database(), contactOf(window, parameter), &found);
    if (!found)
        return;
    const int pages = print_with_dialog(&window, profile_print_html(contact, appClock().today()));
    if (pages > 0)
        MessageBox::information(&window, lang_with_value("msg_tiparit", QString::number(pages)));
}

// The list named by the parameter, else the list of the selected task.
void printTaskList(Form0& window, const QString& parameter)
{
    QString list = parameter;
    if (list.isEmpty() && window.listHost()) {
        bool found = false;
        const Task task = read_task(open_database(), window.listHost()->selectedId(), &found);
        if (!found)
            return;
        list = task.nume_lista;
    }
    const int pages =
        print_with_dialog(&window, task_list_print_html(list, read_tasks_of_list(open_database(), list)));
    if (pages > 0)
        MessageBox::information(&window, lang_with_value("msg_tiparit", QString::number(pages)));
}

void importAddressBook(Form0& window)
{
    const QStringList files = choose_address_book_files(&window);
    if (files.isEmpty())
        return;
    AddressBookFiles source(files);
    frm_import_outlook dialog(source, &window);
    if (!dialog.load())
        return;
    if (dialog.exec() == QDialog::Accepted)
        window.refresh_after_change();
}

} // namespace

void install_contact_exchange_feature()
{
    add_window_feature(
        {{cmd::ExportOutlookCsv, cmd::ExportYahooCsv, cmd::ExportVcard, cmd::ExportAllVcards,
          cmd::AddressBookImport, cmd::ContactProfileHtml, cmd::PrintProfile, cmd::PrintTaskList},
         [](Form0& window, CommandRegistry& registry) {
             Form0* w = &window;
             registry.add(cmd::ExportOutlookCsv, std::function<void()>([w] { exportCsv(*w, true); }));
             registry.add(cmd::ExportYahooCsv, std::function<void()>([w] { exportCsv(*w, false); }));
             registry.add(cmd::ExportVcard, [w](const QString& parameter) { exportOneVcard(*w, parameter); });
             registry.add(cmd::ExportAllVcards, std::function<void()>([w] { exportAllVcards(*w); }));
             registry.add(cmd::ContactProfileHtml,
                          [w](const QString& parameter) { exportHtmlProfile(*w, parameter); });
             registry.add(cmd::PrintProfile, [w](const QString& parameter) { printProfile(*w, parameter); });
             registry.add(cmd::PrintTaskList,
                          [w](const QString& parameter) { printTaskList(*w, parameter); });
             registry.add(cmd::AddressBookImport, std::function<void()>([w] { importAddressBook(*w); }));
         }});
}

} // namespace pinvara
