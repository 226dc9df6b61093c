/*
 * Resolves the program, log and documents folders. For each, a non-empty override from its setter
 * wins; otherwise the answer comes from the environment, the executable's folder or the platform's
 * standard locations. programFile joins a name onto the program folder.
 */
#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinvara::paths {

namespace {
QString programOverride;
QString logOverride;
QString documentsOverride;

QString executableDir()
{
    // Without a QCoreApplication the executable's folder cannot be asked, so the working folder is
    // used.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}
} // namespace

QString programDir()
{
    if (!programOverride.isEmpty())
        return programOverride;
    // Taken as given: it is neither cleaned nor checked for english.xml.
    const QByteArray fromEnv = qgetenv("PINVARA_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    const QString exe = executableDir();
    // The first candidate that holds english.xml, directly or under lang, wins; an executable in
    // "/opt/p/bin" with only "/opt/p/share/pinvara/lang/english.xml" gives "/opt/p/share/pinvara".
    for (const QString& candidate : {exe + "/assets", exe + "/../share/pinvara", exe}) {
        if (QFileInfo::exists(candidate + "/english.xml") ||
            QFileInfo::exists(candidate + "/lang/english.xml"))
            return QDir::cleanPath(candidate);
    }
    // When no candidate holds the file, the assets folder is returned anyway.
    return QDir::cleanPath(exe + "/assets");
}

void setProgramDir(const QString& dir)
{
    programOverride = dir;
}

QString logDir()
{
    if (!logOverride.isEmpty())
        return logOverride;
    const QString exe = executableDir();
    QFileInfo info(exe);
    if (info.isDir() && info.isWritable())
        return exe;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Created so that the returned folder exists; a failure to create it is not reported.
    QDir().mkpath(data);
    return data;
}

void setLogDir(const QString& dir)
{
    logOverride = dir;
}

QString documentsDir()
{
    if (!documentsOverride.isEmpty())
        return documentsOverride;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setDocumentsDir(const QString& dir)
{
    documentsOverride = dir;
}

QString programFile(const QString& name)
{
    return QDir(programDir()).filePath(name);
}

} // namespace pinvara::paths
