#pragma once

#include "ui/main/command_registry.h"

namespace pinvara {

// The commands that open pages of the program's web site: the holiday packages, the home page and
// the getting-started page.
QList<Command> site_commands();

} // namespace pinvara
