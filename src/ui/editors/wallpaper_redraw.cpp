/*
 * Keeps the desktop picture in step with the window's upcoming list and the wallpaper setting.
 * Requests become jobs in a queue (draw, forced draw, removal) that startNext runs one at a time
 * on a low-priority thread, each writing into a shared outcome. When the thread ends, finishRun
 * applies that outcome on the window's thread and the next job starts. Turning the setting off
 * queues a removal; the DrawWallpaper command is enabled only while the setting is on.
 */
#include "ui/editors/wallpaper_redraw.h"

#include "app/data_changes.h"
#include "app/upcoming_list.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "platform/desktop_picture.h"
#include "store/connection.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/message_box.h"
#include "wallpaper/wallpaper_request.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <memory>
#include <utility>

namespace pinvara {

WallpaperRedraw::WallpaperRedraw(Form0& window) : QObject(&window), window_(window)
{
    if (UpcomingList* upcoming = window.upcomingList())
        connect(upcoming, &UpcomingList::changed, this, &WallpaperRedraw::followUpcomingList);
    connect(&settings_changes(), &SettingsChanges::changed, this, &WallpaperRedraw::followSettings);
}

void WallpaperRedraw::followSettings(const Settings& before)
{
    // Compares the settings before the change with the current ones.
    if (before.wallpaper && !settings().wallpaper)
        requestRemoval();
    if (!before.wallpaper && settings().wallpaper)
        forceNextDraw();
    updateCommand();
}

void WallpaperRedraw::followUpcomingList()
{
    // The key of what the wallpaper shows decides whether anything is drawn.
    if (settings().wallpaper)
        request(std::exchange(forceNext_, false));
}

WallpaperRedraw::~WallpaperRedraw()
{
    // The worker only touches its own files and the desktop's settings; let it end cleanly. Its
    // "finished" no longer reaches this object, which deleted it there.
    if (worker_) {
        // The running job is waited for before its thread object is deleted.
        worker_->wait();
        delete worker_;
    }
}

void WallpaperRedraw::request(bool force)
{
    const Job job = force ? Job::ForcedDraw : Job::Draw;
    // A waiting draw covers another; a forced one wins.
    if (!queue_.isEmpty() && queue_.last() != Job::Removal) {
        if (force)
            queue_.last() = Job::ForcedDraw;
    } else {
        queue_ << job;
    }
    startNext();
}

void WallpaperRedraw::requestRemoval()
{
    // Several removals in a row collapse into one.
    if (queue_.isEmpty() || queue_.last() != Job::Removal)
        queue_ << Job::Removal;
    startNext();
}

int WallpaperRedraw::panelHeight() const
{
    const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // The part of the screen below the area windows may use: the panel at the bottom edge.
    return qMax(0, screen->geometry().bottom() - screen->availableGeometry().bottom());
}

void WallpaperRedraw::startNext()
{
    // One worker at a time; its finished handler calls startNext again for the rest of the queue.
    if (worker_ || queue_.isEmpty())
        return;
    const Job job = queue_.takeFirst();
    auto outcome = std::make_shared<WallpaperOutcome>();

    if (job == Job::Removal) {
        const QString userDir = settings().user_dir;
        const QString userPicture = settings().wallpaper_original;
        worker_ = QThread::create([outcome, userDir, userPicture] {
            const auto desktop = desktop_picture_for_session();
            *outcome = restore_user_wallpaper(userDir, userPicture, desktop.get());
        });
    } else {
        // The setting went off after this draw was queued: the job is dropped and the next one
        // tried.
        if (!settings().wallpaper) {
            startNext();
            return;
        }
        WallpaperRequest request;
        try {
            // The request is built here, on the window's thread, from the database and the window;
            // the worker gets its own copy.
            request = wallpaper_request(open_database(), window_.screenSize(), panelHeight(),
                                        appClock().today(), job == Job::ForcedDraw);
        } catch (const std::exception& error) {
            log(log_line(QStringLiteral("Eroare la desenarea wallpaperului: ") +
                         QString::fromUtf8(error.what())));
            startNext();
            return;
        }
        worker_ = QThread::create([outcome, request] {
            const auto desktop = desktop_picture_for_session();
            *outcome = frm_wallpaper(request, desktop.get());
        });
    }
    // The handler runs on this object's thread; the thread is deleted later because it is still
    // delivering finished.
    connect(worker_, &QThread::finished, this, [this, outcome] {
        worker_->deleteLater();
        worker_ = nullptr;
        finishRun(*outcome);
        startNext();
    });
    worker_->start(QThread::LowPriority);
}

void WallpaperRedraw::updateCommand()
{
    if (QAction* action = window_.commandAction(cmd::DrawWallpaper))
        action->setEnabled(settings().wallpaper);
}

void WallpaperRedraw::finishRun(const WallpaperOutcome& outcome)
{
    if (apply_wallpaper_outcome(outcome)) {
        // The setting is off now; the command shows it, and the status bar follows the announcement.
        updateCommand();
        announce_data_change(DataKind::Settings);
        MessageBox::critical(&window_, lang(QStringLiteral("err_nu_gasesc_wall")));
    }
    // Emitted for every job that ran, whatever its result.
    emit finished(outcome.result);
}

} // namespace pinvara
