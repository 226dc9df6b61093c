/*
 * Shared helpers of the terminal commands. message reads texts from a language table loaded once;
 * print and fail write them. tool_arguments decides whether a command line belongs to a tool, and
 * OptionReader walks its options. run_silent_command runs a command's work inside a ToolRun with
 * freshly read settings, then restores them and turns a thrown Failure or UsageError into a
 * message and an exit code.
 */
#include "core/command_line_tool.h"

#include "core/app_paths.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace pinvara::cli {

QString message(const QString& key, const QString& value)
{
    // Loaded on the first call only, so a later change of the language setting is not seen.
    static std::unique_ptr<LanguageTable> table;
    if (!table) {
        table = std::make_unique<LanguageTable>();
        const QString language = settings().language.isEmpty() ? QString("english") : settings().language;
        // If english.xml fails too, the table stays empty and every key takes the fallback below.
        if (!table->load(paths::programFile(language + ".xml")))
            table->load(paths::programFile("english.xml"));
    }
    QString text = table->text(key);
    if (text.isEmpty())
        text = key + (value.isEmpty() ? QString() : ": *");
    return with_value(text, value);
}

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int fail(int code, const QString& key, const QString& value)
{
    print(stderr, "pinvara: " + message(key, value) + "\n");
    return code;
}

namespace {
// Static, because QCoreApplication keeps referring to argc and argv for as long as it lives.
int g_argc = 1;
char g_name[] = "pinvara";
char* g_argv[] = {g_name, nullptr};
} // namespace

std::optional<QStringList> tool_arguments(const QStringList& arguments,
                                          const std::function<bool(const QString& option)>& isOurs)
{
    QStringList args = arguments;
    // A first argument without a leading '-' counts as the program name: {"pinvara", "--x"}
    // becomes {"--x"}, while {"--x"} is kept whole.
    if (!args.isEmpty() && !args.first().startsWith('-'))
        args.removeFirst();
    const bool ours = std::any_of(args.begin(), args.end(),
                                  [&isOurs](const QString& arg) { return isOurs(arg.section('=', 0, 0)); });
    if (!ours)
        return std::nullopt;
    return args;
}

QString user_folder(const QString& userDirOption)
{
    return userDirOption.isEmpty() ? user_folder_to_use(settings().user_dir) : userDirOption;
}

QString path_and_reason(const QString& path, const char* reason)
{
    return QDir::toNativeSeparators(path) + " (" + QString::fromUtf8(reason) + ")";
}

int run_silent_command(const std::function<int(QString* out)>& work)
{
    ToolRun run;
    int code = 0;
    QString out;
    {
        // read_settings overwrites the shared record; the copy is put back after work returns or
        // throws one of the two caught types.
        const Settings kept = settings();
        read_settings();
        try {
            code = work(&out);
        } catch (const Failure& failure) {
            code = fail(failure.code, failure.key, failure.value);
        } catch (const UsageError& error) {
            code = usage_failure(error);
        }
        settings() = kept;
    }
    // Written after the settings are restored, and also when work failed, after its message on
    // standard error.
    print(stdout, out);
    return code;
}

int usage_failure(const UsageError& error)
{
    fail(kExitUsage, error.key, error.value);
    print(stderr, message("cli_usage") + "\n");
    return kExitUsage;
}

bool OptionReader::next()
{
    // at_ starts at -1, so the first call lands on argument 0.
    if (++at_ >= arguments_.size())
        return false;
    name_ = arguments_[at_];
    inlineValue_.reset();
    const qsizetype equals = name_.indexOf('=');
    // Only "--" options are split, at the first '=': "--out=a=b" gives the name "--out" and the
    // value "a=b".
    if (name_.startsWith("--") && equals > 0) {
        inlineValue_ = name_.mid(equals + 1);
        name_.truncate(equals);
    }
    return true;
}

QString OptionReader::value()
{
    // exchange hands out the inline value and clears it, so a second value() call reads the next
    // argument.
    if (inlineValue_)
        return *std::exchange(inlineValue_, std::nullopt);
    return nextArgument();
}

QString OptionReader::nextArgument()
{
    if (at_ + 1 >= arguments_.size())
        throw UsageError{"cli_err_missing_value", name_};
    return arguments_[++at_];
}

// The global silent and read-only flags are saved so that the destructor restores them;
// Traces::Kept leaves them as they are.
ToolRun::ToolRun(Traces traces) : silent_(session_log::isSilent()), readOnly_(registry::isReadOnly())
{
    // Made only when none exists; app_ owns it, so it ends with the ToolRun.
    if (!QCoreApplication::instance())
        app_ = std::make_unique<QCoreApplication>(g_argc, g_argv);
    if (traces == Traces::None) {
        session_log::setSilent(true);
        registry::setReadOnly(true);
    }
}

ToolRun::~ToolRun()
{
    session_log::setSilent(silent_);
    registry::setReadOnly(readOnly_);
}

} // namespace pinvara::cli
