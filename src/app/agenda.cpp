#include "agenda.h"

#include "agenda/agenda_answer.h"
#include "agenda/agenda_request.h"
#include "core/clock.h"
#include "core/command_line_tool.h"
#include "core/settings.h"
#include "engine/civil_date_qt.h"
#include "store/database.h"
#include "store/plain_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace pinvara {

namespace {

using agenda::Command;
using cli::fail;
using cli::kExitUsage;
using cli::message;
using cli::UsageError;

constexpr int kExitOk = 0;
constexpr int kExitDatabase = 1;

std::vector<std::string> utf8Words(const QStringList& words)
{
    std::vector<std::string> utf8;
    for (const QString& word : words)
        utf8.push_back(word.toStdString());
    return utf8;
}

// A word of the command line back, exactly as given: a leading U+FEFF is a character of the word,
// not a byte order mark to drop.
QString textOf(const std::string& utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

// Throws UsageError for what it does not know.
agenda::Request parse(const QStringList& args)
{
    const auto read = agenda::read_request(utf8Words(args));
    if (const agenda::Mistake* mistake = std::get_if<agenda::Mistake>(&read))
        throw UsageError{QString::fromStdString(mistake->key), textOf(mistake->value)};
    return std::get<agenda::Request>(read);
}

int execute(const agenda::Request& request, std::string* out)
{
    const auto asked = agenda::read_question(request, to_civil(appClock().today()));
    if (const agenda::Mistake* mistake = std::get_if<agenda::Mistake>(&asked))
        return fail(kExitUsage, QString::fromStdString(mistake->key), textOf(mistake->value));

    // The folder the program itself would work in.
    const QString userDir = cli::user_folder(textOf(request.userDir));
    const QString path = QDir(userDir).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        return fail(kExitDatabase, "cli_err_no_database", QDir::toNativeSeparators(path));

    try {
        // Opened with Qt, which derives the key when the settings keep none of it; read as the front
        // reads it.
        std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        std::string reason;
        std::optional<std::string> text =
            agenda::answer(*plain::Connection::borrowing(db->handle()), std::get<agenda::Question>(asked),
                           settings().nr_zile_avertizare_sarbatori, &reason);
        if (!text)
            return fail(kExitDatabase, "cli_err_database", cli::path_and_reason(path, reason.c_str()));
        *out = std::move(*text);
    } catch (const DatabaseError& error) {
        return fail(kExitDatabase, "cli_err_database", cli::path_and_reason(path, error.what()));
    }
    return kExitOk;
}

} // namespace

bool run_agenda_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours = cli::tool_arguments(arguments, [](const QString& option) {
        return agenda::command_named(option.toStdString()) != Command::None;
    });
    if (!ours)
        return false;

    // A script asking for its agenda is no session of the program and changes nothing of the user's.
    cli::ToolRun run;
    int code = kExitOk;
    std::string out;
    {
        read_settings();
        try {
            const agenda::Request request = parse(*ours);
            if (request.command == Command::Help)
                out = (message("cli_usage") + "\n").toStdString();
            else
                code = execute(request, &out);
        } catch (const UsageError& error) {
            code = cli::usage_failure(error);
        }
    }
    // Printed once the run is over: a reader that stops early (| head) may end the process here.
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
