/*
 * Writes and reads the program's archives with libzip. pack_archive adds the database copy and the
 * attachment folder as AES-256 entries, deflated only where a trial compression pays off; libzip
 * does the real work inside zip_close, which is when progress is reported. unpack_archive guards
 * the reverse path: each name is cleaned by safe_entry_path, and checked_unpack_total sums and
 * caps the declared sizes before any byte is written. Each entry is then read to its end while
 * held to its declared size. Both functions rely on ZipHandle, which discards an archive that was
 * never closed.
 */
#include "archive_file.h"

#include "input_file.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStorageInfo>

#include <zip.h>

#include <sys/stat.h>

#include <limits>
#include <memory>

namespace pinvara {

namespace {

struct ZipCloser {
    // zip_discard frees the handle without saving pending changes, so an archive abandoned on an
    // error path is not written out.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// libzip reports done as a fraction from 0 to 1, so 0.37 becomes 37, and the bound keeps the
// result inside 0..100. state is the ArchiveProgress that pack_archive registered; an empty
// function is skipped.
void progressCallback(zip_t*, double done, void* state)
{
    const auto* progress = static_cast<const ArchiveProgress*>(state);
    if (*progress)
        (*progress)(qBound(0, static_cast<int>(done * 100.0), 100));
}

// Photos, finished documents and the encrypted database do not get smaller: deflating them at
// level 9 costs most of an export's time for nothing. A quick trial on the file's first 64 KiB
// decides; what does compress is packed at level 9.
bool worthCompressing(const QString& source)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return true; // libzip reports the error when it reads the file
    const QByteArray head = file.read(64 * 1024);
    // Files under 512 bytes give the trial too little to judge, so they are deflated without one.
    if (head.size() < 512)
        return true;
    // qCompress puts a 4-byte length before the zlib stream.
    const qsizetype packed = qCompress(head, 1).size() - 4;
    // Compress only when level 1 saves at least 5 %: for a full 64 KiB head (65536 bytes), the
    // packed size must stay under 62259 bytes.
    return packed < head.size() * 95 / 100;
}

bool addEncrypted(zip_t* archive, zip_int64_t index, const QByteArray& password, bool compress,
                  QString* error)
{
    // Stored entries get level 0. Either way, every entry is AES-256 encrypted with the same
    // password.
    const zip_int32_t method = compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, compress ? 9 : 0) != 0 ||
        zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                password.constData()) != 0)
        return fail(error, zipError(archive));
    return true;
}

bool addFile(zip_t* archive, const QString& source, const QString& name, const QByteArray& password,
             QString* error)
{
    // Offset 0 and length -1 take the whole file; libzip reads it only when the archive is closed.
    zip_source_t* data = zip_source_file(archive, QFile::encodeName(source).constData(), 0, -1);
    if (!data)
        return fail(error, zipError(archive));
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes ownership of a source only when zip_file_add succeeds, so a failed add must
        // free it here.
        zip_source_free(data);
        return fail(error, zipError(archive));
    }
    return addEncrypted(archive, index, password, worthCompressing(source), error);
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode,
    // whose type bits mark a link. Attributes that cannot be read count as no link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

bool pack_archive(const QString& target, const QString& databaseCopy, const QString& attachments,
                  const QString& password, const ArchiveProgress& progress, QString* error)
{
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even when target already exists.
    ZipHandle archive(zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        // zip_open gives only an error code here, so it is turned into text through a zip_error_t.
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return fail(error, text);
    }
    const QByteArray secret = password.toUtf8();
    // The database always comes first, under "main.pvz", whether or not attachments exist.
    if (!addFile(archive.get(), databaseCopy, kArchiveDatabaseEntry, secret, error))
        return false;
    // A missing attachment folder, or one that is itself a link, gives an archive holding the
    // database alone.
    if (QFileInfo(attachments).isDir() && !QFileInfo(attachments).isSymLink()) {
        const QDir base(attachments);
        // The "sm/" folder entry is added even when the folder is empty, so unpacking recreates
        // it.
        if (zip_dir_add(archive.get(), (kArchiveAttachmentFolder + '/').toUtf8().constData(),
                        ZIP_FL_ENC_UTF_8) < 0)
            return fail(error, zipError(archive.get()));
        // Sorted, so that the same folder always gives the same archive.
        QStringList entries;
        QDirIterator it(attachments, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            entries.append(it.filePath());
        }
        entries.sort();
        for (const QString& path : entries) {
            const QFileInfo info(path);
            if (info.isSymLink())
                continue; // a link may point anywhere; only the user's own files travel
            // A file "a/b.jpg" below the attachment folder becomes "sm/a/b.jpg"; relativeFilePath
            // against the folder root keeps every name inside "sm/".
            const QString name = kArchiveAttachmentFolder + '/' + base.relativeFilePath(path);
            // Folders get their own entries with a trailing slash, which unpack_archive
            // recognises. Anything that is neither a folder nor a file, such as a socket or a
            // device, is left out.
            if (info.isDir()) {
                if (zip_dir_add(archive.get(), (name + '/').toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                    return fail(error, zipError(archive.get()));
            } else if (info.isFile()) {
                if (!addFile(archive.get(), path, name, secret, error))
                    return false;
            }
        }
    }
    // Registered only now because zip_close does the reading, deflating and encrypting. 0.01 asks
    // for a call about every hundredth of the work. progress is a reference parameter, so it
    // outlives the call.
    zip_register_progress_callback_with_state(archive.get(), 0.01, progressCallback, nullptr,
                                              const_cast<ArchiveProgress*>(&progress));
    if (zip_close(archive.get()) != 0)
        return fail(error, zipError(archive.get()));
    // Only a successful zip_close frees the archive; after a failed one the handle still owns it,
    // and ZipHandle discards it.
    archive.release(); // zip_close freed it
    return true;
}

std::optional<QString> safe_entry_path(const QString& name)
{
    QString path = name;
    // Backslashes become separators before any test, so "..\x" is caught as ".." too.
    path.replace('\\', '/');
    // A leading slash, or ':' as the second character (as in "C:x"), marks an absolute or drive
    // path.
    if (path.isEmpty() || path.startsWith('/') || (path.size() >= 2 && path[1] == ':'))
        return std::nullopt;
    // Empty parts vanish, so "a//b" reads as "a/b"; a name made only of slashes leaves no parts
    // and is refused.
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    for (const QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String(".") || part.contains(':') ||
            part.contains(QChar::Null))
            return std::nullopt;
    }
    // The trailing slash is kept because it marks a folder entry: "sm\photos\" comes back as
    // "sm/photos/".
    return parts.join('/') + (path.endsWith('/') ? QStringLiteral("/") : QString());
}

std::optional<qint64> checked_unpack_total(const QList<quint64>& declaredSizes, qint64 archiveBytes,
                                           QString* error)
{
    // Deflate cannot pack more than about 1032 bytes into one; anything claiming more than that
    // ratio (plus room for empty files' headers) is not an archive this program wrote.
    constexpr quint64 kMaxRatio = 1100;
    constexpr quint64 kSlack = 1024 * 1024;
    // The archive size is clamped to 0..2^50, so a negative size counts as 0 and the product below
    // stays in range.
    const auto archive = static_cast<quint64>(qBound<qint64>(0, archiveBytes, qint64(1) << 50));
    // For a 1000-byte archive, the limit is 1000 * 1100 + 1048576 = 2148576 bytes.
    const quint64 limit = archive * kMaxRatio + kSlack; // cannot wrap: 2^50 * 1100 < 2^61
    quint64 total = 0;
    for (const quint64 size : declaredSizes) {
        // A size above the signed 64-bit maximum would turn negative when it is cast to qint64
        // later.
        if (size > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
            fail(error, QStringLiteral("an entry declares a negative size"));
            return std::nullopt;
        }
        // Testing total against limit - size, rather than total + size against limit, avoids
        // wrapping: limit - size cannot go below zero once size is within the limit.
        if (size > limit || total > limit - size) {
            fail(error, QStringLiteral("the entries declare more than %1 bytes, far more than an archive "
                                       "of %2 bytes can hold")
                            .arg(limit)
                            .arg(archive));
            return std::nullopt;
        }
        total += size;
    }
    return static_cast<qint64>(total);
}

bool unpack_archive(const QString& archivePath, const QString& password, const QString& staging,
                    bool writeAttachments, const ArchiveProgress& progress, QString* error)
{
    if (!is_regular_file(archivePath))
        return fail(error, QStringLiteral("not a regular file"));
    int code = 0;
    ZipHandle archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return fail(error, QStringLiteral("not a readable archive (libzip error %1)").arg(code));
    const QByteArray secret = password.toUtf8();
    // One password for every entry, as pack_archive wrote them.
    zip_set_default_password(archive.get(), secret.constData());

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QList<quint64> sizes;
    // All sizes are gathered before any entry is opened, so a bad total fails with nothing
    // written.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return fail(error, zipError(archive.get()));
        sizes << stat.size;
    }
    const std::optional<qint64> declaredTotal =
        checked_unpack_total(sizes, QFileInfo(archivePath).size(), error);
    if (!declaredTotal)
        return false;
    QList<qint64> declared;
    declared.reserve(sizes.size());
    for (const quint64 size : sizes)
        declared << static_cast<qint64>(size); // each one below the checked total
    const qint64 totalBytes = *declaredTotal;
    // An archive that would not fit is refused before anything is written; each entry is held to
    // the size it declares below, so a crafted archive cannot fill the disk either.
    const QStorageInfo volume(staging);
    // When the volume or its free space cannot be determined, this check is skipped and only the
    // per-entry and total limits below apply.
    if (volume.isValid() && volume.bytesAvailable() >= 0 && totalBytes > volume.bytesAvailable())
        return fail(error, QStringLiteral("not enough free space to unpack %1 bytes").arg(totalBytes));

    const QDir target(staging);
    qint64 doneBytes = 0;
    int lastPercent = -1;
    // One reusable 64 KiB read buffer; each read overwrites what it uses.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // ZIP_FL_ENC_GUESS lets libzip convert names that carry no UTF-8 flag.
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            return fail(error, zipError(archive.get()));
        const QString name = QString::fromUtf8(rawName);
        const std::optional<QString> relative = safe_entry_path(name);
        if (!relative)
            return fail(error, "unsafe entry name: " + name);
        if (isSymbolicLink(archive.get(), index))
            return fail(error, "symbolic link entry: " + name);

        // Only the exact "main.pvz" and names under "sm/" can be kept; any other entry is still
        // read to its end but goes nowhere.
        const bool isDatabase = *relative == kArchiveDatabaseEntry;
        const bool isAttachment = relative->startsWith(kArchiveAttachmentFolder + '/');
        const bool keep = isDatabase || (isAttachment && writeAttachments);
        // Folder entries carry no data, so nothing is read for them.
        if (relative->endsWith('/')) {
            if (keep && !target.mkpath(*relative))
                return fail(error, "cannot make folder " + *relative);
            continue;
        }
        // Stays unopened for dropped entries and is then never written to.
        QFile out;
        if (keep) {
            const QString path = target.filePath(*relative);
            if (!target.mkpath(QFileInfo(*relative).path()))
                return fail(error, "cannot make folder for " + *relative);
            out.setFileName(path);
            // NewOnly: two entries of the same name, or a name that an earlier link made, never
            // write through something already there.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return fail(error, "cannot write " + *relative);
        }
        zip_file_t* entry = zip_fopen_index(archive.get(), index, 0);
        if (!entry)
            return fail(error, name + ": " + zipError(archive.get()));
        qint64 entryBytes = 0;
        // Read to the very end: a wrong password passes the header check now and then, and only
        // the end of the data (authentication code, checksum) tells.
        while (true) {
            const zip_int64_t read =
                zip_fread(entry, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
            if (read < 0) {
                const QString reason = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
                zip_fclose(entry);
                return fail(error, name + ": " + reason);
            }
            if (read == 0)
                break;
            entryBytes += read;
            // Each entry is held to its own declared size, so one entry cannot take another's room
            // even while the total would still allow it.
            if (entryBytes > declared[static_cast<qsizetype>(i)]) {
                zip_fclose(entry);
                return fail(error, name + ": more data than the archive declares");
            }
            if (keep && out.write(buffer.constData(), read) != read) {
                zip_fclose(entry);
                return fail(error, "cannot write " + *relative);
            }
            doneBytes += read;
            // The running total is held to the checked sum as well, which also bounds the percent
            // computed below.
            if (doneBytes > totalBytes) {
                zip_fclose(entry);
                return fail(error, name + ": more data than the archive declares");
            }
            // With 250 of 1000 bytes read this gives 25; an archive whose entries are all empty
            // reports 100.
            const int percent = totalBytes > 0 ? static_cast<int>(doneBytes * 100 / totalBytes) : 100;
            // The percent never falls, so reporting only changes limits the calls to about a
            // hundred per unpack.
            if (progress && percent != lastPercent) {
                lastPercent = percent;
                progress(qMin(percent, 100));
            }
        }
        // Closing checks what the end of the data carries, so a failure here is reported as damage
        // or a wrong password.
        if (zip_fclose(entry) != 0)
            return fail(error, name + ": damaged or another password");
        // The QFile closes when it goes out of scope at the end of each pass; flush makes a late
        // write error visible before that.
        if (keep && !out.flush())
            return fail(error, "cannot write " + *relative);
    }
    // The final 100 is sent even when the loop already reported it or saw no data.
    if (progress)
        progress(100);
    return true;
}

} // namespace pinvara
