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

// Plain coloured squares for every name; records what was asked for.
class FakeIcons : public IconSource {
public:
    QIcon icon(const QString& fileName) const override
    {
        asked.append(fileName);
        return QIcon(pixmap(fileName, 16));
    }
    QPixmap pixmap(const QString& fileName, int size) const override
    {
        asked.append(fileName);
        if (fileName == "x.pvb" || missing.contains(fileName))
            return {};
        QPixmap picture(size > 0 ? size : 16, size > 0 ? size : 16);
        picture.fill(fileName.contains("rosu") ? Qt::red : Qt::darkBlue);
        return picture;
    }
    mutable QStringList asked;
    QStringList missing;
};

class FakeSchedulerHost : public SchedulerHost {
public:
    bool mainWindowVisible() const override { return visible; }
    bool mainWindowMinimized() const override { return minimized; }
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
    void dayChanged(const QDate& today) override { dayChanges.append(today); }
    void saveColumnWidths() override { ++columnWidthSaves; }
    void resetRecurringTasks(const QDateTime& now) override { taskResets.append(now); }
    void logUsageMinute() override { ++usageMinutes; }
    void redrawWallpaper() override { ++wallpaperRedraws; }
    std::optional<QString> desktopWallpaper() const override { return wallpaper; }

    bool visible = true;
    bool minimized = false;
    bool editorOpen = false;
    QRect geometry{100, 100, 746, 574};
    QSize screen{1280, 1024};
    std::optional<QString> wallpaper;
    qint64 lastRunningTime = -1;
    QList<QDate> dayChanges;
    int columnWidthSaves = 0;
    QList<QDateTime> taskResets;
    int usageMinutes = 0;
    int wallpaperRedraws = 0;
};

class FakeNotices : public NoticeRequests {
public:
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
    void showMainWindow() override
    {
        ++mainWindowShows;
        visible = true;
    }
    bool quietMode() const override { return quiet; }
    void showTipWindow() override { ++tipWindows; }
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
