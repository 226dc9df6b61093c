#pragma once

#include "engine/reminder_rules.h"
#include "notify/reminder_action.h"
#include "records/reminder_hold.h"
#include "records/upcoming_row.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

namespace pinvara {

class Clock;

// Keeps the answers given to reminders in the user's database, so that a snooze comes back at its
// time even after a restart, and finds what came due while the program was off or the machine
// slept. It decides nothing about how a notice looks: it says what is to be shown (signals), and
// whoever shows notices asks it which items may be reminded now.
class ReminderBook : public QObject, public ReminderActions {
    Q_OBJECT

public:
    // The upcoming list of another day (the catch-up reads the items dated on each missed day).
    using RowsOfDay = std::function<QList<CurentRow>(const QDate&)>;

    explicit ReminderBook(Clock& clock, QObject* parent = nullptr);

    // By default the list of a day is built in the table curent, which is built for today again
    // afterwards.
    void setRowsOfDay(RowsOfDay rowsOfDay) { rowsOfDay_ = std::move(rowsOfDay); }

    // ReminderActions: answers given on a notice (the program's own or the desktop's).
    void apply(ReminderAction action, const QList<ReminderRef>& items) override;

    // The rows that may be reminded now: neither put off nor answered "done" today.
    QList<CurentRow> remindable(const QList<CurentRow>& rows) const;

    // Every snooze waiting, soonest first (the tray's "Snoozed" menu).
    QList<SnoozedReminder> snoozed() const;
    // Brings a snooze's end to now: the item comes back at the next tick.
    void bringForward(int tip, qint64 id);
    // Drops a snooze; the item is not reminded again today.
    void cancel(int tip, qint64 id);

    // At start: what fell due since the program last ran.
    void start();
    // Every second while the program runs: snoozes that end, a jump of the clock (a wake from
    // suspend), the mark of the program running (each minute).
    void tick();

signals:
    // Snoozes ended while the program ran: remind these again.
    void snoozesEnded(const QList<pinvara::CurentRow>& rows);
    // What came due while the program was off (or the machine slept), newest first. Shown once.
    void missedWhileAway(const QList<pinvara::MissedReminder>& missed);
    // A snooze was added, ended, brought forward or cancelled.
    void snoozesChanged();
    // A task was marked done from a notice.
    void tasksChanged();
    // "Open" was chosen on a notice.
    void openRequested(const QList<pinvara::ReminderRef>& items);

private:
    void catchUp(const QDateTime& from, const QDateTime& to);
    QList<CurentRow> rowsOfDay(const QDate& day) const;
    void snooze(SnoozeLength length, const QList<ReminderRef>& items);
    void done(const QList<ReminderRef>& items);

    Clock& clock_;
    RowsOfDay rowsOfDay_;
    QDateTime lastTick_;
    QDateTime lastAliveWritten_;
    bool tickFailing_ = false;
};

} // namespace pinvara
