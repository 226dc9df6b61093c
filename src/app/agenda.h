#pragma once

#include <QStringList>

namespace pinvara {

// Pinvara's own command-line tools (--agenda, --month, --holidays), handled before the
// single-instance test; they need no display and never change the user's data.
// Returns true and sets exitCode when args named one of them.
bool run_agenda_command(const QStringList& args, int* exitCode);

} // namespace pinvara
