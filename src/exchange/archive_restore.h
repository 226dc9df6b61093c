#pragma once

#include "archive_file.h"

#include <QString>

namespace pinvara {

// Unpacks an archive into a new, empty folder under the user folder's "temp" and checks it:
// every entry reads to its end, no entry leaves the folder or is a link, and "main.pvz" opens
// with the key and is of version 4 or 5. The archive is tried with `password`, then, when that
// fails, with the built-in kDefaultArchivePassword. Returns the staging folder; empty with a reason
// when the archive cannot be restored (the staging folder is then removed and nothing else was
// touched).
QString stage_archive(const QString& archive, const QString& userDir, const QString& password,
                      const QString& dbKey, const ArchiveProgress& progress, QString* error);

// Puts a staged archive in place by renames: its database becomes "temp/ndb", which the next
// start swaps in and checks, and its "sm" takes the place of the user's, which waits as
// "temp/sm.old" until that check passes (then it goes; if the check fails it comes back). An
// archive without attachments leaves no "sm". On a failed rename every step is undone and
// the user folder is as it was. The staging folder is removed in every case.
bool place_staged_archive(const QString& staging, const QString& userDir, QString* error);

// Stages and places an archive, then completes at once what the next start would do: the restored
// database takes the place of "main.pva" and must pass the start's check, else everything comes
// back as it was. For a user folder that no running program holds (the command line, the first
// run before the database is opened). The shared connection is closed first.
bool restore_archive_now(const QString& archive, const QString& userDir, const QString& password,
                         const QString& dbKey, QString* error, const ArchiveProgress& progress = {});

} // namespace pinvara
