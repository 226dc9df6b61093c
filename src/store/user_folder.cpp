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

namespace {
struct SwapFiles {
    QString replacement; // temp/ndb
    QString database;    // main.pva
    QString previous;    // temp/main.pva.old
    QString rejected;    // temp/ndb.rejected
};

SwapFiles swapFiles(const QString& userDir)
{
    const QDir folder(userDir);
    return {folder.filePath("temp/ndb"), folder.filePath("main.pva"), folder.filePath("temp/main.pva.old"),
            folder.filePath("temp/ndb.rejected")};
}
} // namespace

namespace {
// Puts `replacement` in the place of the database, keeping the old one (with its sidecars) as
// "temp/main.pva.old". On a failure the old database stays where it was.
bool putInPlace(const SwapFiles& files, const QString& replacement)
{
    removeDatabaseFiles(files.previous);
    const bool hadDatabase = QFileInfo::exists(files.database);
    if (hadDatabase && !moveDatabaseFiles(files.database, files.previous))
        return false;
    // Sidecars of no database (the old one's moved with it) must not meet the replacement.
    for (const char* suffix : kSidecars)
        QFile::remove(files.database + suffix);
    if (!QFile::rename(replacement, files.database)) {
        if (hadDatabase)
            moveDatabaseFiles(files.previous, files.database);
        return false;
    }
    restrict_to_owner(files.database);
    return true;
}
} // namespace

bool swap_replacement_database(const QString& userDir)
{
    const SwapFiles files = swapFiles(userDir);
    close_database();
    // A start that stopped between the two renames left the old database set aside: it comes back
    // before anything else, so that it is never taken for a leftover.
    if (!QFileInfo::exists(files.database) && QFileInfo::exists(files.previous)) {
        if (moveDatabaseFiles(files.previous, files.database))
            log(log_line("Readus baza de date lasata deoparte de o inlocuire neterminata"));
    }
    if (!QFileInfo(files.replacement).isFile())
        return false;
    if (!putInPlace(files, files.replacement)) {
        log(log_line("Nu am putut inlocui baza de date cu cea restaurata"));
        return false;
    }
    return true;
}

bool swap_in_database(const QString& userDir, const QString& replacement)
{
    close_database();
    return QFileInfo(replacement).isFile() && putInPlace(swapFiles(userDir), replacement);
}

bool restore_previous_database(const QString& userDir)
{
    const SwapFiles files = swapFiles(userDir);
    close_database();
    if (!QFileInfo::exists(files.previous))
        return false;
    removeDatabaseFiles(files.database);
    return moveDatabaseFiles(files.previous, files.database);
}

void remove_database_files(const QString& path)
{
    removeDatabaseFiles(path);
}

int remove_stale_staging(const QString& userDir)
{
    const QDir temp(QDir(userDir).filePath("temp"));
    int removed = 0;
    const QStringList stale = temp.entryList({"restore-*", "check-*"}, QDir::Dirs | QDir::NoDotAndDotDot |
                                                                           QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : stale) {
        if (QDir(temp.filePath(name)).removeRecursively())
            ++removed;
    }
    if (removed > 0)
        log(log_line("Sterse " + QString::number(removed) + " foldere de lucru ramase de la o restaurare"));
    return removed;
}

void keep_replacement_database(const QString& userDir)
{
    removeDatabaseFiles(swapFiles(userDir).previous);
    // The attachments that a restore replaced were kept until its database proved usable.
    QDir(QDir(userDir).filePath("temp/sm.old")).removeRecursively();
}

bool reject_replacement_database(const QString& userDir)
{
    const SwapFiles files = swapFiles(userDir);
    close_database();
    removeDatabaseFiles(files.rejected);
    if (!moveDatabaseFiles(files.database, files.rejected)) {
        log(log_line("Nu am putut pune deoparte baza de date restaurata"));
        return false;
    }
    if (QFileInfo::exists(files.previous) && !moveDatabaseFiles(files.previous, files.database)) {
        log(log_line("Nu am putut readuce baza de date anterioara"));
        return false;
    }
    // The attachments of the rejected restore go with it; those it replaced come back.
    const QDir folder(userDir);
    if (QFileInfo(folder.filePath("temp/sm.old")).isDir()) {
        QDir(folder.filePath("temp/sm.rejected")).removeRecursively();
        if (QFileInfo::exists(folder.filePath("sm")) &&
            !QDir().rename(folder.filePath("sm"), folder.filePath("temp/sm.rejected"))) {
            log(log_line("Nu am putut pune deoparte atasamentele restaurate"));
            return false;
        }
        if (!QDir().rename(folder.filePath("temp/sm.old"), folder.filePath("sm"))) {
            log(log_line("Nu am putut readuce atasamentele anterioare"));
            return false;
        }
    }
    log(log_line("Baza de date restaurata nu poate fi folosita: pusa deoparte in temp/ndb.rejected, "
                 "readusa baza de date anterioara"));
    return true;
}

} // namespace pinvara
