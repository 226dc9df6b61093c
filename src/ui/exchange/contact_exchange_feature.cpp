/*
 * Adds the contact exchange commands to each main window: the address-book import, the Outlook and
 * Yahoo CSV exports, the vCard and HTML-profile exports, and the printouts of a profile, a task
 * list and the two main lists. Every command does its database reads on the window's thread
 * through readDatabase; a failure there is reported and ends the command before any file is
 * written. Only the slow writing of the CSV and all-vCards exports moves off the thread, through
 * run_contact_work. Those jobs get the contacts already read, because work off the thread must not
 * use the window's connection. Each command ends by telling its result in a message box.
 */
#include "contact_exchange_feature.h"

#include "address_book_import_window.h"
#include "background_work.h"
#include "contact_file_dialogs.h"
#include "contact_print.h"

#include "app/data_changes.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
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
#include "ui/main/command_table.h"
#include "ui/main/list_content.h"
#include "ui/main/list_fillers.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace pinvara {

namespace {

// Runs the database reads of an export or a printout. A database that fails (busy, damaged, a full
// disk) is told to the user and ends the command before anything is written; false then.
template <typename Read> bool readDatabase(FeatureWindow& window, Read read)
{
    // Any std::exception thrown by the reads is caught here, so a failing database never escapes
    // into the command's caller.
    try {
        read();
        return true;
    } catch (const std::exception& error) {
        // The error goes both to the log and to the user, and the same text is used for both.
        log(log_line(QStringLiteral("Eroare la citirea contactelor pentru export: ") +
                     QString::fromUtf8(error.what())));
        MessageBox::critical(&window.widget(),
                             lang_with_value("err_export_baza_de_date", QString::fromUtf8(error.what())));
        return false;
    }
}

void warnMissingPhotos(FeatureWindow& window, const QStringList& names)
{
    // Shows nothing when every photo was found. Otherwise the names are joined with commas, so
    // {"Ana", "Ion"} becomes "Ana, Ion".
    if (!names.isEmpty())
        MessageBox::show(&window.widget(),
                         lang_with_value("war_poza_lipsa", names.join(QStringLiteral(", "))), QMessageBox::Ok,
                         QMessageBox::Warning);
}

void exportCsv(FeatureWindow& window, bool outlook)
{
    // The folder is asked before the contacts are read, so a cancel costs no database work.
    const QString folder = choose_export_folder(&window.widget());
    if (folder.isEmpty())
        return;
    QList<Contact> contacts;
    if (!readDatabase(window, [&] { contacts = read_all_contacts_by_name(open_database()); }))
        return;
    // The file name is a fixed constant for each format, so exporting twice into one folder writes
    // to the same path.
    const QString path =
        QDir(folder).filePath(QString::fromLatin1(outlook ? kOutlookCsvFileName : kYahooCsvFileName));
    bool saved = false;
    QString error;
    // The captures are by reference; this is sound because run_contact_work only returns once the
    // work is done. `saved` and `error` are read only after that.
    run_contact_work(&window.widget(), lang("lb_salvez_contacte"), [&] {
        // Only the Outlook form takes the list separator from csv_list_separator; the Yahoo form
        // is built without one.
        const QByteArray bytes = outlook ? outlook_csv(contacts, csv_list_separator()) : yahoo_csv(contacts);
        saved = save_export_file(path, bytes, &error);
    });
    if (saved)
        MessageBox::information(&window.widget(),
                                lang_with_value("msg_export_csv", QDir::toNativeSeparators(path)));
    else
        MessageBox::critical(
            &window.widget(),
            lang_with_value("err_export_scriere", QDir::toNativeSeparators(path) + " (" + error + ")"));
}

void exportOneVcard(FeatureWindow& window, const QString& parameter)
{
    bool found = false;
    Contact contact;
    // Here the contact is read before the folder is asked. A contact that is not found (found
    // stays false) ends the command quietly, with no dialog and no message.
    if (!readDatabase(window,
                      [&] {
                          contact = read_contact(open_database(),
                                                 window.commandRecord(DataKind::Contacts, parameter), &found);
                      }) ||
        !found)
        return;
    const QString folder = choose_export_folder(&window.widget());
    if (folder.isEmpty())
        return;
    // The export runs on the window's thread, unlike the all-vCards export.
    const VcardExport result = export_vcard(contact, folder, appClock().now());
    warnMissingPhotos(window, result.missingPhotos);
    if (result.ok)
        MessageBox::information(
            &window.widget(), lang_with_value("msg_vcard", QDir::toNativeSeparators(result.files.value(0))));
    else
        MessageBox::critical(&window.widget(), lang_with_value("err_export_scriere", result.error));
}

// The files of the folder that an export of these contacts writes when the folder is empty: one
// "name.vcf" per name, then "name (2).vcf" and so on for contacts of the same name.
QStringList existingVcardFiles(const QList<Contact>& contacts, const QString& folder)
{
    const QDir dir(folder);
    QHash<QString, int> copies;
    QStringList existing;
    for (const Contact& contact : contacts) {
        // The counter is keyed by the safe file name, not the raw name. Two names that map to the
        // same safe name therefore share it and get numbered copies.
        const QString base = safe_contact_file_name(contact.nume);
        // Example: contacts "Ana", "Ana", "Ion" give n = 1, 2, 1, so the paths are "Ana.vcf", "Ana
        // (2).vcf" and "Ion.vcf".
        const int n = ++copies[base];
        const QString path =
            dir.filePath(n == 1 ? base + ".vcf" : base + QStringLiteral(" (") + QString::number(n) + ").vcf");
        // Only real files count as earlier files; a folder that happens to carry such a name is
        // ignored.
        if (QFileInfo(path).isFile())
            existing << path;
    }
    return existing;
}

void exportAllVcards(FeatureWindow& window)
{
    const QString folder = choose_export_folder(&window.widget());
    if (folder.isEmpty())
        return;
    QList<Contact> contacts;
    // The contacts are read in id order, the order the numbering in existingVcardFiles walks them.
    // That order decides which contact of a shared name gets "(2)".
    if (!readDatabase(window, [&] { contacts = read_all_contacts_by_id(open_database()); }))
        return;
    // A second export into the same folder: the user says whether its files replace the first's.
    const QStringList earlier = existingVcardFiles(contacts, folder);
    if (!earlier.isEmpty()) {
        const QMessageBox::StandardButton answer = MessageBox::show(
            &window.widget(), lang_with_value("msg_vcard_inlocuiesti", QString::number(earlier.size())),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
        // Cancel ends the command before anything is written. No keeps the earlier files, and Yes
        // deletes only the files listed, not the whole folder.
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            for (const QString& path : earlier)
                QFile::remove(path);
    }
    // The time is taken once, before the work starts, so every file of the export gets the same
    // time.
    const QDateTime now = appClock().now();
    VcardExport result;
    // The pictures are read from the user folder by path only: no database work off this thread.
    run_contact_work(&window.widget(), lang("lb_salvez_contacte"),
                     [&] { result = export_all_vcards(contacts, folder, now); });
    warnMissingPhotos(window, result.missingPhotos);
    if (result.ok)
        MessageBox::information(&window.widget(), lang("msg_vcard_all"));
    else
        MessageBox::critical(&window.widget(), lang_with_value("err_export_scriere", result.error));
}

void exportHtmlProfile(FeatureWindow& window, const QString& parameter)
{
    bool found = false;
    Contact contact;
    if (!readDatabase(window,
                      [&] {
                          contact = read_contact(open_database(),
                                                 window.commandRecord(DataKind::Contacts, parameter), &found);
                      }) ||
        !found)
        return;
    const QString folder = choose_export_folder(&window.widget());
    if (folder.isEmpty())
        return;
    // The profile uses today's date, not the full time that the vCard exports use.
    const HtmlProfileExport result = export_html_profile(contact, folder, appClock().today());
    // The HTML result reports at most one missing photo, so the warning names just this contact.
    if (result.missingPhoto)
        warnMissingPhotos(window, {contact.nume});
    if (result.ok)
        MessageBox::information(&window.widget(),
                                lang_with_value("msg_html_salvat", QDir::toNativeSeparators(result.path)));
    else
        MessageBox::critical(&window.widget(), lang("err_html_export"));
}

void printProfile(FeatureWindow& window, const QString& parameter)
{
    bool found = false;
    Contact contact;
    if (!readDatabase(window,
                      [&] {
                          contact = read_contact(open_database(),
                                                 window.commandRecord(DataKind::Contacts, parameter), &found);
                      }) ||
        !found)
        return;
    // The page count is 0 when the print dialog is cancelled or printing fails; that case shows no
    // message.
    const int pages = print_with_dialog(&window.widget(), profile_print_html(contact, appClock().today()));
    if (pages > 0)
        MessageBox::information(&window.widget(), lang_with_value("msg_tiparit", QString::number(pages)));
}

// The list named by the parameter, else the list of the selected task.
void printTaskList(FeatureWindow& window, const QString& parameter)
{
    // A non-empty parameter is used as the list name as it stands, with no database check.
    QString list = parameter;
    if (list.isEmpty()) {
        bool found = false;
        Task task;
        if (!readDatabase(window,
                          [&] {
                              // An empty record key asks the window for the selected task; with no
                              // task found the command ends quietly.
                              task = read_task(open_database(),
                                               window.commandRecord(DataKind::Tasks, QString()), &found);
                          }) ||
            !found)
            return;
        list = task.nume_lista;
    }
    QList<Task> tasks;
    // The second read opens the database again; a failure here is reported by readDatabase like
    // the first.
    if (!readDatabase(window, [&] { tasks = read_tasks_of_list(open_database(), list); }))
        return;
    const int pages = print_with_dialog(&window.widget(), task_list_print_html(list, tasks));
    if (pages > 0)
        MessageBox::information(&window.widget(), lang_with_value("msg_tiparit", QString::number(pages)));
}

// The contacts list (94) or the birthdays list (93), in the order the list shows it when it is on
// show, else in the list's own order.
void printList(FeatureWindow& window, int tab)
{
    ListContent content;
    // A list on show is copied as it is, which keeps the sort order and columns the user sees.
    // Only a list not on show is filled afresh.
    if (const ListContent* shown = window.shownList(tab)) {
        content = *shown;
    } else if (!readDatabase(window,
                             [&] { content = fill_list(tab, open_database(), appClock().today()); })) {
        return;
    }
    // Any tab other than kTabContacts is titled as the birthdays list.
    const QString title = lang(tab == kTabContacts ? "tc_agenda" : "tc_aniversari");
    const int pages = print_with_dialog(&window.widget(), list_print_html(title, content));
    if (pages > 0)
        MessageBox::information(&window.widget(), lang_with_value("msg_tiparit", QString::number(pages)));
}

void importAddressBook(FeatureWindow& window)
{
    const QStringList files = choose_address_book_files(&window.widget());
    if (files.isEmpty())
        return;
    AddressBookFiles source(files);
    frm_import_outlook dialog(source, &window.widget());
    // A load that fails ends the command before the dialog opens.
    if (!dialog.load())
        return;
    // Only an accepted dialog announces a change to the contacts, so a cancelled import leaves the
    // lists as they are.
    if (dialog.exec() == QDialog::Accepted)
        announce_data_change(DataKind::Contacts);
}

} // namespace

void install_contact_exchange_feature()
{
    // The factory runs once for each window. Its commands capture a pointer to that window, so
    // they act on the window that made them.
    add_window_feature([](FeatureWindow& window) -> QList<Command> {
        // The menu positions 100, 110, 120 and 140 set the order of the four entries under
        // Operations. The commands without a menu entry are reached by their id, and most of them
        // take the record parameter.
        FeatureWindow* w = &window;
        return {
            {.id = cmd::AddressBookImport,
             .caption = "mn_importa_out",
             .icon = "outlook.ico",
             .menu = {Menu::Operations, 100},
             .run = [w] { importAddressBook(*w); }},
            {.id = cmd::ExportOutlookCsv,
             .caption = "mn_exporta_csv",
             .icon = "excel.ico",
             .menu = {Menu::Operations, 110},
             .run = [w] { exportCsv(*w, true); }},
            {.id = cmd::ExportYahooCsv,
             .caption = "mn_salveaza_yahoo",
             .icon = "yahoo.ico",
             .menu = {Menu::Operations, 120},
             .run = [w] { exportCsv(*w, false); }},
            {.id = cmd::ExportAllVcards,
             .caption = "mn_exp_vcard_all",
             .icon = "vcard.ico",
             .menu = {Menu::Operations, 140},
             .run = [w] { exportAllVcards(*w); }},
            {.id = cmd::ExportVcard,
             .icon = "vcard.ico",
             .run = [w](const QString& parameter) { exportOneVcard(*w, parameter); }},
            {.id = cmd::ContactProfileHtml,
             .icon = "explorer.ico",
             .run = [w](const QString& parameter) { exportHtmlProfile(*w, parameter); }},
            {.id = cmd::PrintProfile,
             .icon = "print.ico",
             .keys = QKeySequence(Qt::CTRL | Qt::Key_P),
             .run = [w](const QString& parameter) { printProfile(*w, parameter); }},
            {.id = cmd::PrintTaskList,
             .icon = "print.ico",
             .run = [w](const QString& parameter) { printTaskList(*w, parameter); }},
            {.id = cmd::PrintContacts, .icon = "print.ico", .run = [w] { printList(*w, kTabContacts); }},
            {.id = cmd::PrintAnniversaries,
             .icon = "print.ico",
             .run = [w] { printList(*w, kTabAnniversaries); }},
        };
    });
}

} // namespace pinvara
