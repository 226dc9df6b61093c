/*
 * Registers the two file types for the current user under the XDG data folder. It installs a
 * shared-mime-info package, one icon per type, and a hidden desktop entry that opens both types
 * with the program. register_file_types first checks whether a system data folder holds the
 * installed entry with a bin/pinvara that resolves to this program. If so, it deletes the user's
 * copies; otherwise it writes each file only when its bytes differ. Cache tools run in the
 * background only for the parts that changed.
 */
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
    // The holiday type is also recognised by its leading bytes, and the database type as a kind of
    // zip. The type names and icon names here must match kHolidaysType, kDatabaseType and
    // kTypeIcons.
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
    // A program at /x/5% becomes "/x/5%%". The %f added after it stays a real field code, which
    // the desktop fills with the opened file's path.
    escaped.replace('%', QStringLiteral("%%"));
    return '"' + escaped + '"';
}

QByteArray desktopEntry(const QString& program, const QString& iconFolder)
{
    // The icon is an absolute path to pinvara.svg in iconFolder. NoDisplay keeps the entry out of
    // menus while it is still offered for the two listed types.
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
    // A missing or unreadable file yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file when its content differs; true when it was written.
bool writeWhenChanged(const QString& path, const QByteArray& content)
{
    // Comparing bytes first means a start where nothing changed writes no file and triggers no
    // cache rebuild.
    if (QFileInfo(path).isFile() && fileContent(path) == content)
        return false;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // If the write is short or commit fails, the QSaveFile is discarded and the old file stays in
    // place.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void refreshCache(const QString& tool, const QString& folder)
{
    // A missing tool is not an error. startDetached does not wait, so the cache may be rebuilt
    // after register_file_types has returned.
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty())
        QProcess::startDetached(found, {folder});
}

// Each pair gives the icon file shipped in iconFolder and the name it gets in the user's hicolor
// mimetypes folder, matching the package's icon names.
const std::pair<const char*, const char*> kTypeIcons[] = {
    {"pvh.svg", "application-x-pinvara-holidays.svg"},
    {"pvd.svg", "application-x-pinvara-database.svg"},
};

QString userIconPath(const QDir& data, const char* name)
{
    return data.filePath(QStringLiteral("icons/hicolor/scalable/mimetypes/") + QLatin1String(name));
}

// The system's data folders: the desktop's list without the user's own folder.
QStringList systemDataFolders(const QString& home)
{
    // removeAll drops only exact string matches, so the user's folder is excluded only when
    // spelled the way the desktop lists it.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    folders.removeAll(home);
    return folders;
}

// True when an installation beside `program` registers the file types itself.
bool installedWithItsOwnEntry(const QString& program, const QStringList& systemDirs)
{
    // canonicalFilePath resolves links and is empty for a missing file, so a program path that
    // does not exist never counts as installed.
    const QString programPath = QFileInfo(program).canonicalFilePath();
    if (programPath.isEmpty())
        return false;
    for (const QString& folder : systemDirs) {
        const QDir dir(folder);
        // For /usr/share, this checks that /usr/share/applications/org.pinvara.Pinvara.desktop
        // exists and that /usr/share/../bin/pinvara resolves to the same file as program.
        if (QFileInfo(dir.filePath(QStringLiteral("applications/org.pinvara.Pinvara.desktop"))).isFile() &&
            QFileInfo(dir.filePath(QStringLiteral("../bin/pinvara"))).canonicalFilePath() == programPath)
            return true;
    }
    return false;
}

bool removeIfThere(const QString& path)
{
    // Returns true only when a file was there and got removed, so a second cleanup reports no
    // change.
    return QFileInfo::exists(path) && QFile::remove(path);
}

} // namespace

bool register_file_types(const QString& program, const QString& iconFolder, const QString& dataHome,
                         const QStringList& systemDataDirs)
{
    // Empty arguments fall back to the desktop's own locations; callers can pass other folders
    // instead.
    const QString home =
        dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : dataHome;
    const QDir data(home);
    const QString mimePath = data.filePath("mime/packages/pinvara.xml");
    const QString entryPath = data.filePath("applications/pinvara.desktop");
    bool mimeChanged = false;
    bool iconsChanged = false;
    bool entryChanged = false;
    if (installedWithItsOwnEntry(program,
                                 systemDataDirs.isEmpty() ? systemDataFolders(home) : systemDataDirs)) {
        mimeChanged = removeIfThere(mimePath);
        for (const auto& [icon, name] : kTypeIcons)
            iconsChanged |= removeIfThere(userIconPath(data, name));
        entryChanged = removeIfThere(entryPath);
    } else {
        mimeChanged = writeWhenChanged(mimePath, mimePackage());
        for (const auto& [icon, name] : kTypeIcons) {
            // An icon missing from iconFolder is skipped rather than written as an empty file.
            const QByteArray content = fileContent(QDir(iconFolder).filePath(icon));
            if (!content.isEmpty())
                iconsChanged |= writeWhenChanged(userIconPath(data, name), content);
        }
        entryChanged = writeWhenChanged(entryPath, desktopEntry(program, iconFolder));
    }
    // The desktop reads its caches, not our files: they are rebuilt only after a change.
    if (mimeChanged)
        refreshCache(QStringLiteral("update-mime-database"), data.filePath("mime"));
    // Icon changes alone start no cache tool.
    if (entryChanged)
        refreshCache(QStringLiteral("update-desktop-database"), data.filePath("applications"));
    // True when any of the package, an icon or the entry was written or removed.
    return mimeChanged || iconsChanged || entryChanged;
}

} // namespace pinvara
