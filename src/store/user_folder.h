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

// A database left by a restore in "temp/ndb" replaces "main.pva". Done by renames, so a failed
// swap leaves the old database in place. True when the replacement was moved into place.
bool swap_replacement_database(const QString& userDir);

// Files and folders of the user folder are readable by the user alone.
void restrict_to_owner(const QString& path);

} // namespace pinvara
