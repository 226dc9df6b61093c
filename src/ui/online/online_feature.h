#pragma once

namespace pinvara {

// Fills in the main window's commands of the online services and help: the version check (46), the
// manual (78, F1), tips (79, Alt+F1), about (80), feedback (86), the help centre (92, Ctrl+F1) and
// the bug report. Called once before the main window is made.
void install_online_feature();

} // namespace pinvara
