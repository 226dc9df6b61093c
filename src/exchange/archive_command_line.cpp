/*
 * Runs the command-line archive and holiday package commands. run_archive_command keeps only its
 * own arguments, reads the settings, parses one Request and executes it, turning a usage error
 * into the tool's usage failure code. Each command prints a message to stdout or reports a failure
 * keyed in the language file, and returns 0 or 1. Restoring takes the program's run lock and never
 * opens the database; the other commands open main.pva in the user folder with the configured key,
 * and any DatabaseError they raise becomes one failure message.
 */
#include "archive_command_line.h"

#include "archive_export.h"
#include "archive_restore.h"
#include "holiday_package_file.h"
#include "input_file.h"

#include "core/app_paths.h"
#include "core/command_line_tool.h"
#include "core/language.h"
#include "core/settings.h"
#include "store/database.h"
#include "store/schema_check.h"
#include "store/user_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <optional>

namespace pinvara {

namespace {

using cli::fail;
using cli::message;
using cli::print;
using cli::UsageError;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

enum class Command { ExportPvh, ImportPvh, ExportArchive, RestoreArchive };

// Serves both parse and tool_arguments, which uses it to tell whether the arguments belong to this
// tool.
std::optional<Command> commandOf(const QString& word)
{
    if (word == "--export-pvh")
        return Command::ExportPvh;
    if (word == "--import-pvh")
        return Command::ImportPvh;
    if (word == "--export-archive")
        return Command::ExportArchive;
    if (word == "--restore-archive")
        return Command::RestoreArchive;
    return std::nullopt;
}

struct Request {
    Command command = Command::ExportPvh;
    QString file;
    QString title;
    QString userDir;
    // Kept apart from title so that an empty --title still counts as given.
    bool hasTitle = false;
};

int done(const QString& key, const QString& value)
{
    print(stdout, message(key, value) + "\n");
    return kExitOk;
}

// Exactly one command is allowed, and its value is the file. --export-pvh needs a non-empty title;
// for example, "--export-pvh x.pvh --title ''" fails. Every other command fails on --title even
// when it is empty. A missing file names the first argument.
Request parse(const QStringList& args)
{
    Request request;
    bool haveCommand = false;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        if (const std::optional<Command> command = commandOf(name)) {
            if (haveCommand)
                throw UsageError{"cli_err_one_archive_command", QString()};
            haveCommand = true;
            request.command = *command;
            request.file = options.value();
        } else if (name == "--title") {
            request.title = options.value();
            request.hasTitle = true;
        } else if (name == "--user-dir") {
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    if (request.file.isEmpty())
        throw UsageError{"cli_err_missing_value", args.value(0)};
    if (request.command == Command::ExportPvh && (!request.hasTitle || request.title.isEmpty()))
        throw UsageError{"cli_err_needs_title", QString()};
    if (request.command != Command::ExportPvh && request.hasTitle)
        throw UsageError{"cli_err_needs_title", QString()};
    return request;
}

int restoreArchive(const Request& request, const QString& userDir)
{
    // The file is checked before the lock is taken, so a bad path fails without touching the lock.
    if (!is_regular_file(request.file))
        return fail(kExitFailed, "err_fisier_neregulat", QDir::toNativeSeparators(request.file));
    // The lock of the running program: taken here, it also keeps the program from starting while
    // the user folder changes.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The runtime folder may not exist yet, and the lock file cannot be created without it.
    QDir().mkpath(runtime);
    QLockFile lock(QDir(runtime).filePath("pinvara.lock"));
    lock.setStaleLockTime(0);
    // A wait of 0 makes the call return at once when another process holds the lock.
    if (!lock.tryLock(0))
        return fail(kExitFailed, "cli_pinvara_ruleaza");
    QString error;
    settings().user_dir = userDir; // the folder the check opens
    if (!restore_archive_now(request.file, userDir, settings().archive_password, settings().db_key, &error))
        return fail(kExitFailed, "err_arhiva_import",
                    QDir::toNativeSeparators(request.file) + " (" + error + ")");
    return done("cli_arhiva_restaurata", QDir::toNativeSeparators(request.file));
}

// Restore is handled first and never opens the database; every other command needs main.pva to
// exist in the user folder.
int execute(const Request& request)
{
    const QString userDir = cli::user_folder(request.userDir);
    if (request.command == Command::RestoreArchive)
        return restoreArchive(request, userDir);

    const QString path = QDir(userDir).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        return fail(kExitFailed, "cli_err_no_database", QDir::toNativeSeparators(path));
    const QString shown = QDir::toNativeSeparators(request.file);
    try {
        std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        switch (request.command) {
        case Command::ExportPvh: {
            QString unencodable;
            // Each export result maps to its own message; for Unencodable, the text filled into
            // unencodable is reported.
            switch (export_holiday_package(*db, request.file, request.title, settings().code_page,
                                           &unencodable)) {
            case PackageExport::Written:
                return done("cli_pvh_exportat", shown);
            case PackageExport::NoHolidays:
                return fail(kExitFailed, "cli_fara_sarbatori");
            case PackageExport::Unencodable:
                return fail(kExitFailed, "err_pvh_caractere_sarb", unencodable);
            case PackageExport::WriteFailed:
                return fail(kExitFailed, "err_pvh_scriere", shown);
            }
            break;
        }
        case Command::ImportPvh: {
            if (!is_regular_file(request.file))
                return fail(kExitFailed, "err_fisier_neregulat", shown);
            const std::optional<HolidayPackage> package =
                load_holiday_package(request.file, settings().code_page);
            if (!package)
                return fail(kExitFailed, "err_pvh_invalid", shown);
            const QList<qint64> ids = add_holiday_package(*db, *package);
            return done("cli_pvh_importat", QString::number(ids.size()));
        }
        case Command::ExportArchive: {
            QString error;
            // The archive is written with the configured archive password and database key.
            if (!export_archive(*db, userDir, request.file, settings().archive_password, settings().db_key,
                                {}, &error))
                return fail(kExitFailed, "err_arhiva_export", shown + " (" + error + ")");
            return done("cli_arhiva_exportata", shown);
        }
        case Command::RestoreArchive:
            break;
        }
    } catch (const DatabaseError& error) {
        // A DatabaseError from opening the database or from any command is reported with the
        // database path and its reason.
        return fail(kExitFailed, "cli_err_database", cli::path_and_reason(path, error.what()));
    }
    // Reached only when execution leaves the switch without returning, which counts as failure.
    return kExitFailed;
}

} // namespace

// Returns false, leaving exitCode untouched, when none of the arguments are this tool's. Otherwise
// it returns true, with the code stored when the pointer is non-null.
bool run_archive_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours =
        cli::tool_arguments(arguments, [](const QString& option) { return commandOf(option).has_value(); });
    if (!ours)
        return false;
    const QStringList& args = *ours;
    // Packages and archives keep the program's log and settings as a session of its own would.
    cli::ToolRun run(cli::Traces::Kept);

    // The settings are read before parsing, because execution uses the code page, the keys and the
    // archive password from them.
    read_settings();
    int code = kExitOk;
    try {
        code = execute(parse(args));
    } catch (const UsageError& error) {
        code = cli::usage_failure(error);
    }
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
