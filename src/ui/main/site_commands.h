#pragma once

namespace pinvara {

class CommandRegistry;

// The commands that open pages of the program's web site: 45 the holiday packages, 81 the home
// page, 91 the getting-started page.
void register_site_commands(CommandRegistry& commands);

} // namespace pinvara
