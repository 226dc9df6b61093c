#pragma once

#include "app/startup.h"

#include <QPointer>

namespace pinvara {

class LogWindow;
class SplashWindow;

// Start-up's windows: the splash, the debug log window and the final messages.
class StartupWidgets : public StartupUi {
public:
    StartupWidgets();
    ~StartupWidgets() override;

    void showLogWindow() override;
    QSize screenSize() const override;
    void showSplash() override;
    void setSplashText(const QString& text) override;
    void closeSplash() override;
    void showFatal(const QString& text, bool critical) override;
    void showMessage(const QString& text) override;
    bool askHolidayQuestion(const QString& text) override;

private:
    QPointer<SplashWindow> splash_;
    QPointer<LogWindow> log_;
};

} // namespace pinvara
