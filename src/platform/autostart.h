#pragma once

#include <QString>

namespace pinvara {

// Starting the program with the desktop session: `program` + " startup" is run at login while it
// is on. Switching it off keeps the entry and marks it hidden, which every desktop honours.
bool set_autostart(bool enabled, const QString& program, QString* error = nullptr);
bool autostart_enabled();
// Where the entry lives (tests, the README).
QString autostart_entry_path();

// The setting `startup` applied to the desktop, for the running program.
bool apply_autostart_setting();

} // namespace pinvara
