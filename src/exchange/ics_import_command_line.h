#pragma once

#include <QStringList>

namespace pinvara {

// The iCalendar import for scripts, without a window:
//   --import-ics FILE [--user-dir DIR]
// Prints what was added, what was already there and what was converted. Exit codes: 0 done, 1 the
// file or the database could not be read or written (nothing changed), 2 a usage error. Returns
// true and sets exitCode when args named it.
bool run_ics_import_command(const QStringList& args, int* exitCode);

} // namespace pinvara
