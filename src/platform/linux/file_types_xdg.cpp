#include "platform/file_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace pinvara {

namespace {

const QString kHolidaysType = QStringLiteral("application/x-pinvara-holidays");
const QString kDatabaseType = QStringLiteral("application/x-pinvara-database");

// A shared-mime-info package: names, globs, the package's magic, icons.
QByteArray mimePackage()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-pinvara-holidays\">\n"
        "    <comment>Pinvara holidays list</comment>\n"
        "    <magic priority=\"50\"><match type=\"string\" value=\"PVH1!\" offset=\"0\"/></magic>\n"
        "    <glob pattern=\"*.pvh\"/>\n"
        "    <icon name=\"application-x-pinvara-holidays\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"application/x-pinvara-database\">\n"
        "    <comment>Pinvara database</comment>\n"
        "    <sub-class-of type=\"application/zip\"/>\n"
        "    <glob pattern=\"*.pvd\"/>\n"
        "    <icon name=\"application-x-pinvara-database\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

// Exec quoting of the desktop entry format: a quoted argument escapes ", `, $ and \, and a
// literal % is doubled.
QString quotedExec(const QString& program)
{
    QString escaped;
    for (const QChar c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    escaped.replace('%', QStringLiteral("%%"));
    return '"' + escaped + '"';
}

QByteArray desktopEntry(const QString& program, const QString& iconFolder)
{
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Pinvara\n"
                       "Comment=Import holidays and databases to Pinvara\n"
                       "Exec=%1 %f\n"
                       "Icon=%2\n"
                       "MimeType=%3;%4;\n"
                       "NoDisplay=true\n"
                       "Terminal=false\n")
            .arg(quotedExec(program), QDir(iconFolder).filePath("pinvara.svg"), kHolidaysType, kDatabaseType);
    return text.toUtf8();
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file when its content differs; true when it was written.
bool writeWhenChanged(const QString& path, const QByteArray& content)
{
    if (QFileInfo(path).isFile() && fileContent(path) == content)
        return false;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void refreshCache(const QString& tool, const QString& folder)
{
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty())
        QProcess::startDetached(found, {folder});
}

} // namespace

bool register_file_types(const QString& program, const QString& iconFolder, const QString& dataHome)
{
    const QString home =
        dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : dataHome;
    const QDir data(home);
    const bool mimeChanged = writeWhenChanged(data.filePath("mime/packages/pinvara.xml"), mimePackage());
    bool iconsChanged = false;
    for (const auto& [icon, name] : {std::pair{"pvh.svg", "application-x-pinvara-holidays.svg"},
                                     std::pair{"pvd.svg", "application-x-pinvara-database.svg"}}) {
        const QByteArray content = fileContent(QDir(iconFolder).filePath(icon));
        if (!content.isEmpty())
            iconsChanged |= writeWhenChanged(
                data.filePath(QStringLiteral("icons/hicolor/scalable/mimetypes/") + name), content);
    }
    const bool entryChanged =
        writeWhenChanged(data.filePath("applications/pinvara.desktop"), desktopEntry(program, iconFolder));
    // The desktop reads its caches, not our files: they are rebuilt only after a change.
    if (mimeChanged)
        refreshCache(QStringLiteral("update-mime-database"), data.filePath("mime"));
    if (entryChanged)
        refreshCache(QStringLiteral("update-desktop-database"), data.filePath("applications"));
    return mimeChanged || iconsChanged || entryChanged;
}

} // namespace pinvara
