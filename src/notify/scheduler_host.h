#pragma once

#include "core/settings.h"

#include <QDate>
#include <QSize>
#include <QString>

#include <optional>

namespace pinvara {

// What the scheduler needs of the window that hosts it (a small adapter of the main window
// implements it). The scheduler decides when; the host does the work that belongs to the windows
// and lists.
class SchedulerHost {
public:
    virtual ~SchedulerHost() = default;

    // The main window's state, read once per tick.
    virtual bool mainWindowVisible() const = 0;
    virtual bool mainWindowMinimized() const = 0;
    // Rectangle, screen size and maximised state, as salveaza_pozitie_fereastra stores them.
    virtual WindowGeometry mainWindowGeometry() const = 0;
    // Any editor window (contact, holiday, event, task or note editor) is open.
    virtual bool editorWindowOpen() const = 0;
    // Size of the screen the program runs on, in pixels.
    virtual QSize screenSize() const = 0;

    // Writes the running time (seconds since start) into the status bar's clock pane and
    // refreshes its main text; called every second while the main window is visible.
    virtual void showRunningTime(qint64 secondsSinceStart) = 0;

    // The day has changed: whatever is reckoned from today (the upcoming list first of all, and
    // everything that follows it: the calendar, the soon list, the status bar, the tray, the
    // wallpaper) is brought up to the new day.
    virtual void newDay(const QDate& today) = 0;

    // Saves the column widths of the seven lists (grid_0 .. grid_6); called when the lists have
    // reported a change through Scheduler::markColumnWidthsChanged(). False when no width had
    // changed after all, so nothing was written.
    virtual bool saveColumnWidths() = 0;

    // Resets the recurring tasks whose period has passed (prelucreaza_taskuri).
    virtual void resetRecurringTasks(const QDateTime& now) = 0;

    // One more minute of use for the usage-time statistics (log_usage_minute).
    virtual void logUsageMinute() = 0;

    // --- Seams of features that come later; the defaults keep those steps inert. ---

    // Draws the calendar onto the desktop wallpaper (unless its control key shows nothing has
    // changed); the scheduler only asks when the setting `wallpaper` is on.
    virtual void redrawWallpaper() {}
    // The desktop picture currently set, or nothing when it cannot be told (no desktop whose
    // picture the program can read): the foreign-wallpaper check is then skipped.
    virtual std::optional<QString> desktopWallpaper() const { return std::nullopt; }

    // The hour window in which the feedback request may appear; false until the feedback window
    // exists, which keeps the request from ever being due.
    virtual bool feedbackHourAllows(const QDateTime& now) const
    {
        Q_UNUSED(now);
        return false;
    }
    virtual void showFeedbackWindow() {}
};

// The notices the scheduler asks for (the Notices class implements them on the notice window).
class NoticeRequests {
public:
    virtual ~NoticeRequests() = default;
    virtual void showCurrentEvents() = 0;
    virtual void showFixedHour() = 0;
    virtual void showIdle() = 0;
    virtual void showLowResolution() = 0;
};

} // namespace pinvara
