#pragma once

#include <QStringList>

namespace pinvara {

// The calendar export for scripts, without a window:
//   --export-ics FILE [--what events,holidays,birthdays,tasks,notes] [--from YYYY --to YYYY]
//                     [--user-dir DIR]
// Everything by default, with the years from the one before this to ten years on. Exit codes: 0
// done, 1 the database cannot be read or the file cannot be written, 2 a usage error. Returns true
// and sets exitCode when args named it.
bool run_ics_export_command(const QStringList& args, int* exitCode);

} // namespace pinvara
