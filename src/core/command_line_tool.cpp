#include "core/command_line_tool.h"

#include "core/app_paths.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"

#include <algorithm>

namespace pinvara::cli {

QString message(const QString& key, const QString& value)
{
    static std::unique_ptr<LanguageTable> table;
    if (!table) {
        table = std::make_unique<LanguageTable>();
        const QString language = settings().language.isEmpty() ? QString("english") : settings().language;
        if (!table->load(paths::programFile(language + ".xml")))
            table->load(paths::programFile("english.xml"));
    }
    QString text = table->text(key);
    if (text.isEmpty())
        text = key + (value.isEmpty() ? QString() : ": *");
    const qsizetype star = text.indexOf('*');
    if (star >= 0)
        text.replace(star, 1, value);
    return text;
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
int g_argc = 1;
char g_name[] = "pinvara";
char* g_argv[] = {g_name, nullptr};
} // namespace

std::optional<QStringList> tool_arguments(const QStringList& arguments,
                                          const std::function<bool(const QString& option)>& isOurs)
{
    QStringList args = arguments;
    if (!args.isEmpty() && !args.first().startsWith('-'))
        args.removeFirst();
    const bool ours = std::any_of(args.begin(), args.end(),
                                  [&isOurs](const QString& arg) { return isOurs(arg.section('=', 0, 0)); });
    if (!ours)
        return std::nullopt;
    return args;
}

ToolRun::ToolRun(Traces traces) : silent_(session_log::isSilent()), readOnly_(registry::isReadOnly())
{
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
