/*
 * Runs the calendar export from a command line, without a window. run_ics_export_command picks out
 * the arguments when --export-ics is among them. parse turns them into a Request holding the path,
 * the parts and a year range that is always filled in. exportCalendar then opens the user's
 * database, loads the interface language and writes the file through save_ics_file. Usage mistakes
 * are thrown as UsageError and database or write failures as Failure, both from inside the lambda
 * given to cli::run_silent_command, whose code is handed back to the caller.
 */
#include "ics_export_command_line.h"

#include "ics_export.h"

#include "core/clock.h"
#include "core/command_line_tool.h"
#include "core/language.h"
#include "core/settings.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace pinvara {

namespace {

using cli::Failure;
using cli::message;
using cli::UsageError;

constexpr int kExitOk = 0;
// The years an export lists the dates of: eleven by default, a thousand at most, so that a typing
// slip cannot ask for millions of dates.
constexpr int kYearsBefore = 1;
constexpr int kYearsAfter = 10;
constexpr int kMostYears = 1000;

// What parse gathers from the options; fromYear and toYear are always set by parse, even when no
// year option was given.
struct Request {
    QString path;
    unsigned parts = kIcsAllParts;
    int fromYear = 0;
    int toYear = 0;
    QString userDir;
};

// Takes exactly four digits and refuses 0000, so only 1 to 9999 pass: "0500" gives 500, while
// "12345" and "20x5" are usage errors.
int yearOf(const QString& text)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(text).hasMatch() || text.toInt() < 1)
        throw UsageError{"cli_err_bad_year", text};
    return text.toInt();
}

// Options may come in any order. A second --export-ics is reported as an unknown option, while a
// repeated --what, --from or --to simply takes its last value.
Request parse(const QStringList& args, int thisYear)
{
    Request request;
    bool exporting = false;
    bool hasFrom = false, hasTo = false;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        if (name == "--export-ics") {
            if (exporting)
                throw UsageError{"cli_err_unknown_option", name};
            exporting = true;
            request.path = options.value();
        } else if (name == "--what") {
            const QString text = options.value();
            request.parts = ics_parts_from_text(text);
            if (request.parts == 0)
                throw UsageError{"cli_err_bad_ics_part", text};
        } else if (name == "--from") {
            request.fromYear = yearOf(options.value());
            hasFrom = true;
        } else if (name == "--to") {
            request.toYear = yearOf(options.value());
            hasTo = true;
        } else if (name == "--user-dir") {
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    // A missing end is placed span (eleven) years from the given one and clamped to 1..9999:
    // --from 2020 alone gives 2020..2031, and --to 2030 alone gives 2019..2030. With neither
    // option the range runs from last year to ten years on.
    const int span = kYearsBefore + kYearsAfter;
    if (!hasFrom)
        request.fromYear = hasTo ? std::max(1, request.toYear - span) : thisYear - kYearsBefore;
    if (!hasTo)
        request.toYear = hasFrom ? std::min(9999, request.fromYear + span) : thisYear + kYearsAfter;
    // A reversed range is refused, and so is one whose difference reaches kMostYears: 2000..2999
    // passes with a difference of 999, but 2000..3000 does not.
    if (request.fromYear > request.toYear || request.toYear - request.fromYear >= kMostYears)
        throw UsageError{"cli_err_bad_year_range",
                         QString::number(request.fromYear) + ".." + QString::number(request.toYear)};
    return request;
}

QString exportCalendar(const Request& request)
{
    // The folder is stored in the settings before the database path is built and before the
    // language and key are read from the settings below.
    const QString userDir = cli::user_folder(request.userDir);
    settings().user_dir = userDir;
    const QString path = QDir(userDir).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        throw Failure{"cli_err_no_database", QDir::toNativeSeparators(path)};
    // The birthdays' summaries come from the language of the interface.
    const QString language = settings().language.isEmpty() ? QString("english") : settings().language;
    // A language file that fails to load falls back to english.xml.
    if (!load_language(language + ".xml", nullptr))
        load_language("english.xml", nullptr);
    // The defaults supply the stamp; parts and years are then replaced by what parse settled.
    IcsExportChoice choice = default_ics_choice(appClock().now());
    choice.parts = request.parts;
    choice.fromYear = request.fromYear;
    choice.toYear = request.toYear;
    QString error;
    bool saved = false;
    // A DatabaseError from opening or writing becomes a database failure naming the path. A false
    // return from save_ics_file is reported after the try, as a write failure carrying its error
    // text.
    try {
        const std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        saved = save_ics_file(*db, choice, request.path, nullptr, &error);
    } catch (const DatabaseError& failure) {
        throw Failure{"cli_err_database", cli::path_and_reason(path, failure.what())};
    }
    if (!saved)
        throw Failure{"err_export_scriere", QDir::toNativeSeparators(request.path) + " (" + error + ")"};
    return message("msg_export_ics", QDir::toNativeSeparators(request.path)) + "\n";
}

} // namespace

// Returns false, leaving exitCode untouched, when cli::tool_arguments finds no --export-ics.
// Otherwise it runs the export and returns true.
bool run_ics_export_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours =
        cli::tool_arguments(arguments, [](const QString& option) { return option == "--export-ics"; });
    if (!ours)
        return false;

    // A script run is no session of the program: only the UIDs given to rows that had none change.
    const int code = cli::run_silent_command([&](QString* out) {
        *out = exportCalendar(parse(*ours, appClock().today().year()));
        return kExitOk;
    });
    // exitCode may be null when the caller only wants to know whether the command was handled.
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
