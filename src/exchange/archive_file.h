#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pinvara {

// A whole percentage of the work done, 0..100; called on the thread that does the work.
using ArchiveProgress = std::function<void(int percent)>;

// Entry names inside an archive.
inline const QString kArchiveDatabaseEntry = QStringLiteral("main.pvz");
inline const QString kArchiveAttachmentFolder = QStringLiteral("sm");

// Writes a new archive at `target` (replaced when it exists): the file `databaseCopy` as
// "main.pvz" and the folder `attachments` with everything below it as "sm/...", every entry
// AES-256 encrypted with `password` at compression level 9. Symbolic links inside the folder are
// not followed. False with a reason when anything fails; `target` may then be left half-written.
bool pack_archive(const QString& target, const QString& databaseCopy, const QString& attachments,
                  const QString& password, const ArchiveProgress& progress, QString* error);

// The path an entry name stands for, relative to the folder it is unpacked into; none for a name
// that could leave that folder or name something else: an absolute path, a drive prefix, a ".."
// part, an empty name. Backslashes count as separators.
std::optional<QString> safe_entry_path(const QString& name);

// The sum of an archive's declared entry sizes, checked before anything is unpacked. None with a
// reason for a size that does not fit a signed 64-bit number (it reads as negative elsewhere), or
// a sum above 1100 times the archive's size plus 1 MiB, more than deflate can give back: such an
// archive is crafted to fill the disk.
std::optional<qint64> checked_unpack_total(const QList<quint64>& declaredSizes, qint64 archiveBytes,
                                           QString* error);

// Unpacks "main.pvz" and "sm/..." of an archive into the empty folder `staging`, reading every
// entry to its end so that a wrong password or a damaged entry is noticed (other entries are read
// and dropped). With writeAttachments false the "sm" entries are read but not written (checking an
// archive). Refuses symbolic links and unsafe names. False with a reason when anything fails;
// `staging` may then hold part of the archive.
bool unpack_archive(const QString& archive, const QString& password, const QString& staging,
                    bool writeAttachments, const ArchiveProgress& progress, QString* error);

} // namespace pinvara
