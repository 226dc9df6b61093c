#include "hand_over.h"

#include <QFileInfo>
#include <QList>

namespace pinvara {

namespace {
bool isPackagePath(const QString& text)
{
    return text.endsWith(".pvh", Qt::CaseInsensitive) || text.endsWith(".pvd", Qt::CaseInsensitive) ||
           text.endsWith(".ics", Qt::CaseInsensitive);
}

// Characters that would break or fake a log line or a message: control and format characters, the
// Unicode line and paragraph separators, and halves of a broken surrogate pair. Returns for each
// position of the text whether it is one of them.
QList<bool> unsafePositions(const QString& text)
{
    QList<bool> unsafe(text.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const QChar::Category category = QChar::category(QChar::surrogateToUcs4(c, text[i + 1]));
            unsafe[i] = unsafe[i + 1] = category == QChar::Other_Format;
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            unsafe[i] = true;
            break;
        default:
            break;
        }
    }
    return unsafe;
}

bool hasUnsafeCharacters(const QString& text)
{
    return unsafePositions(text).contains(true);
}
} // namespace

QString pending_command(const QStringList& arguments)
{
    if (!arguments.isEmpty() && arguments.last().compare("note", Qt::CaseInsensitive) == 0)
        return "note";
    for (const QString& argument : arguments) {
        // Quotes have already been taken off by the shell; a path is sent absolute because the
        // running instance has a working folder of its own.
        QString path = argument;
        if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
            path = path.mid(1, path.size() - 2);
        const QFileInfo file(path);
        if (isPackagePath(path) && !hasUnsafeCharacters(file.absoluteFilePath()) && file.isFile())
            return file.absoluteFilePath();
    }
    return "show";
}

bool is_acceptable_hand_over(const QString& message)
{
    if (message == "note" || message == "show")
        return true;
    const QFileInfo file(message);
    return isPackagePath(message) && !hasUnsafeCharacters(message) && file.isAbsolute() && file.isFile();
}

QString loggable_text(const QString& text)
{
    constexpr int kMaxLogged = 200;
    QString safe = text.left(kMaxLogged);
    const QList<bool> unsafe = unsafePositions(safe);
    for (qsizetype i = 0; i < safe.size(); ++i) {
        if (unsafe[i])
            safe[i] = '?';
    }
    return text.size() > kMaxLogged ? safe + "..." : safe;
}

bool has_argument(const QStringList& arguments, const QString& word)
{
    for (const QString& argument : arguments) {
        if (argument.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace pinvara
