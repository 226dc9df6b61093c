#pragma once

#include <QString>

namespace pinvara::paths {

// The program folder: language files, icons, the database template and everything else that
// ships beside the program. In a build tree it is the build's "assets" copy.
QString programDir();
void setProgramDir(const QString& dir);

// Where "debug.txt" and the "log" switch folder live: beside the executable when that folder
// is writable, else the per-user application data folder.
QString logDir();
void setLogDir(const QString& dir);

// The user's documents folder (parent of the default user folder).
QString documentsDir();
void setDocumentsDir(const QString& dir);

// Program folder + name, joined with the platform separator rules of QDir.
QString programFile(const QString& name);

} // namespace pinvara::paths
