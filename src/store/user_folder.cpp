#include "user_folder.h"

#include "connection.h"
#include "database.h"

#include "core/app_paths.h"
#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pinvara {

namespace {

// The folder icon the file manager shows for the user folder.
bool writeFolderIcon(const QString& userDir)
{
    QSaveFile file(QDir(userDir).filePath(".directory"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString icon = paths::programFile("ico/pinvara.svg");
    file.write("[Desktop Entry]\nIcon=" + icon.toUtf8() + "\n");
    return file.commit();
}

bool copyTemplate(const QString& target, const QString& key, QString* error)
{
    const QString source = paths::programFile("main.dat");
    const QString partial = target + ".new";
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) {
        *error = "cannot copy " + source;
        return false;
    }
    restrict_to_owner(partial);
    if (key != kTemplateKey) {
        try {
            Database::open(partial, kTemplateKey)->rekey(key);
        } catch (const DatabaseError& e) {
            QFile::remove(partial);
            *error = QString::fromUtf8(e.what());
            return false;
        }
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        *error = "cannot create " + target;
        return false;
    }
    return true;
}

// The files the database engine keeps beside a database: a journal left by a crash, or the write-ahead
// log and its index. They belong to that database alone and move with it: left behind, they would be
// played back into the file that takes its name.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// Renames a database with its sidecar files; on a failure, what was moved goes back.
bool moveDatabaseFiles(const QString& from, const QString& to)
{
    for (const char* suffix : kSidecars)
        QFile::remove(to + suffix);
    if (!QFile::rename(from, to))
        return false;
    QStringList moved;
    for (const char* suffix : kSidecars) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        if (!QFile::rename(from + suffix, to + suffix)) {
            for (const QString& done : moved)
                QFile::rename(to + done, from + done);
            QFile::rename(to, from);
            return false;
        }
        moved << suffix;
    }
    return true;
}

void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : kSidecars)
        QFile::remove(path + suffix);
}

} // namespace

void restrict_to_owner(const QString& path)
{
    QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFileInfo(path).isDir())
        owner |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, owner);
}

bool create_user_folder(const QString& userDir, const QString& key, QString* error)
{
    QString reason;
    if (!QDir().mkpath(userDir)) {
        if (error)
            *error = "cannot create " + userDir;
        return false;
    }
    restrict_to_owner(userDir);
    QDir folder(userDir);
    const QString database = folder.filePath("main.pva");
    if (!QFileInfo::exists(database) && !copyTemplate(database, key, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    writeFolderIcon(userDir);
    for (const char* sub : {"sm", "temp"}) {
        folder.mkpath(sub);
        restrict_to_owner(folder.filePath(sub));
    }
    return true;
}

bool swap_replacement_database(const QString& userDir)
{
    QDir folder(userDir);
    const QString replacement = folder.filePath("temp/ndb");
    if (!QFileInfo(replacement).isFile())
        return false;
    const QString database = folder.filePath("main.pva");
    const QString previous = folder.filePath("temp/main.pva.old");
    close_database();
    removeDatabaseFiles(previous);
    const bool hadDatabase = QFileInfo::exists(database);
    if (hadDatabase && !moveDatabaseFiles(database, previous)) {
        log(log_line("Nu am putut inlocui baza de date cu cea restaurata"));
        return false;
    }
    // Sidecars of no database (the old one's moved with it) must not meet the replacement.
    for (const char* suffix : kSidecars)
        QFile::remove(database + suffix);
    if (!QFile::rename(replacement, database)) {
        if (hadDatabase)
            moveDatabaseFiles(previous, database);
        log(log_line("Nu am putut inlocui baza de date cu cea restaurata"));
        return false;
    }
    restrict_to_owner(database);
    removeDatabaseFiles(previous);
    return true;
}

} // namespace pinvara
