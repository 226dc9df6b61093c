#include "hand_over.h"

#include <QFileInfo>

namespace pinvara {

namespace {
bool isPackagePath(const QString& text)
{
    return text.endsWith(".pvh", Qt::CaseInsensitive) || text.endsWith(".pvd", Qt::CaseInsensitive);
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
        if (isPackagePath(path) && file.isFile())
            return file.absoluteFilePath();
    }
    return "show";
}

bool is_acceptable_hand_over(const QString& message)
{
    if (message == "note" || message == "show")
        return true;
    const QFileInfo file(message);
    return isPackagePath(message) && file.isAbsolute() && file.isFile();
}

QString loggable_text(const QString& text)
{
    constexpr int kMaxLogged = 200;
    QString safe = text.left(kMaxLogged);
    for (QChar& c : safe) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = '?';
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
