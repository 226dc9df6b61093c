/*
 * Builds the notify layer's three parts as Qt children of the Notifier and wires them together.
 * Tray commands and the full-hour notice's click leave as commandTriggered, and the tray's missing
 * report shows a plain notice. start() then loads the tray and starts the scheduler.
 */
#include "notifier.h"

#include "core/clock.h"
#include "core/language.h"
#include "notify/notices.h"
#include "notify/scheduler.h"
#include "notify/tray_icon.h"

namespace pinvara {

namespace {
constexpr int kNoTrayNoticeWidth = 340;
constexpr int kNoTrayNoticeMs = 14000;
} // namespace

// Members are built in declaration order, so notices_ exists before the scheduler takes a
// reference to it, and tray_ exists before setTrayIcon.
Notifier::Notifier(Clock& clock, const IconSource& icons, SchedulerHost& schedulerHost, TrayHost& trayHost,
                   QObject* parent)
    : QObject(parent), clock_(clock), notices_(new Notices(clock, icons, this)),
      tray_(new TrayIcon(icons, trayHost, this)),
      scheduler_(new Scheduler(clock, schedulerHost, *notices_, this))
{
    scheduler_->setTrayIcon(tray_);
    connect(tray_, &TrayIcon::commandTriggered, this, &Notifier::commandTriggered);
    connect(notices_, &Notices::showProgramRequested, this,
            [this] { emit commandTriggered(kTrayShowProgram); });
    connect(tray_, &TrayIcon::trayMissing, this,
            [this] { notices_->showMessage(lang("msg_no_tray"), kNoTrayNoticeWidth, kNoTrayNoticeMs); });
}

Notifier::~Notifier() = default;

void Notifier::start(const QString& applicationTitle, const QDateTime& sessionStart, const QSize& screen)
{
    tray_->load(applicationTitle);
    // The tray reads today's upcoming list before the scheduler starts, so the first blink already
    // has data.
    tray_->ref_lst(clock_.today());
    scheduler_->start(sessionStart, screen);
}

} // namespace pinvara
