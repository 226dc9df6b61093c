#pragma once

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

namespace pinvara {

class Clock;
class IconSource;
class Notices;
class Scheduler;
class SchedulerHost;
class TrayHost;
class TrayIcon;

// The notify layer put together for the main window: the scheduler, the notices and the tray icon,
// wired to one another. The main window implements SchedulerHost, TrayHost and IconSource, creates
// one Notifier, connects commandTriggered to its command dispatcher and calls start() at the end
// of its load step.
//
// Wiring done here: the tray's blink interval drives the scheduler's blink timer; the scheduler
// blinks and renews the tray; the tray's missing-tray report shows the "msg_no_tray" notice once;
// the full-hour notice's click and the tray menu's entries arrive as commandTriggered.
class Notifier : public QObject {
    Q_OBJECT

public:
    Notifier(Clock& clock, const IconSource& icons, SchedulerHost& schedulerHost, TrayHost& trayHost,
             QObject* parent = nullptr);
    ~Notifier() override;

    // Registers the tray icon, reads the upcoming list for the blink and starts both timers.
    void start(const QString& applicationTitle, const QDateTime& sessionStart, const QSize& screen);

    Scheduler& scheduler() const { return *scheduler_; }
    Notices& notices() const { return *notices_; }
    TrayIcon& tray() const { return *tray_; }

signals:
    // A command of the tray menu (20, 51, 33, 34, 41) or the full-hour notice's click (20).
    void commandTriggered(int id);

private:
    Clock& clock_;
    Notices* notices_;
    TrayIcon* tray_;
    Scheduler* scheduler_;
};

} // namespace pinvara
