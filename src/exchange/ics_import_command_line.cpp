/*
 * Handles the --import-ics command for scripts, with no window. run_ics_import_command first
 * checks whether the arguments name this command, then runs the parse and execute steps through
 * cli::run_silent_command. execute reads the file within the size bound, opens the user folder's
 * main.pva, plans the import, applies it and turns the plan and result into the printed report.
 * Each problem travels as a thrown UsageError or Failure that carries a message key and its value,
 * and database errors are rethrown as a Failure naming the database path.
 */
#include "ics_import_command_line.h"

#include "ics_import.h"

#include "core/command_line_tool.h"
#include "core/settings.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace pinvara {

namespace {

using cli::Failure;
using cli::message;
using cli::UsageError;

constexpr int kExitOk = 0;

struct Request {
    QString path;
    QString userDir;
};

bool isOurs(const QString& option)
{
    return option == QLatin1String("--import-ics");
}

Request parse(const QStringList& args)
{
    Request request;
    // Set at the first --import-ics, so a second one is a usage error; a repeated --user-dir is
    // not checked, and its last value wins.
    bool named = false;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        if (isOurs(name)) {
            if (named)
                throw UsageError{"cli_err_one_ics_command", QString()};
            named = true;
            request.path = options.value();
        } else if (name == QLatin1String("--user-dir")) {
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    return request;
}

QString render(const QString& key, const QString& value)
{
    return message(key, value);
}

// Always prints the added count, and the skipped count only when something was skipped. When rows
// were converted, one line follows for each row with notes: name, tab, ISO date or nothing, tab,
// then the notes joined by spaces, e.g. "Meeting\t2024-03-05\tnote1 note2".
QString report(const IcsImportPlan& plan, const IcsImportResult& result)
{
    QString out = message("ics_adaugate", QString::number(result.added)) + "\n";
    if (!plan.skipped.isEmpty())
        out += message("ics_sarite", QString::number(plan.skipped.size())) + "\n";
    if (plan.converted > 0) {
        out += message("ics_convertite", QString::number(plan.converted)) + "\n";
        for (const IcsImportRow& row : plan.rows) {
            if (row.notes.isEmpty())
                continue;
            QStringList notes;
            for (const IcsText& note : row.notes)
                notes.append(ics_text(note, render));
            const QDate date = row.date();
            out += row.name() + "\t" + (date.isValid() ? date.toString(Qt::ISODate) : QString()) + "\t" +
                   notes.join(QLatin1Char(' ')) + "\n";
        }
    }
    return out;
}

QString execute(const Request& request)
{
    QFile file(request.path);
    if (!QFileInfo(request.path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Failure{"cli_err_read_file", QDir::toNativeSeparators(request.path)};
    // Bounded before reading: a file larger than an import reads is refused whole.
    if (file.size() > kIcsMaxFileBytes)
        throw Failure{"ics_err_prea_mare", QString::number(kIcsMaxFileBytes / (1024 * 1024))};
    // Reads at most one byte past the bound, so a file that grew after the size check comes out
    // longer than the bound instead of being cut to it.
    const QByteArray bytes = file.read(kIcsMaxFileBytes + 1);

    const QString userDir = cli::user_folder(request.userDir);
    const QString path = QDir(userDir).filePath("main.pva");
    // The database must already exist; the command never creates one.
    if (!QFileInfo(path).isFile())
        throw Failure{"cli_err_no_database", QDir::toNativeSeparators(path)};
    try {
        std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        const IcsImportPlan plan =
            plan_ics_import(*db, bytes, message("ics_lista_importata"), message("ics_fara_titlu"));
        // A plan error stops before apply_ics_import, so the database is not written.
        if (!plan.error.isEmpty())
            throw Failure{plan.error.key, plan.error.value};
        const IcsImportResult result = apply_ics_import(*db, plan);
        if (!result.ok)
            throw Failure{result.error.key, result.error.value};
        return report(plan, result);
    } catch (const DatabaseError& error) {
        throw Failure{"cli_err_database", cli::path_and_reason(path, error.what())};
    }
}

} // namespace

bool run_ics_import_command(const QStringList& arguments, int* exitCode)
{
    // nullopt means the arguments are not this command's; returning false lets the caller try
    // other commands.
    const std::optional<QStringList> ours = cli::tool_arguments(arguments, isOurs);
    if (!ours)
        return false;

    // A script run is no session of the program: only the rows the import adds change.
    const int code = cli::run_silent_command([&](QString* out) {
        *out = execute(parse(*ours));
        return kExitOk;
    });
    // exitCode may be null, and the code is then dropped.
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
