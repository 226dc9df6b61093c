#pragma once

#include "wallpaper/wallpaper_run.h"

#include <QList>
#include <QObject>

class QThread;

namespace pinvara {

class Form0;
struct Settings;

// Runs the wallpaper calendar for the main window, after every build of the upcoming list: the key and the
// lines are read on the UI thread, the rescale, drawing, saving and setting on a worker thread, and the
// outcome (log lines, key, the message of a missing picture) is applied back on the UI thread. Requests that
// arrive during a run wait for it and are merged, so that one run follows at most.
class WallpaperRedraw final : public QObject {
    Q_OBJECT
public:
    explicit WallpaperRedraw(Form0& window);
    ~WallpaperRedraw() override;

    // Draws the calendar (when the setting `wallpaper` is on); `force` draws even when the key is
    // unchanged.
    void request(bool force);
    // Puts the user's own picture back (the wallpaper has been switched off).
    void requestRemoval();
    // The next draw that follows the upcoming list draws even when the key is unchanged (the
    // wallpaper has just been switched on).
    void forceNextDraw() { forceNext_ = true; }
    bool busy() const { return worker_ != nullptr; }
    // Command 15 is enabled only while the setting `wallpaper` is on: call after it changes.
    void updateCommand();

signals:
    // A run has ended and its outcome is applied.
    void finished(pinvara::WallpaperOutcome::Result result);

private:
    enum class Job { Draw, ForcedDraw, Removal };
    // The calendar on the wallpaper shows the upcoming list: it is drawn again after every build.
    void followUpcomingList();
    // Switched off, the user's own picture comes back at once; switched on, the next draw happens
    // even when the key is unchanged.
    void followSettings(const Settings& before);
    void startNext();
    void finishRun(const WallpaperOutcome& outcome);
    int panelHeight() const;

    Form0& window_;
    QThread* worker_ = nullptr;
    QList<Job> queue_;
    bool forceNext_ = false;
};

} // namespace pinvara
