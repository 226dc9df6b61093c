/*
 * Lets the tray icon read the main window's state and ask it to show itself, forwarding each call
 * to the Form0 it was built with; the tip window is asked for through the window's
 * tipWindowRequested signal rather than opened here.
 */
#include "ui/main/main_window_tray_host.h"

#include "ui/main/form0.h"

namespace pinvara {

bool MainWindowTrayHost::mainWindowVisible() const
{
    return window_.isVisible();
}

bool MainWindowTrayHost::userPasswordSet() const
{
    return window_.userPasswordSet();
}

void MainWindowTrayHost::showPasswordWindow()
{
    window_.showPasswordWindow();
}

void MainWindowTrayHost::showMainWindow()
{
    window_.showMainWindow();
}

bool MainWindowTrayHost::quietMode() const
{
    return window_.isMuted();
}

bool MainWindowTrayHost::commandAvailable(int id) const
{
    return window_.isCommandEnabled(id);
}

void MainWindowTrayHost::showTipWindow()
{
    emit window_.tipWindowRequested();
}

} // namespace pinvara
