#include "agenda.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/command_line_tool.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "engine/civil_date_qt.h"
#include "engine/dates.h"
#include "engine/holidays.h"
#include "engine/upcoming.h"
#include "engine/upcoming_plan.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace pinvara {

namespace {

using cli::fail;
using cli::kExitUsage;
using cli::message;
using cli::print;
using cli::UsageError;

enum class Command { None, Agenda, Month, Holidays, Help };

constexpr int kExitOk = 0;
constexpr int kExitDatabase = 1;

struct Request {
    Command command = Command::None;
    QString value; // YYYY-MM of --month, YYYY of --holidays
    QString date;  // --date of --agenda
    QString userDir;
    bool hasDate = false;
};

std::optional<Command> command_of(const QString& word)
{
    if (word == "--agenda")
        return Command::Agenda;
    if (word == "--month")
        return Command::Month;
    if (word == "--holidays")
        return Command::Holidays;
    if (word == "--help" || word == "-h")
        return Command::Help;
    return std::nullopt;
}

// Throws UsageError for what it does not know.
Request parse(const QStringList& args)
{
    Request request;
    bool help = false;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        const std::optional<Command> command = command_of(name);
        if (command == Command::Help) {
            help = true;
        } else if (command) {
            if (request.command != Command::None && request.command != *command)
                throw UsageError{"cli_err_one_command", QString()};
            request.command = *command;
            if (*command != Command::Agenda)
                request.value = options.value();
        } else if (name == "--date") {
            request.date = options.value();
            request.hasDate = true;
        } else if (name == "--user-dir") {
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    if (help)
        request.command = Command::Help;
    else if (request.hasDate && request.command != Command::Agenda)
        throw UsageError{"cli_err_date_needs_agenda", QString()};
    return request;
}

QDate parse_day(const QString& text)
{
    static const QRegularExpression shape("^\\d{4}-\\d{2}-\\d{2}$");
    return shape.match(text).hasMatch() ? QDate::fromString(text, "yyyy-MM-dd") : QDate();
}

QDate parse_month(const QString& text)
{
    static const QRegularExpression shape("^\\d{4}-\\d{2}$");
    return shape.match(text).hasMatch() ? QDate::fromString(text + "-01", "yyyy-MM-dd") : QDate();
}

int parse_year(const QString& text)
{
    static const QRegularExpression shape("^\\d{4}$");
    return shape.match(text).hasMatch() ? text.toInt() : 0;
}

const char* kind_word(int tip)
{
    switch (tip) {
    case kCurentContact:
        return "birthday";
    case kCurentHoliday:
        return "holiday";
    case kCurentEvent:
        return "event";
    case kCurentTask:
        return "task";
    default:
        return "other";
    }
}

// One line per row; tabs and line breaks inside a name would break the columns.
QString field(QString text)
{
    for (QChar& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

QString line(const QDate& date, int tip, qint64 id, const QString& name, const QString& extra)
{
    return iso_date_text(date) + '\t' + kind_word(tip) + '\t' + QString::number(id) + '\t' + field(name) +
           '\t' + field(extra) + '\n';
}

QString curent_lines(Database& db)
{
    QString out;
    for (const CurentRow& row : read_curent(db))
        out += line(row.data, row.tip, row.id, row.nume, row.extra);
    return out;
}

QString holiday_lines(Database& db, int year)
{
    struct Dated {
        QDate date;
        Holiday holiday;
    };
    const HolidayRules rules(db);
    QList<Dated> dated;
    for (qsizetype i = 0; i < rules.rows().size(); ++i) {
        const CivilDate date =
            holiday_date_of_year(rules.calendar(), rules.calendar().rules()[std::size_t(i)], year);
        if (date.valid())
            dated.append({to_qdate(date), rules.rows()[i]});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.holiday.denumire != b.holiday.denumire)
            return a.holiday.denumire < b.holiday.denumire;
        return a.holiday.id < b.holiday.id;
    });
    QString out;
    for (const Dated& d : dated)
        out += line(d.date, kCurentHoliday, d.holiday.id, d.holiday.denumire, QString());
    return out;
}

// Runs the request against the database; the builders work inside a transaction that is always
// rolled back, so the user's data (curent included) is left exactly as it was.
QString run_request(Database& db, const Request& request, const QDate& today, const QDate& month, int year)
{
    Transaction untouched(db);
    switch (request.command) {
    case Command::Agenda:
        lista_curenta(db, today);
        return curent_lines(db);
    case Command::Month:
        lista_luna(db, month.month(), month.year(), today);
        return curent_lines(db);
    case Command::Holidays:
        return holiday_lines(db, year);
    default:
        return {};
    }
}

int execute(const Request& request, QString* out)
{
    QDate today = appClock().today();
    QDate month;
    int year = 0;
    if (request.hasDate) {
        today = parse_day(request.date);
        if (!today.isValid())
            return fail(kExitUsage, "cli_err_bad_date", request.date);
    }
    if (request.command == Command::Month) {
        month = parse_month(request.value);
        if (!month.isValid())
            return fail(kExitUsage, "cli_err_bad_month", request.value);
    }
    if (request.command == Command::Holidays) {
        year = parse_year(request.value);
        if (year < 1)
            return fail(kExitUsage, "cli_err_bad_year", request.value);
    }

    // The folder the program itself would work in.
    const QString userDir = cli::user_folder(request.userDir);
    const QString path = QDir(userDir).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        return fail(kExitDatabase, "cli_err_no_database", QDir::toNativeSeparators(path));

    try {
        std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        *out = run_request(*db, request, today, month, year);
    } catch (const DatabaseError& error) {
        return fail(kExitDatabase, "cli_err_database", cli::path_and_reason(path, error.what()));
    }
    return kExitOk;
}

} // namespace

bool run_agenda_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours =
        cli::tool_arguments(arguments, [](const QString& option) { return command_of(option).has_value(); });
    if (!ours)
        return false;
    const QStringList& args = *ours;

    // A script asking for its agenda is no session of the program and changes nothing of the user's.
    cli::ToolRun run;
    int code = kExitOk;
    QString out;
    {
        read_settings();
        try {
            const Request request = parse(args);
            if (request.command == Command::Help)
                out = message("cli_usage") + "\n";
            else
                code = execute(request, &out);
        } catch (const UsageError& error) {
            code = cli::usage_failure(error);
        }
    }
    // Printed once the run is over: a reader that stops early (| head) may end the process here.
    print(stdout, out);
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
