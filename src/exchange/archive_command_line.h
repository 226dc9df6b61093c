#pragma once

#include <QStringList>

namespace pinvara {

// The terminal commands for holiday packages and archives (--export-pvh FILE --title TEXT,
// --import-pvh FILE, --export-archive FILE, --restore-archive FILE, each with --user-dir DIR).
// Returns true and sets exitCode (0 done, 1 failed with a message, 2 usage error) when args named
// one of them; false when they are not ours.
bool run_archive_command(const QStringList& args, int* exitCode);

} // namespace pinvara
