/*
 * Test doubles for the notification code's host interfaces. Each fake answers queries from public
 * fields that a test sets beforehand, and records every call in counters or lists that the test
 * reads back afterwards. FakeIcons returns flat-coloured pixmaps, so icon_colour can tell which
 * picture was chosen by sampling one pixel. FakeSchedulerHost writes its day-change and wallpaper
 * work into one shared steps list, so a test can check the order of those calls. FakeNotices can
 * stamp each notice request with the time of an optional clock.
 */
#pragma once

#include "core/clock.h"
#include "core/settings.h"
#include "notify/icon_source.h"
#include "notify/scheduler_host.h"
#include "notify/tray_host.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QStringList>

namespace pinvara::test {

// Plain coloured squares for every name (red for the red tray picture, magenta for the notice
// background, dark blue for the rest); records what was asked for.
class FakeIcons : public IconSource {
public:
    QIcon icon(const QString& fileName) const override
    {
        // The name is recorded here and again inside pixmap(), so each icon request appears twice
        // in asked.
        asked.append(fileName);
        return QIcon(pixmap(fileName, 16));
    }
    QPixmap pixmap(const QString& fileName, int size) const override
    {
        asked.append(fileName);
        // Names listed in missing give a null pixmap, so a test can check how a picture that
        // failed to load is handled.
        if (missing.contains(fileName))
            return {};
        if (fileName == "x.pvb") {
            // A background at its own size, as the program's drawing comes.
            QPixmap background(size > 0 ? QSize(size, size) : QSize(400, 800));
            background.fill(kBackgroundColour);
            return background;
        }
        // A size of zero or less falls back to 16 by 16, the same size icon() asks for.
        QPixmap picture(size > 0 ? size : 16, size > 0 ? size : 16);
        picture.fill(fileName.contains("rosu") ? Qt::red : Qt::darkBlue);
        return picture;
    }
    static inline const QColor kBackgroundColour{255, 0, 255};
    mutable QStringList asked;
    QStringList missing;
};

// The colour in the middle of an icon (which of the fake pictures it is).
inline QColor icon_colour(const QIcon& icon)
{
    // The icon is rendered at 16 by 16 and its pixel (8, 8) is read; every fake picture is one
    // flat colour, so that pixel shows which fill was used.
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

class FakeSchedulerHost : public SchedulerHost {
public:
    bool mainWindowVisible() const override { return visible; }
    bool mainWindowMinimized() const override { return minimized; }
    // The geometry is built from the geometry and screen fields, so a test can move the window or
    // resize the screen between calls.
    WindowGeometry mainWindowGeometry() const override
    {
        WindowGeometry g;
        g.rect = geometry;
        g.screen = screen;
        return g;
    }
    bool editorWindowOpen() const override { return editorOpen; }
    QSize screenSize() const override { return screen; }
    void showRunningTime(qint64 seconds) override { lastRunningTime = seconds; }
    void newDay(const QDate& today) override
    {
        dayChanges.append(today);
        steps.append("new day");
    }
    // Every call is counted, whether widthsToSave makes it answer true or false.
    bool saveColumnWidths() override
    {
        ++columnWidthSaves;
        return widthsToSave;
    }
    void resetRecurringTasks(const QDateTime& now) override { taskResets.append(now); }
    void logUsageMinute() override { ++usageMinutes; }
    void redrawWallpaper() override
    {
        ++wallpaperRedraws;
        steps.append("wallpaper");
    }
    std::optional<QString> desktopWallpaper() const override { return wallpaper; }

    bool visible = true;
    bool minimized = false;
    bool editorOpen = false;
    QRect geometry{100, 100, 746, 574};
    QSize screen{1280, 1024};
    std::optional<QString> wallpaper;
    bool widthsToSave = true; // what saveColumnWidths answers
    // -1 means showRunningTime has not been called.
    qint64 lastRunningTime = -1;
    QList<QDate> dayChanges;
    QStringList steps; // the day-change and wallpaper work, in order
    int columnWidthSaves = 0;
    QList<QDateTime> taskResets;
    int usageMinutes = 0;
    int wallpaperRedraws = 0;
};

class FakeNotices : public NoticeRequests {
public:
    // With no clock set, a null QDateTime is stored, so calls are still counted but carry no time.
    void showCurrentEvents() override { currentEvents.append(clock ? clock->now() : QDateTime()); }
    void showFixedHour() override { fixedHour.append(clock ? clock->now() : QDateTime()); }
    void showIdle() override { ++idle; }
    void showLowResolution() override { ++lowResolution; }

    const Clock* clock = nullptr; // records when each notice came
    QList<QDateTime> currentEvents;
    QList<QDateTime> fixedHour;
    int idle = 0;
    int lowResolution = 0;
};

class FakeTrayHost : public TrayHost {
public:
    bool mainWindowVisible() const override { return visible; }
    bool userPasswordSet() const override { return password; }
    void showPasswordWindow() override { ++passwordWindows; }
    // Setting visible here means later mainWindowVisible() calls answer true after the window has
    // been shown.
    void showMainWindow() override
    {
        ++mainWindowShows;
        visible = true;
    }
    bool quietMode() const override { return quiet; }
    void showTipWindow() override { ++tipWindows; }
    // Every command id counts as available unless a test lists it in unavailable.
    bool commandAvailable(int id) const override { return !unavailable.contains(id); }

    QList<int> unavailable;
    bool visible = false;
    bool password = false;
    bool quiet = false;
    int passwordWindows = 0;
    int mainWindowShows = 0;
    int tipWindows = 0;
};

} // namespace pinvara::test
