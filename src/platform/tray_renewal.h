#pragma once

namespace pinvara {

// Whether the program's tray icon must be registered again now and then. Some shells forget the
// icons of running programs when they restart and never ask for them again; there the program
// renews its icon every 19 minutes. Trays that keep their icons (or ask the programs again) need
// no renewal, and renewing there only makes the icon flicker.
bool tray_icon_needs_renewal();

} // namespace pinvara
