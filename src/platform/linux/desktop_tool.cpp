/*
 * Runs desktop settings tools synchronously, without a shell, and returns their output. It also
 * converts strings to and from the single- or double-quoted GVariant text form that gsettings
 * reads and prints.
 */
#include "platform/linux/desktop_tool.h"

#include <QProcess>

namespace pinvara::desktop_tool {

std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Separate channels keep the tool's error messages out of the returned output.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // A desktop's settings tool answers in milliseconds; a hung one must not hold the program.
    constexpr int kToolTimeoutMs = 5000;
    if (!process.waitForStarted(kToolTimeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        // A tool still running after the timeout is killed, waited on for up to a second, and the
        // call reports failure.
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString gvariant_string(const QString& text)
{
    QString literal = QStringLiteral("'");
    for (const QChar c : text) {
        // Backslash and single quote get a backslash before them, so it's becomes 'it\'s'.
        if (c == '\\' || c == '\'')
            literal += '\\';
        literal += c;
    }
    return literal + '\'';
}

std::optional<QString> parse_gvariant_string(const QString& printed)
{
    const QString text = printed.trimmed();
    if (text.size() < 2)
        return std::nullopt;
    const QChar quote = text.front();
    if ((quote != '\'' && quote != '"') || text.back() != quote)
        return std::nullopt;
    QString value;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        QChar c = text[i];
        // A backslash right before the closing quote is kept as is. After a backslash, n and t
        // become newline and tab, and any other character stands for itself, so \' gives a plain
        // quote.
        if (c == '\\' && i + 2 < text.size()) {
            c = text[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
        }
        value += c;
    }
    return value;
}

} // namespace pinvara::desktop_tool
