/*
 * Writes and reads the user's XDG autostart entry, a desktop file under the config folder's
 * autostart directory. set_autostart rewrites the whole file on each call, setting both the GNOME
 * enabled key and Hidden from the flag. autostart_enabled reads back only Hidden, so a missing or
 * unreadable entry counts as off.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace pinvara {

namespace {

// One argument of an Exec line: quoted, with the characters that quoting reserves escaped, then
// escaped again as a desktop-entry string value, and "%" doubled so it is no field code.
QString execArgument(const QString& argument)
{
    // Shell-style escaping comes first, then the quotes, then the desktop-entry pass. For /opt/a$b
    // this gives "/opt/a\$b" and then "/opt/a\\$b" once every backslash is doubled.
    QString quoted;
    for (const QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted = '"' + quoted + '"';
    quoted.replace("\\", "\\\\");
    quoted.replace("%", "%%");
    return quoted;
}

} // namespace

QString autostart_entry_path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("autostart/pinvara.desktop");
}

bool set_autostart(bool enabled, const QString& program, QString* error)
{
    const QString path = autostart_entry_path();
    // The autostart folder may not exist yet. QSaveFile writes to a temporary file and only
    // commit() replaces the entry, so a failed write leaves the old entry untouched.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString text = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Pinvara\n"
                         "Exec=" +
                         execArgument(program) +
                         " startup\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=" +
                         QString(enabled ? "true" : "false") +
                         "\n"
                         "Hidden=" +
                         QString(enabled ? "false" : "true") + "\n";
    file.write(text.toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool autostart_enabled()
{
    QFile file(autostart_entry_path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool hidden = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // The last Hidden line decides. A readable file without any Hidden line counts as enabled.
        if (line.startsWith("Hidden="))
            hidden = line.mid(7).trimmed() == "true";
    }
    return !hidden;
}

} // namespace pinvara
