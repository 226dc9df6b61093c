#pragma once

namespace pinvara {

// What the tray icon needs of the main window (a small adapter of the main window implements it).
class TrayHost {
public:
    virtual ~TrayHost() = default;
    virtual bool mainWindowVisible() const = 0;
    // A user password is set: a hidden program opens only through the password window.
    virtual bool userPasswordSet() const = 0;
    // Shows the password window; the main window opens after the right password.
    virtual void showPasswordWindow() = 0;
    // Shows the main window in normal state and brings it to the front.
    virtual void showMainWindow() = 0;
    // The quiet flag, for the check mark of the menu's quiet entry.
    virtual bool quietMode() const = 0;
    // The tips window, offered once per run after a tray opening when `afiseaza_tooltip` is on.
    // The tips window comes with a later part of the program; until then the default does nothing.
    virtual void showTipWindow() {}
    // Whether a menu command can run yet (commands of features still to come show disabled).
    virtual bool commandAvailable(int id) const
    {
        (void)id;
        return true;
    }
};

} // namespace pinvara
