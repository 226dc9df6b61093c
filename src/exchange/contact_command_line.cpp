/*
 * Runs the contact exports (CSV, vCard, HTML) and the address-book import from a script, with no
 * window. run_contact_command takes the arguments only when they name one of its two commands.
 * parse turns them into a Request, and execute points the settings at the user folder, opens its
 * main.pva and runs the command. Problems are reported by throwing UsageError or Failure, and each
 * Failure carries its exit code.
 */
#include "contact_command_line.h"

#include "address_book_files.h"
#include "address_book_import.h"
#include "contact_csv.h"
#include "contact_export_file.h"
#include "html_profile.h"
#include "vcard_writer.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/command_line_tool.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "records/contact.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace pinvara {

namespace {

using cli::Failure;
using cli::message;
using cli::print;
using cli::UsageError;

// None: no command has been named yet.
enum class Command { None, Export, Import };

// Usage errors carry no code of their own in this file.
constexpr int kExitOk = 0;
constexpr int kExitDatabase = 1;
constexpr int kExitFile = 3;

struct Request {
    Command command = Command::None;
    QString format; // of --export-contacts
    QString path;   // the folder of an export, the file of an import
    QString userDir;
    // Valid only when hasId is set; parse accepts only a positive id.
    qint64 id = 0;
    bool hasId = false;
};

// Only exact option names match.
std::optional<Command> command_of(const QString& word)
{
    if (word == "--export-contacts")
        return Command::Export;
    if (word == "--import-contacts")
        return Command::Import;
    return std::nullopt;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "--export-contacts vcard OUT --id 5" gives Export with format "vcard", path OUT and id 5. An
// export takes its format as the option's value and its folder as the next argument. A second
// command, an id that is not a positive integer, or an unknown option throws a usage error.
Request parse(const QStringList& args)
{
    Request request;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        const std::optional<Command> command = command_of(name);
        if (command) {
            if (request.command != Command::None)
                throw UsageError{"cli_err_one_contact_command", QString()};
            request.command = *command;
            if (*command == Command::Export) {
                request.format = options.value();
                request.path = options.nextArgument();
            } else {
                request.path = options.value();
            }
        } else if (name == "--id") {
            const QString text = options.value();
            bool ok = false;
            request.id = text.toLongLong(&ok);
            if (!ok || request.id <= 0)
                throw UsageError{"cli_err_no_contact", text};
            request.hasId = true;
        } else if (name == "--user-dir") {
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    // The checks after the loop need the whole command line: --id is allowed only with an export,
    // the format must be one of four, and html needs an id.
    if (request.hasId && request.command != Command::Export)
        throw UsageError{"cli_err_id_needs_export", QString()};
    if (request.command == Command::Export &&
        !QStringList{"outlook-csv", "yahoo-csv", "vcard", "html"}.contains(request.format))
        throw UsageError{"cli_err_bad_format", request.format};
    if (request.format == "html" && !request.hasId)
        throw UsageError{"cli_err_html_needs_id", QString()};
    return request;
}

// Without an id, a vCard or HTML export takes all contacts in id order and a CSV export takes them
// in name order. A missing contact fails with exit code 3.
QList<Contact> contactsToExport(Database& db, const Request& request, bool tableOrder)
{
    if (!request.hasId)
        return tableOrder ? read_all_contacts_by_id(db) : read_all_contacts_by_name(db);
    bool found = false;
    const Contact contact = read_contact(db, request.id, &found);
    if (!found)
        throw Failure{"cli_err_no_contact", QString::number(request.id), kExitFile};
    return {contact};
}

QString exportContacts(Database& db, const Request& request)
{
    const QString folder = request.path;
    // The folder must already exist; nothing here creates it.
    if (!QFileInfo(folder).isDir())
        throw Failure{"err_export_scriere", native(folder), kExitFile};
    QString out;
    if (request.format == "html") {
        // first() always has an element, since contactsToExport returns one contact or throws.
        const Contact contact = contactsToExport(db, request, true).first();
        // The page's labels and age come from the language of the interface.
        const QString language = settings().language.isEmpty() ? QString("english") : settings().language;
        if (!load_language(language + ".xml", nullptr))
            load_language("english.xml", nullptr);
        const HtmlProfileExport result = export_html_profile(contact, folder, appClock().today());
        // A missing photo is only a warning on stderr; the page is still written.
        if (result.missingPhoto)
            print(stderr, "pinvara: " + message("war_poza_lipsa", contact.nume) + "\n");
        if (!result.ok)
            throw Failure{"err_html_export", QString(), kExitFile};
        return message("msg_html_salvat", native(result.path)) + "\n";
    }
    if (request.format == "vcard") {
        const QList<Contact> contacts = contactsToExport(db, request, true);
        const QDateTime now = appClock().now();
        // With an id only that contact is written; otherwise every contact is.
        const VcardExport result = request.hasId ? export_vcard(contacts.first(), folder, now)
                                                 : export_all_vcards(contacts, folder, now);
        if (!result.missingPhotos.isEmpty())
            print(stderr, "pinvara: " + message("war_poza_lipsa", result.missingPhotos.join(", ")) + "\n");
        if (!result.ok)
            throw Failure{"err_export_scriere", result.error, kExitFile};
        return (request.hasId ? message("msg_vcard", native(result.files.value(0)))
                              : message("msg_vcard_all")) +
               "\n";
    }
    const bool outlook = request.format == "outlook-csv";
    const QList<Contact> contacts = contactsToExport(db, request, false);
    const QString path = QDir(folder).filePath(outlook ? kOutlookCsvFileName : kYahooCsvFileName);
    // Outlook rows use the locale's list separator; Yahoo rows always use commas.
    const QByteArray bytes = outlook ? outlook_csv(contacts, csv_list_separator()) : yahoo_csv(contacts);
    QString error;
    if (!save_export_file(path, bytes, &error))
        throw Failure{"err_export_scriere", native(path) + " (" + error + ")", kExitFile};
    out = message("msg_export_csv", native(path)) + "\n";
    return out;
}

QString importContacts(Database& db, const Request& request)
{
    // The file must exist and be readable before it is parsed.
    if (!QFileInfo(request.path).isFile() || !QFileInfo(request.path).isReadable())
        throw Failure{"cli_err_read_file", native(request.path), kExitFile};
    const AddressBookRead read = AddressBookFiles({request.path}).read({});
    if (read.entries.isEmpty())
        throw Failure{"err_agenda_outlook_goala", QString(), kExitFile};
    QList<AddressBookImportRow> rows;
    rows.reserve(read.entries.size());
    for (const AddressBookEntry& entry : read.entries)
        rows.append(AddressBookImportRow{entry, 0, 0});
    const QString notes =
        settings().det_import_outlook ? message("importat_din_outlook") : QStringLiteral("-");
    const int added = import_address_book_rows(db, rows, notes);
    QString out = message("x_inreg_au_fost_importate", QString::number(added)) + "\n";
    if (read.skipped > 0)
        out += message("msg_import_sarite", QString::number(read.skipped)) + "\n";
    return out;
}

// The user folder is set before the database opens because contact pictures are found through it.
// Only a DatabaseError is turned into exit code 1 here; a Failure thrown by the export or import
// passes through with its own code.
int execute(const Request& request, QString* out)
{
    const QString userDir = cli::user_folder(request.userDir);
    // The contacts' pictures are found through the user folder of the settings record.
    settings().user_dir = userDir;
    const QString path = QDir(userDir).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        throw Failure{"cli_err_no_database", native(path), kExitDatabase};
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path, settings().db_key);
        *out =
            request.command == Command::Export ? exportContacts(*db, request) : importContacts(*db, request);
    } catch (const DatabaseError& error) {
        throw Failure{"cli_err_database", cli::path_and_reason(path, error.what()), kExitDatabase};
    }
    return kExitOk;
}

} // namespace

// Returns false without touching exitCode when the arguments name neither command; otherwise it
// runs the command and reports its code.
bool run_contact_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours =
        cli::tool_arguments(arguments, [](const QString& option) { return command_of(option).has_value(); });
    if (!ours)
        return false;
    const QStringList& args = *ours;

    // A script run is no session of the program: only the contacts an import adds change.
    const int code = cli::run_silent_command([&](QString* out) { return execute(parse(args), out); });
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
