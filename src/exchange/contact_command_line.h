#pragma once

#include <QStringList>

namespace pinvara {

// The contact exports and the address-book import for scripts, without a window:
//   --export-contacts outlook-csv|yahoo-csv|vcard DIR [--id N] [--user-dir DIR]
//   --import-contacts FILE [--user-dir DIR]
// Exit codes: 0 done, 1 the database cannot be opened, 2 a usage error, 3 a file cannot be read or
// written or the contact does not exist. Returns true and sets exitCode when args named one of them.
bool run_contact_command(const QStringList& args, int* exitCode);

} // namespace pinvara
