/*
 * Makes an encrypted archive of the user's data in two stages. snapshot_database copies the open
 * database into a temporary file under the user folder's "temp". write_verified_archive packs that
 * snapshot with the "sm" folder into a hidden file beside the target, unpacks it again through
 * verify_archive to prove it readable, and only then renames it over the target. export_archive
 * chains the two, handing the snapshot path from the first to the second, which deletes it
 * whatever happens.
 */
#include "archive_export.h"

#include "store/database.h"
#include "store/database_copy.h"
#include "store/user_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>

namespace pinvara {

namespace {

// Stores the reason only when the caller asked for one and returns false, so that callers can end
// with return fail(...).
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QString snapshot_database(Database& db, const QString& userDir, const QString& dbKey, QString* error)
{
    const QDir folder(userDir);
    folder.mkpath("temp");
    // The temporary file only reserves a unique name; it is closed and kept so that copy_database
    // can write there, and the caller then owns the file.
    QTemporaryFile name(folder.filePath("temp/main.pvz-XXXXXX"));
    if (!name.open()) {
        fail(error, "cannot make a file in " + folder.filePath("temp"));
        return {};
    }
    const QString path = name.fileName();
    name.close();
    name.setAutoRemove(false);
    try {
        copy_database(db, path, dbKey);
    } catch (const DatabaseError& e) {
        // The file outlives `name`, so a failed copy must delete it and its companion files here.
        remove_database_files(path);
        fail(error, QString::fromUtf8(e.what()));
        return {};
    }
    return path;
}

bool verify_archive(const QString& archive, const QString& password, const QString& dbKey,
                    const QString& workDir, QString* error)
{
    // Removed, with everything unpacked into it, when this function returns, whatever the result.
    QTemporaryDir staging(QDir(workDir).filePath("check-XXXXXX"));
    if (!staging.isValid())
        return fail(error, "cannot make a folder in " + workDir);
    // false: the "sm" entries are read to their end to prove them intact, but they are not
    // written.
    if (!unpack_archive(archive, password, staging.path(), false, {}, error))
        return false;
    const QString database = QDir(staging.path()).filePath(kArchiveDatabaseEntry);
    if (!QFileInfo(database).isFile())
        return fail(error, "no " + kArchiveDatabaseEntry);
    try {
        std::unique_ptr<Database> db = Database::open(database, dbKey, KeyCache::Untouched);
        if (database_version(*db) != 5)
            return fail(error, "the database is not of version 5");
    } catch (const DatabaseError& e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    return true;
}

bool write_verified_archive(const QString& snapshot, const QString& userDir, const QString& target,
                            const QString& password, const QString& dbKey, const ArchiveProgress& progress,
                            QString* error)
{
    struct SnapshotRemover {
        QString path;
        ~SnapshotRemover() { remove_database_files(path); }
    } removeSnapshot{snapshot};

    const QFileInfo targetInfo(target);
    // The new archive is written beside the target, so that the last step is a rename on one disk.
    QTemporaryFile partial(targetInfo.absoluteDir().filePath("." + targetInfo.fileName() + "-XXXXXX"));
    if (!partial.open())
        return fail(error, "cannot write in " + targetInfo.absolutePath());
    // Closed before packing because pack_archive opens and truncates the path itself; only the
    // name and its cleanup are still needed.
    partial.close();
    const QString partialPath = partial.fileName();

    if (!pack_archive(partialPath, snapshot, QDir(userDir).filePath(kArchiveAttachmentFolder), password,
                      progress, error))
        return false;
    QDir(userDir).mkpath("temp");
    if (!verify_archive(partialPath, password, dbKey, QDir(userDir).filePath("temp"), error))
        return false;
    std::error_code failure;
    // Replaces an existing target in one step; the error_code overload reports a failure instead
    // of throwing.
    std::filesystem::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(target).constData(),
                            failure);
    if (failure)
        return fail(error, QString::fromStdString(failure.message()));
    partial.setAutoRemove(false); // renamed: nothing left to remove
    return true;
}

bool export_archive(Database& db, const QString& userDir, const QString& target, const QString& password,
                    const QString& dbKey, const ArchiveProgress& progress, QString* error)
{
    const QString snapshot = snapshot_database(db, userDir, dbKey, error);
    if (snapshot.isEmpty())
        return false;
    return write_verified_archive(snapshot, userDir, target, password, dbKey, progress, error);
}

} // namespace pinvara
