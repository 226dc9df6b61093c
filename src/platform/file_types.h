#pragma once

#include <QString>

namespace pinvara {

// Makes holiday packages (.pvh) and database archives (.pvd) open with the program, for this user
// alone: `program` is run with the file's path. The entries are written only when their content
// differs from what is there, and the desktop's caches are brought up to date only then.
// dataHome: the user's data folder (empty: the system's own). True when something was written.
bool register_file_types(const QString& program, const QString& iconFolder,
                         const QString& dataHome = QString());

} // namespace pinvara
