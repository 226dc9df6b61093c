#pragma once

#include "notify/tray_host.h"

namespace pinvara {

class Form0;

// The tray icon's host: the main window's state and its ways of showing itself.
class MainWindowTrayHost final : public TrayHost {
public:
    explicit MainWindowTrayHost(Form0& window) : window_(window) {}

    bool mainWindowVisible() const override;
    bool userPasswordSet() const override;
    void showPasswordWindow() override;
    void showMainWindow() override;
    bool quietMode() const override;
    bool commandAvailable(int id) const override;
    void showTipWindow() override;

private:
    Form0& window_;
};

} // namespace pinvara
