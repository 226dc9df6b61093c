#pragma once

#include <QString>
#include <QStringList>

namespace pinvara {

// Makes holiday packages (.pvh) and database archives (.pvd) open with the program, for this user
// alone: `program` is run with the file's path. The entries are written only when their content
// differs from what is there, and the desktop's caches are brought up to date only then.
// dataHome: the user's data folder (empty: the system's own). True when something was written.
//
// A program installed with its own desktop entry (systemDataDirs: the data folders of the system, empty:
// the desktop's own; the entry is <dir>/applications/org.pinvara.Pinvara.desktop and the program
// <dir>/../bin/pinvara) has its file types registered by the installation: then the user's entries
// are removed instead, so that none is left pointing at a removed program.
bool register_file_types(const QString& program, const QString& iconFolder,
                         const QString& dataHome = QString(),
                         const QStringList& systemDataDirs = QStringList());

} // namespace pinvara
