/*
 * Answers the scheduler's questions from the main window it wraps and carries out its periodic
 * work: window state and geometry, column widths, recurring tasks, usage minutes, the feedback
 * prompt and the desktop picture. Each method forwards to the Form0 reference held since
 * construction, to the engine through a database opened on the spot, or to free functions. Data
 * changes are published with announce_data_change, so their readers refresh without this class
 * knowing who they are.
 */
#include "ui/main/main_window_scheduler_host.h"

#include "app/data_changes.h"
#include "core/log.h"
#include "engine/tasks.h"
#include "platform/desktop_picture.h"
#include "records/usage_time.h"
#include "store/connection.h"
#include "ui/main/form0.h"
#include "ui/main/list_host.h"
#include "ui/main/wallpaper_painter.h"

namespace pinvara {

bool MainWindowSchedulerHost::mainWindowVisible() const
{
    return window_.isVisible();
}

bool MainWindowSchedulerHost::mainWindowMinimized() const
{
    return window_.isMinimized();
}

WindowGeometry MainWindowSchedulerHost::mainWindowGeometry() const
{
    WindowGeometry geometry;
    // A maximized window reports its restored rectangle, so the stored geometry brings back the
    // normal size when the window is later restored; the maximized flag is kept beside it.
    geometry.rect = window_.isMaximized() ? window_.normalGeometry() : window_.geometry();
    geometry.screen = window_.screenSize();
    geometry.maximized = window_.isMaximized();
    return geometry;
}

bool MainWindowSchedulerHost::editorWindowOpen() const
{
    // No editor window exists in this build; the editors will report themselves here.
    return false;
}

QSize MainWindowSchedulerHost::screenSize() const
{
    return window_.screenSize();
}

void MainWindowSchedulerHost::showRunningTime(qint64 secondsSinceStart)
{
    window_.showRunningTime(secondsSinceStart);
}

void MainWindowSchedulerHost::newDay(const QDate&)
{
    // The upcoming list is rebuilt for the clock's today; its readers follow it.
    announce_data_change(DataKind::Today);
}

bool MainWindowSchedulerHost::saveColumnWidths()
{
    ListHost* list = window_.listHost();
    // The result tells the scheduler whether anything was written; an unchanged list writes
    // nothing and answers false.
    if (!list->columnWidthsChanged())
        return false;
    list->saveColumnWidths();
    return true;
}

void MainWindowSchedulerHost::resetRecurringTasks(const QDateTime& now)
{
    // The count of reset tasks decides whether to announce: zero sends no Tasks change. A failing
    // database call is logged and swallowed, so the scheduler's work goes on.
    try {
        // A task taken back to waiting may leave the upcoming list, and the tray with it.
        if (prelucreaza_taskuri(open_database(), now) > 0)
            announce_data_change(DataKind::Tasks);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la reluarea taskurilor: ") + QString::fromUtf8(error.what())));
    }
}

void MainWindowSchedulerHost::logUsageMinute()
{
    log_usage_minute();
}

bool MainWindowSchedulerHost::feedbackHourAllows(const QDateTime& now) const
{
    const auto& request = window_.feedbackRequest();
    // Both callbacks must be set before the hour check is called; an unset feedback request, or
    // one with only one of them, answers false.
    return request.hourAllows && request.show && request.hourAllows(now);
}

void MainWindowSchedulerHost::showFeedbackWindow()
{
    // Checked first because invoking an empty std::function throws.
    if (window_.feedbackRequest().show)
        window_.feedbackRequest().show();
}

void MainWindowSchedulerHost::redrawWallpaper()
{
    paint_wallpaper(false);
}

std::optional<QString> MainWindowSchedulerHost::desktopWallpaper() const
{
    const auto desktop = desktop_picture_for_session();
    // No desktop picture handler for this session gives nullopt, which is not the same as a
    // handler reporting an empty current picture.
    if (!desktop)
        return std::nullopt;
    return desktop->current();
}

} // namespace pinvara
