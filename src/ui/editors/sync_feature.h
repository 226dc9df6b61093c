#pragma once

#include "ui/editors/sync_scheduler.h"

namespace pinvara {

class Form0;

// Sync with calendar and address-book servers in the window: the command "Sync now" (menu and
// tray), the schedule, the progress and summary in the status bar. Call before the main window is
// made.
void install_sync_feature();

// The window's scheduler (nullptr while no window has one).
SyncScheduler* sync_scheduler(Form0& window);

// Test seam: how the user is asked for a password no secret store keeps (by default a dialog).
void set_sync_password_prompt(SyncScheduler::PasswordPrompt prompt);

} // namespace pinvara
