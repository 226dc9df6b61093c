#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace pinvara::cli {

// The terminal commands print what they have to say in the user's language: texts from the
// language file named by the settings (English when it is missing), read into a table of their
// own, since the program's loader records the language in the settings, which a script's run
// leaves alone. A "*" in the text takes `value`; without any language file the key itself names
// the problem.
QString message(const QString& key, const QString& value = QString());

// Writes the text as UTF-8 and flushes at once: a reader that stops early (| head) may end the
// process.
void print(FILE* stream, const QString& text);

// "pinvara: " and the message on standard error; returns `code`, the process's exit code.
int fail(int code, const QString& key, const QString& value = QString());

// The arguments after the program name (a full command line is accepted too) when one of them
// names a command that `isOurs` knows ("--name" or "--name=value"); nothing otherwise, so that
// the next command line tool may look.
std::optional<QStringList> tool_arguments(const QStringList& arguments,
                                          const std::function<bool(const QString& option)>& isOurs);

// A mistake in the command line: the language key of its message and the value for its "*".
struct UsageError {
    QString key;
    QString value;
};

// Work a command cannot do: the message's language key, the value for its "*" and the exit code.
struct Failure {
    QString key;
    QString value;
    int code = 1;
};

// Runs the work of a command whose run is no session of the program (a ToolRun without traces):
// the settings are read for it and the caller's record comes back afterwards (the run points it
// at --user-dir). What `work` writes to `out` goes to standard output; a Failure or UsageError it
// throws is said on standard error. Returns the exit code: `work`'s, the Failure's or kExitUsage.
int run_silent_command(const std::function<int(QString* out)>& work);

// The user folder a tool works in: the one given with --user-dir, else the program's own.
QString user_folder(const QString& userDirOption);

// "path (reason)" with the path as the system writes it, for a message about a file.
QString path_and_reason(const QString& path, const char* reason);

// The exit code of a usage mistake, shared by every command line tool.
inline constexpr int kExitUsage = 2;
// Says what is wrong and how the tools are used, on standard error; returns kExitUsage.
int usage_failure(const UsageError& error);

// Reads the options of a command line one at a time, in both forms, "--name value" and
// "--name=value".
class OptionReader {
public:
    explicit OptionReader(QStringList arguments) : arguments_(std::move(arguments)) {}
    // Moves to the next option; false after the last one.
    bool next();
    // The option without its "=value".
    const QString& name() const { return name_; }
    // The option's value: what follows its "=", else the next argument. Throws UsageError
    // ("cli_err_missing_value") when there is none.
    QString value();
    // One more argument after the value, for an option that takes two. Throws as value() does.
    QString nextArgument();

private:
    QStringList arguments_;
    qsizetype at_ = -1;
    QString name_;
    std::optional<QString> inlineValue_;
};

// While a ToolRun lives there is a QCoreApplication (made when the caller has none). With
// Traces::None the run is no session of the program: no log line is written and no setting (the
// store's derived-key cache included) is saved.
enum class Traces { None, Kept };
class ToolRun {
public:
    explicit ToolRun(Traces traces = Traces::None);
    ~ToolRun();
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

private:
    std::unique_ptr<QCoreApplication> app_;
    bool silent_;
    bool readOnly_;
};

} // namespace pinvara::cli
