/*
 * Registers two extensions under the per-user classes key, so opening such a file runs the program
 * with the file's path as its argument. Only values that differ are written, and the result tells
 * whether anything changed.
 */
#include "platform/file_types.h"

#include <QDir>
#include <QSettings>

namespace pinvara {

// Per-user associations under HKEY_CURRENT_USER\Software\Classes, which need no administrator.
bool register_file_types(const QString& program, const QString& iconFolder, const QString&,
                         const QStringList&)
{
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    // For program C:/P/pinvara.exe this gives "C:\P\pinvara.exe" "%1", and the shell puts the
    // opened file in place of %1.
    const QString command = '"' + QDir::toNativeSeparators(program) + "\" \"%1\"";
    bool changed = false;
    // Values are compared before writing, so a second run with the same paths writes nothing and
    // returns false.
    const auto set = [&](const QString& key, const QString& value) {
        if (classes.value(key).toString() != value) {
            classes.setValue(key, value);
            changed = true;
        }
    };
    // A key ending in "/." addresses that registry key's default value.
    for (const auto& [ext, type, name, verb, icon] :
         {std::tuple{".pvh", "pvhfile", "Pinvara holidays list", "Import holidays to Pinvara", "pvh.ico"},
          std::tuple{".pvd", "pvdfile", "Pinvara database", "Import database to Pinvara", "pvd.ico"}}) {
        const QString t = QString::fromLatin1(type);
        set(QString::fromLatin1(ext) + "/.", t);
        set(t + "/.", QString::fromLatin1(name));
        set(t + "/DefaultIcon/.", QDir::toNativeSeparators(QDir(iconFolder).filePath(icon)) + ",0");
        set(t + "/shell/open/.", QString::fromLatin1(verb));
        set(t + "/shell/open/command/.", command);
    }
    return changed;
}

} // namespace pinvara
