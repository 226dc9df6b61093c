#pragma once

namespace pinvara {

// Holiday packages and database archives: fills in their commands of the main window and the
// first-run installation of the program's holiday package. Called before the main window is made.
void install_archive_feature();

} // namespace pinvara
