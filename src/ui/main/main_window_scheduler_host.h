#pragma once

#include "notify/scheduler_host.h"

namespace pinvara {

class Form0;

// The scheduler's host: hands the scheduler's questions and work to the main window, its lists
// and the engine. The feedback step asks what the online feature set (Form0::setFeedbackRequest).
class MainWindowSchedulerHost final : public SchedulerHost {
public:
    explicit MainWindowSchedulerHost(Form0& window) : window_(window) {}

    bool mainWindowVisible() const override;
    bool mainWindowMinimized() const override;
    WindowGeometry mainWindowGeometry() const override;
    bool editorWindowOpen() const override;
    QSize screenSize() const override;
    void showRunningTime(qint64 secondsSinceStart) override;
    void newDay(const QDate& today) override;
    bool saveColumnWidths() override;
    void resetRecurringTasks(const QDateTime& now) override;
    void logUsageMinute() override;
    bool feedbackHourAllows(const QDateTime& now) const override;
    void showFeedbackWindow() override;
    void redrawWallpaper() override;
    std::optional<QString> desktopWallpaper() const override;

private:
    Form0& window_;
};

} // namespace pinvara
