/*
 * Drives the program's unattended work from two Qt timers: a precise one-second clock timer whose
 * tick runs a fixed sequence of checks, and a blink timer that toggles the tray picture and may
 * show the once-per-run current-items popup. clockTick reads the clock once and hands that moment
 * to every check. Steps tied to exact seconds use StepMarks, and interval steps compare against
 * stored timestamps. The host and notice interfaces do the window work. start() must come first,
 * because it fixes the session start, primes the marks and starts the clock timer, and the blink
 * timer runs only while the clock timer is active.
 */
#include "scheduler.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/session.h"
#include "core/settings.h"
#include "notify/scheduler_host.h"
#include "notify/tray_icon.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

namespace pinvara {

namespace {

// Screens narrower than this get the low-resolution notice (a 1024-pixel screen passes).
constexpr int kMinimumScreenWidth = 1020;
// The fixed-hour notice shows within the first minute of the hour and not twice in it.
constexpr int kFixedHourWindowSeconds = 60;
// A fixed-hour notice shown at most this many seconds ago blocks another; one at 10:00:05 blocks
// until 10:01:45.
constexpr int kFixedHourGapSeconds = 100;
// The low-resolution check waits this long after session start and then runs only once.
constexpr int kLowResolutionDelaySeconds = 60;
// A usage minute is logged once 61 seconds have passed since the last one, and the unlogged
// remainder is capped at the same value.
constexpr int kUsageMinuteSeconds = 61;
// The idle hint may appear once the session has run longer than this, and only when the data is
// empty.
constexpr int kIdleHintSeconds = 1800;
// The feedback request is not considered before the session has run this long.
constexpr int kFeedbackAfterSeconds = 2500;
// After a feedback request, a new one waits more than this many days.
constexpr int kFeedbackEveryDays = 10;

// The result is cleaned so that it compares equal to the desktop's picture path after that path is
// cleaned too.
QString ownWallpaperPath()
{
    return QDir::cleanPath(QDir(settings().user_dir).filePath("temp/Pinvara Wallpaper.bmp"));
}

} // namespace

// The timers are parented to this object, so Qt deletes them with it. Each StepMarks gets the mark
// function of its step.
Scheduler::Scheduler(Clock& clock, SchedulerHost& host, NoticeRequests& notices, QObject* parent)
    : QObject(parent), clock_(clock), host_(host), notices_(notices), clockTimer_(new QTimer(this)),
      blinkTimer_(new QTimer(this)), taskResetMarks_(marks::hourlyTaskReset),
      fixedHourMarks_(marks::fullHour), trayRenewalMarks_(marks::trayRenewal),
      fiveSecondMarks_(marks::everyFiveSeconds), tenSecondMarks_(marks::everyTenSeconds)
{
    // countActivity adds one second per tick, so a coarse timer that drifts would skew the
    // activity counts.
    clockTimer_->setTimerType(Qt::PreciseTimer);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &Scheduler::clockTick);
    // The blink timer gets no interval here; updateBlinkTimer starts it with blinkInterval_.
    connect(blinkTimer_, &QTimer::timeout, this, &Scheduler::blinkTick);
}

Scheduler::~Scheduler() = default;

void Scheduler::setTrayIcon(TrayIcon* tray)
{
    // Removes every connection from the old tray to this object, including the destroyed lambda,
    // so a replaced tray neither drives the interval nor clears tray_.
    if (tray_)
        disconnect(tray_, nullptr, this, nullptr);
    tray_ = tray;
    if (tray_) {
        connect(tray_, &TrayIcon::blinkIntervalChanged, this, &Scheduler::setBlinkInterval);
        // Clears the pointer when the tray dies, so later ticks skip it instead of using a deleted
        // object.
        connect(tray_, &QObject::destroyed, this, [this] { tray_ = nullptr; });
        // Takes over the tray's current blink decision at once instead of waiting for its next
        // change.
        setBlinkInterval(tray_->blink().intervalMs);
    }
}

void Scheduler::start(const QDateTime& sessionStart, const QSize& startupScreen)
{
    sessionStart_ = sessionStart;
    startupScreen_ = startupScreen;
    lastUsageUpdate_ = sessionStart;
    // A day ago: the repeated popup announces what is due shortly after start, then every interval.
    lastCurrentEventsPopup_ = sessionStart.addDays(-1);
    // A day already given through setCalendarDay is kept.
    if (!calendarDay_.isValid())
        calendarDay_ = sessionStart.date();
    // Marks that fell before start are not due; the full hour is, within its minute.
    taskResetMarks_.startAt(sessionStart);
    trayRenewalMarks_.startAt(sessionStart);
    fiveSecondMarks_.startAt(sessionStart);
    tenSecondMarks_.startAt(sessionStart);
    clockTimer_->start();
    // This comes after the clock timer starts, because the blink timer is wanted only while that
    // timer is active.
    updateBlinkTimer();
}

void Scheduler::stop()
{
    clockTimer_->stop();
    blinkTimer_->stop();
}

int Scheduler::usageSecondsNotLogged(const QDateTime& now) const
{
    if (!lastUsageUpdate_.isValid())
        return 0;
    // Example: last update at 10:00:00 and now 10:00:45 gives 45. A clock set back gives 0, and
    // any gap over 61 seconds gives 61.
    return int(std::clamp<qint64>(lastUsageUpdate_.secsTo(now), 0, kUsageMinuteSeconds));
}

void Scheduler::setQuiet(bool quiet)
{
    quiet_ = quiet;
    updateBlinkTimer();
}

void Scheduler::setBlinkInterval(int milliseconds)
{
    // A negative interval counts as 0, which stops the blink.
    blinkInterval_ = qMax(0, milliseconds);
    updateBlinkTimer();
}

bool Scheduler::isBlinkTimerActive() const
{
    return blinkTimer_->isActive();
}

void Scheduler::updateBlinkTimer()
{
    const bool wanted = clockTimer_->isActive() && !quiet_ && blinkInterval_ > 0;
    if (!wanted) {
        const bool wasBlinking = blinkTimer_->isActive();
        blinkTimer_->stop();
        // A blink stopped halfway (quiet mode) would leave the alternate picture in the tray.
        if (wasBlinking && tray_)
            tray_->showNormalPicture();
        return;
    }
    // It is called every tick, so it restarts only on a change; with a 1500 ms interval, a restart
    // every second would keep the timer from ever firing.
    if (!blinkTimer_->isActive() || blinkTimer_->interval() != blinkInterval_)
        blinkTimer_->start(blinkInterval_);
}

void Scheduler::clockTick()
{
    const QDateTime now = clock_.now();
    const bool visible = host_.mainWindowVisible();
    checkLowResolution(now, visible);
    // A hidden window is not updated; refreshRunningTime catches up when it is shown again.
    if (visible)
        host_.showRunningTime(sessionStart_.secsTo(now));
    // This runs before the popup checks, so in the tick that crosses midnight the host has been
    // told of the new day before any popup.
    checkDayChange(now);
    checkScreenAndWallpaper(now);
    checkTaskReset(now);
    checkFixedHourPopup(now);
    checkRepeatedPopup(now);
    updateBlinkTimer();
    countActivity(visible);
    checkGeometry(now, visible);
    checkIdleHint(now);
    checkFeedback(now, visible);
    checkTrayRenewal(now);
    checkUsageTime(now);
}

void Scheduler::refreshRunningTime()
{
    // sessionStart_ is invalid before start(), so nothing is shown then.
    if (sessionStart_.isValid() && host_.mainWindowVisible())
        host_.showRunningTime(sessionStart_.secsTo(clock_.now()));
}

void Scheduler::checkLowResolution(const QDateTime& now, bool visible)
{
    // This runs once, at the first tick 60 seconds or more into the session. If the window is
    // hidden at that tick, no notice ever follows.
    if (lowResolutionChecked_ || sessionStart_.secsTo(now) < kLowResolutionDelaySeconds)
        return;
    lowResolutionChecked_ = true;
    if (visible && host_.screenSize().width() < kMinimumScreenWidth && settings().afiseaza_warning_rezolutie)
        notices_.showLowResolution();
}

void Scheduler::checkDayChange(const QDateTime& now)
{
    const QDate today = now.date();
    // Any difference counts, so a clock set back a day also starts a new day.
    if (calendarDay_.daysTo(today) == 0)
        return;
    session_log::applySizeLimit();
    log(log_line("S-a schimbat ziua curenta"));
    calendarDay_ = today;
    host_.newDay(today);
}

void Scheduler::checkScreenAndWallpaper(const QDateTime& now)
{
    const QSize screen = host_.screenSize();
    // The screen size is compared every tick, not only on the ten-second mark.
    if (screen != startupScreen_ && settings().wallpaper) {
        // Once per change: the new size is the one the wallpaper is now drawn for.
        startupScreen_ = screen;
        host_.redrawWallpaper();
    }
    // The mark is taken even when the settings below then skip the check.
    if (!tenSecondMarks_.take(now).isValid())
        return;
    if (!settings().wallpaper || settings().cheie_control == 0)
        return;
    const std::optional<QString> current = host_.desktopWallpaper();
    if (!current)
        return;
    if (QDir::cleanPath(QDir::fromNativeSeparators(*current)) != ownWallpaperPath()) {
        log(log_line("Gasit alt wallpaper"));
        host_.redrawWallpaper();
    }
}

void Scheduler::checkTaskReset(const QDateTime& now)
{
    // The marks are primed at start, so a program started at 10:30 first resets tasks at 11:01:01.
    if (taskResetMarks_.take(now).isValid())
        host_.resetRecurringTasks(now);
}

void Scheduler::checkFixedHourPopup(const QDateTime& now)
{
    // pending() is used instead of take(), so quiet mode or the setting being off does not use up
    // the hour; when quiet ends at 10:00:30, the notice still shows.
    const QDateTime mark = fixedHourMarks_.pending(now);
    if (!mark.isValid())
        return;
    // The marks are not primed in start(), so starting at 10:00:20 still shows the 10:00 notice.
    if (mark.secsTo(now) >= kFixedHourWindowSeconds) {
        // The hour's minute has gone by (the program was asleep or quiet): not due any more.
        fixedHourMarks_.markTaken(mark);
        return;
    }
    if (!settings().popup_ora_fixa || quiet_)
        return;
    // Returning here leaves the mark pending, and it is dropped once its minute has passed.
    if (lastFixedHourPopup_.isValid() && lastFixedHourPopup_.secsTo(now) <= kFixedHourGapSeconds)
        return;
    fixedHourMarks_.markTaken(mark);
    lastFixedHourPopup_ = now;
    notices_.showFixedHour();
}

void Scheduler::checkRepeatedPopup(const QDateTime& now)
{
    const Settings& s = settings();
    if (!s.popup_evenimente || !s.popup_evenimente_repetare || quiet_)
        return;
    // The hours setting is read as at least 1. The popup shows once more than that many seconds
    // have passed.
    const qint64 interval = qint64(qMax(1, s.popup_evenimente_repetare_ore)) * 3600;
    if (lastCurrentEventsPopup_.secsTo(now) <= interval)
        return;
    // The time is updated even when a replaced database suppresses the popup, so the interval
    // keeps running.
    lastCurrentEventsPopup_ = now;
    if (!replacedDatabase_)
        notices_.showCurrentEvents();
}

void Scheduler::countActivity(bool visible)
{
    // Each tick adds one second while the main window is visible or an editor is open.
    if (visible || host_.editorWindowOpen()) {
        ++session().sessionActiveSeconds;
        ++session().activeSeconds;
    }
}

void Scheduler::checkGeometry(const QDateTime& now, bool visible)
{
    if (!fiveSecondMarks_.take(now).isValid())
        return;
    const WindowGeometry geometry = host_.mainWindowGeometry();
    // The first pass only records a baseline, so the geometry at start is never written back as a
    // change.
    if (!haveSavedGeometry_) {
        savedGeometry_ = geometry.rect;
        haveSavedGeometry_ = true;
    } else if (visible && !host_.mainWindowMinimized() && geometry.rect != savedGeometry_) {
        log(log_line("S-a schimbat dimensiunea sau pozitia ferestrei principale... salvez"));
        salveaza_pozitie_fereastra(geometry);
        savedGeometry_ = geometry.rect;
    }
    // Column widths are checked on the same five-second mark.
    checkColumnWidths(now);
}

void Scheduler::checkColumnWidths(const QDateTime& now)
{
    Q_UNUSED(now);
    if (!columnWidthsChanged_)
        return;
    // The flag is cleared first. The host returns false when no width really changed, and then
    // nothing is logged.
    columnWidthsChanged_ = false;
    if (host_.saveColumnWidths())
        log(log_line("S-a schimbat dimensiunea coloanelor... salvez"));
}

void Scheduler::checkIdleHint(const QDateTime& now)
{
    if (emptyData_ && !idleHintShown_ && sessionStart_.secsTo(now) > kIdleHintSeconds) {
        idleHintShown_ = true;
        notices_.showIdle();
    }
}

void Scheduler::checkFeedback(const QDateTime& now, bool visible)
{
    Settings& s = settings();
    if (s.feedback || sessionStart_.secsTo(now) <= kFeedbackAfterSeconds)
        return;
    if (s.feedback_date.isValid() && s.feedback_date.daysTo(now) <= kFeedbackEveryDays)
        return;
    if (!host_.feedbackHourAllows(now) || visible || host_.editorWindowOpen())
        return;
    // The date is saved before the window opens, so the next request waits from this moment. The
    // default host's feedbackHourAllows returns false, which stops the request at the check above.
    s.feedback_date = now;
    save_settings_record();
    host_.showFeedbackWindow();
}

void Scheduler::checkTrayRenewal(const QDateTime& now)
{
    // The mark is taken even without a tray.
    if (trayRenewalMarks_.take(now).isValid() && tray_)
        tray_->renew();
}

void Scheduler::checkUsageTime(const QDateTime& now)
{
    // Example: a minute logged at 10:00:00 makes the next one due at 10:01:01, and the one after
    // at 10:02:02.
    if (lastUsageUpdate_.secsTo(now) >= kUsageMinuteSeconds) {
        host_.logUsageMinute();
        lastUsageUpdate_ = now;
    }
}

void Scheduler::blinkTick()
{
    const QDateTime now = clock_.now();
    // During the first three seconds of minutes 19, 38 and 57, a tray that renews periodically is
    // left alone, picture included.
    if (tray_ && tray_->renewsPeriodically() && marks::inTrayRenewalPause(now))
        return;
    if (tray_)
        tray_->toggle();
    const Settings& s = settings();
    const int itemCount = tray_ ? tray_->itemCount() : 0;
    // This popup applies only when repetition is off. It needs more than one second of session, at
    // least one tray item, and no replaced database.
    if (!s.popup_evenimente_repetare && sessionStart_.secsTo(now) > 1 && !popupShown_ && itemCount > 0 &&
        !replacedDatabase_) {
        if (s.popup_evenimente)
            notices_.showCurrentEvents();
        // popupShown_ is set even when popup_evenimente is off, so the popup is not retried later
        // in the run.
        lastCurrentEventsPopup_ = now;
        popupShown_ = true;
    }
}

} // namespace pinvara
