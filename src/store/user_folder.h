#pragma once

#include <QString>

namespace pinvara {

// The key the database template is made with; a new user folder's database is rekeyed when the
// db_key setting holds another one.
inline const QString kTemplateKey = QStringLiteral("jzk");

// Creates the user folder (readable by the user alone) with its "sm" and "temp" folders and a
// folder icon entry, and copies the empty database template into it as "main.pva", keyed with
// `key`. An existing "main.pva" is never overwritten. False with a reason when the folder or the
// database cannot be made.
bool create_user_folder(const QString& userDir, const QString& key, QString* error);

// A database left by a restore in "temp/ndb" takes the place of "main.pva". Done by renames, so a
// failed swap leaves the old database in place. True when the replacement was moved into place;
// the old database is then kept as "temp/main.pva.old" until the caller has checked the new one and
// calls keep_replacement_database() or reject_replacement_database().
bool swap_replacement_database(const QString& userDir);
// The replacement passed the check: the old database goes, and the attachments a restore kept
// aside as "temp/sm.old".
void keep_replacement_database(const QString& userDir);
// The replacement cannot be used: it is moved aside as "temp/ndb.rejected" (replacing an earlier
// one) and the old database, when there was one, comes back; so do the attachments kept aside as
// "temp/sm.old" (the restored ones go to "temp/sm.rejected"). False when a rename failed: the old
// database then still waits in "temp".
bool reject_replacement_database(const QString& userDir);

// Puts the database file `replacement` in the place of "main.pva" by renames, keeping the old
// database as "temp/main.pva.old" like swap_replacement_database(); keep_replacement_database() or
// restore_previous_database() follows once the new one is checked. False when a rename failed: the
// old database is then still in place.
bool swap_in_database(const QString& userDir, const QString& replacement);
// The database put in place cannot be used: it is deleted and "temp/main.pva.old" comes back. False
// when there was no old database or it could not be moved back (a later start brings it back).
bool restore_previous_database(const QString& userDir);

// Removes the staging folders that a restore or an archive check died in ("temp/restore-*",
// "temp/check-*"). Only while no other instance can be using the user folder (under the
// single-instance lock, at the start). Returns how many were removed.
int remove_stale_staging(const QString& userDir);

// Deletes a database file and the engine's files beside it.
void remove_database_files(const QString& path);

// Files and folders of the user folder are readable by the user alone.
void restrict_to_owner(const QString& path);

} // namespace pinvara
