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

#include <memory>
#include <string>
#include <vector>

namespace pinvara {

namespace {

using agenda::Command;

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

// Mistakes in the options are a cli::UsageError, in their values and with the database a cli::Failure.
int answer(const QStringList& args, QString* out)
{
    const auto read = agenda::read_request(utf8Words(args));
    if (const agenda::Mistake* mistake = std::get_if<agenda::Mistake>(&read))
        throw cli::UsageError{QString::fromStdString(mistake->key), textOf(mistake->value)};
    const agenda::Request& request = std::get<agenda::Request>(read);
    if (request.command == Command::Help) {
        *out = cli::message("cli_usage") + "\n";
        return kExitOk;
    }
    const auto asked = agenda::read_question(request, to_civil(appClock().today()));
    if (const agenda::Mistake* mistake = std::get_if<agenda::Mistake>(&asked))
        throw cli::Failure{QString::fromStdString(mistake->key), textOf(mistake->value), cli::kExitUsage};

    // The folder the program itself would work in.
    const QString path = QDir(cli::user_folder(textOf(request.userDir))).filePath("main.pva");
    if (!QFileInfo(path).isFile())
        throw cli::Failure{"cli_err_no_database", QDir::toNativeSeparators(path), kExitDatabase};
    std::optional<std::string> text;
    std::string reason;
    try {
        // Opened with Qt, which derives the key when the settings keep none of it; read as the front
        // reads it.
        std::unique_ptr<Database> db = Database::open(path, settings().db_key);
        text = agenda::answer(*plain::Connection::borrowing(db->handle()), std::get<agenda::Question>(asked),
                              settings().nr_zile_avertizare_sarbatori, &reason);
    } catch (const DatabaseError& error) {
        reason = error.what();
    }
    if (!text)
        throw cli::Failure{"cli_err_database", cli::path_and_reason(path, reason.c_str()), kExitDatabase};
    *out = QString::fromStdString(*text);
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
    const int code = cli::run_silent_command([&ours](QString* out) { return answer(*ours, out); });
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
