#pragma once

namespace pinvara {

// The options dialog (command 31 and the tray's entry) and the wallpaper calendar (command 15,
// the refreshes and the scheduler's checks). Call before the main window is made.
void install_options_feature();

} // namespace pinvara
