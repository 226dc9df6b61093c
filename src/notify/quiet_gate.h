#pragma once

#include "engine/reminder_rules.h"
#include "notify/scheduler_host.h"
#include "records/upcoming_row.h"

#include <QList>
#include <QObject>

#include <functional>

class QTimer;

namespace pinvara {

class Clock;
class Notices;
class ReminderBook;
struct Settings;

// The quiet hours the options set.
QuietWindow quiet_window_of(const Settings& settings);

// Says whether notices wait now: in the quiet hours of the options, or while the desktop is in
// do-not-disturb.
class QuietGate {
public:
    explicit QuietGate(Clock& clock);

    // Asks the desktop whether it is in do-not-disturb; unset, it never is.
    void setDesktopDoNotDisturb(std::function<bool()> ask) { desktopDoNotDisturb_ = std::move(ask); }
    bool holds() const;

private:
    Clock& clock_;
    std::function<bool()> desktopDoNotDisturb_;
};

// The notices the scheduler and the reminders ask for, passed through the quiet gate: while it
// holds, a reminder notice waits and comes once after; a full-hour notice is dropped (a past hour
// is not told), as it is when it would replace reminders on screen. Reminders put off or answered
// "done" today are left out of the current items.
class GatedNotices : public QObject, public NoticeRequests {
    Q_OBJECT

public:
    // Shows what the book says is due: snoozes that ended, what was missed while off.
    GatedNotices(Notices& notices, ReminderBook& book, QuietGate& gate, QObject* parent = nullptr);

    void showCurrentEvents() override;
    void showCurrentEvents(const QList<CurentRow>& rows);
    void showFixedHour() override;
    void showIdle() override;
    void showLowResolution() override;
    // Items whose snooze ended.
    void showReturned(const QList<CurentRow>& rows);
    // What came due while the program was off.
    void showAway(const QList<MissedReminder>& missed);

    // Drives the reminders once a second: the book's tick, then what waited behind the gate.
    void start();
    void tick();
    bool isHolding() const;

private:
    void release();
    // The returned items as the upcoming list shows them now.
    static QList<CurentRow> as_listed_now(const QList<CurentRow>& rows);

    Notices& notices_;
    ReminderBook& book_;
    QuietGate& gate_;
    QTimer* timer_;
    bool heldCurrent_ = false;
    bool heldIdle_ = false;
    bool heldLowResolution_ = false;
    QList<CurentRow> heldReturned_;
    QList<MissedReminder> heldAway_;
};

} // namespace pinvara
