#pragma once

#include "notify/step_marks.h"

#include <QDateTime>
#include <QObject>
#include <QRect>

class QTimer;

namespace pinvara {

class Clock;
class NoticeRequests;
class SchedulerHost;
class TrayIcon;

// The two timers that drive everything that happens without a user action: the clock timer
// (every second: change of day, fixed-hour and repeated popups, screen and wallpaper checks,
// window geometry and column widths, the hourly task reset, usage time, tray renewal) and the blink
// timer (tray picture, the once-per-run current-items popup).
//
// Steps that fall on an exact second run at the first tick at or after their mark, once per
// period, so a tick that comes late or a busy second never skips them.
class Scheduler : public QObject {
    Q_OBJECT

public:
    Scheduler(Clock& clock, SchedulerHost& host, NoticeRequests& notices, QObject* parent = nullptr);
    ~Scheduler() override;

    // The tray icon whose pictures blink and which is renewed every 19 minutes (where the desktop
    // needs that); its blink interval (set by ref_lst) drives the blink timer. When the blink stops
    // the tray shows its normal picture. May be left unset (tests, no tray).
    void setTrayIcon(TrayIcon* tray);

    // Starts both timers; the session start and the screen size at start-up are taken now.
    void start(const QDateTime& sessionStart, const QSize& startupScreen);
    void stop();
    // Seconds of running time not yet added to the usage time (the part of a minute since the last
    // update), for the end of the session.
    int usageSecondsNotLogged(const QDateTime& now) const;

    // One tick of each handler; the timers call them, tests call them directly.
    void clockTick(); // Timer2_Timer
    // Hands the running time to the visible main window now (it is shown again: the tick leaves
    // a hidden window alone).
    void refreshRunningTime();
    void blinkTick(); // Timer1_Timer

    // Quiet mode: no blinking and no popups while set (the main window's command 33).
    void setQuiet(bool quiet);
    bool isQuiet() const { return quiet_; }

    // The day for which the upcoming list was last built (its owner's readers report it).
    void setCalendarDay(const QDate& day) { calendarDay_ = day; }
    QDate calendarDay() const { return calendarDay_; }

    // A restored database was moved into place at start: no current-items popup in this run.
    void setReplacedDatabase(bool replaced) { replacedDatabase_ = replaced; }
    // Set by the totals routine when every counted category is empty (the idle hint).
    void setEmptyData(bool empty) { emptyData_ = empty; }
    // The lists report a resized column; the widths are saved within 5 seconds.
    void markColumnWidthsChanged() { columnWidthsChanged_ = true; }

    // Blink timer interval in milliseconds; 0 stops it (TrayIcon::ref_lst decides).
    void setBlinkInterval(int milliseconds);
    int blinkInterval() const { return blinkInterval_; }
    bool isBlinkTimerActive() const;

    // Whether the once-per-run current-items popup has been shown (tests, diagnostics).
    bool currentEventsPopupShown() const { return popupShown_; }

private:
    void checkLowResolution(const QDateTime& now, bool visible);
    void checkDayChange(const QDateTime& now);
    void checkScreenAndWallpaper(const QDateTime& now);
    void checkTaskReset(const QDateTime& now);
    void checkFixedHourPopup(const QDateTime& now);
    void checkRepeatedPopup(const QDateTime& now);
    void countActivity(bool visible);
    void checkGeometry(const QDateTime& now, bool visible);
    void checkColumnWidths(const QDateTime& now);
    void checkIdleHint(const QDateTime& now);
    void checkFeedback(const QDateTime& now, bool visible);
    void checkTrayRenewal(const QDateTime& now);
    void checkUsageTime(const QDateTime& now);
    void updateBlinkTimer();

    Clock& clock_;
    SchedulerHost& host_;
    NoticeRequests& notices_;
    TrayIcon* tray_ = nullptr;
    QTimer* clockTimer_;
    QTimer* blinkTimer_;
    int blinkInterval_ = 0;

    QDateTime sessionStart_;
    QSize startupScreen_;
    QDate calendarDay_;
    bool quiet_ = false;
    bool replacedDatabase_ = false;
    bool emptyData_ = false;
    bool columnWidthsChanged_ = false;
    bool idleHintShown_ = false;
    bool popupShown_ = false;
    QDateTime lastUsageUpdate_;
    QDateTime lastCurrentEventsPopup_;
    QDateTime lastFixedHourPopup_;
    bool haveSavedGeometry_ = false;
    QRect savedGeometry_;

    bool lowResolutionChecked_ = false;
    StepMarks taskResetMarks_;
    StepMarks fixedHourMarks_;
    StepMarks trayRenewalMarks_;
    StepMarks fiveSecondMarks_;
    StepMarks tenSecondMarks_;
};

} // namespace pinvara
