#pragma once

#include "archive_file.h"

#include <QString>

namespace pinvara {

class Database;

// Writes the database snapshot of an archive into the user folder's "temp" folder and returns its
// path, through the open connection (so on the thread that owns it). Empty with a reason on failure.
QString snapshot_database(Database& db, const QString& userDir, const QString& dbKey, QString* error);

// Packs the snapshot and the user folder's "sm" under a temporary name beside `target`, reopens
// that archive and checks it (every entry reads to its end, "main.pvz" opens with the key and
// is of version 5), and only then renames it into place. The snapshot is deleted in every case.
// On a failure nothing but the temporary file (removed again) was written: an existing `target`
// stays as it was. Runs on any thread.
bool write_verified_archive(const QString& snapshot, const QString& userDir, const QString& target,
                            const QString& password, const QString& dbKey, const ArchiveProgress& progress,
                            QString* error);

// Checks a written archive as write_verified_archive() does.
bool verify_archive(const QString& archive, const QString& password, const QString& dbKey,
                    const QString& workDir, QString* error);

// Both steps at once.
bool export_archive(Database& db, const QString& userDir, const QString& target, const QString& password,
                    const QString& dbKey, const ArchiveProgress& progress, QString* error);

} // namespace pinvara
