#include "archive_restore.h"

#include "core/settings.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/database_copy.h"
#include "store/key_cache.h"
#include "store/schema_check.h"
#include "store/user_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace pinvara {

namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool checkDatabase(const QString& path, const QString& dbKey, QString* error)
{
    if (!QFileInfo(path).isFile())
        return fail(error, "the archive holds no " + kArchiveDatabaseEntry);
    try {
        std::unique_ptr<Database> db = Database::open(path, dbKey, KeyCache::Untouched);
        const int version = database_version(*db);
        if (version != 4 && version != 5)
            return fail(error, "a database of version " + QString::number(version));
    } catch (const DatabaseError& e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    // Opening may leave the engine's files beside it: only the database itself travels on.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    return true;
}

} // namespace

QString stage_archive(const QString& archive, const QString& userDir, const QString& password,
                      const QString& dbKey, const ArchiveProgress& progress, QString* error)
{
    const QDir folder(userDir);
    if (!folder.mkpath("temp")) {
        fail(error, "cannot make " + folder.filePath("temp"));
        return {};
    }
    // The user's own password first, then the one every installation starts with: archives written
    // before the password was changed, or by another installation, still restore.
    QStringList passwords{password};
    if (password != kDefaultArchivePassword)
        passwords << kDefaultArchivePassword;
    QString firstError;
    for (const QString& tried : passwords) {
        QTemporaryDir staging(folder.filePath("temp/restore-XXXXXX"));
        if (!staging.isValid()) {
            fail(error, "cannot make a folder in " + folder.filePath("temp"));
            return {};
        }
        QString reason;
        if (unpack_archive(archive, tried, staging.path(), true, progress, &reason) &&
            checkDatabase(QDir(staging.path()).filePath(kArchiveDatabaseEntry), dbKey, &reason)) {
            staging.setAutoRemove(false);
            return staging.path();
        }
        if (firstError.isEmpty())
            firstError = reason;
    }
    // The reason of the user's own password tells most; the secrets themselves are never named.
    fail(error, firstError);
    return {};
}

bool place_staged_archive(const QString& staging, const QString& userDir, QString* error)
{
    struct StagingRemover {
        QString path;
        ~StagingRemover() { QDir(path).removeRecursively(); }
    } removeStaging{staging};

    const QDir folder(userDir);
    const QDir staged(staging);
    const QString sm = folder.filePath("sm");
    const QString smOld = folder.filePath("temp/sm.old");
    const QString ndb = folder.filePath("temp/ndb");
    QDir renamer;

    // An earlier restore that no start has confirmed yet already keeps the user's own
    // attachments aside: those stay, and the unconfirmed ones give way.
    const bool keptAlready = QFileInfo(smOld).isDir();
    bool movedOld = false;
    if (QFileInfo::exists(sm)) {
        if (keptAlready) {
            if (!QDir(sm).removeRecursively())
                return fail(error, "cannot remove " + sm);
        } else {
            if (!renamer.rename(sm, smOld))
                return fail(error, "cannot move " + sm + " aside");
            movedOld = true;
        }
    }
    const QString stagedSm = staged.filePath(kArchiveAttachmentFolder);
    bool movedNew = false;
    if (QFileInfo(stagedSm).isDir()) {
        if (!renamer.rename(stagedSm, sm)) {
            if (movedOld)
                renamer.rename(smOld, sm);
            return fail(error, "cannot move the restored attachments into place");
        }
        movedNew = true;
    }
    remove_database_files(ndb);
    if (!QFile::rename(staged.filePath(kArchiveDatabaseEntry), ndb)) {
        if (movedNew)
            renamer.rename(sm, stagedSm);
        if (movedOld)
            renamer.rename(smOld, sm);
        return fail(error, "cannot move the restored database into place");
    }
    return true;
}

bool restore_archive_now(const QString& archive, const QString& userDir, const QString& password,
                         const QString& dbKey, QString* error, const ArchiveProgress& progress)
{
    const QString staging = stage_archive(archive, userDir, password, dbKey, progress, error);
    if (staging.isEmpty())
        return false;
    close_database();
    if (!place_staged_archive(staging, userDir, error))
        return false;
    if (!swap_replacement_database(userDir))
        return fail(error, "cannot put the restored database in place");
    // The check opens the candidate as the user's database, which fills the key cache: a rejected
    // candidate must leave the settings as they were.
    const QString keyCacheBefore = key_cache::saved_entry();
    if (check_database() != DatabaseCheck::Usable) {
        key_cache::put_back(keyCacheBefore);
        reject_replacement_database(userDir);
        return fail(error, "the restored database does not pass the check");
    }
    keep_replacement_database(userDir);
    return true;
}

} // namespace pinvara
