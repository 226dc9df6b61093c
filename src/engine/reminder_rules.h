#pragma once

#include "records/upcoming_row.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

#include <functional>

namespace pinvara {

// How long a reminder is put off.
enum class SnoozeLength { TenMinutes, Hour, UntilMorning };

// When a snooze asked for at `now` ends. "Until morning" is the next day at morningHour (0-23);
// asked in the small hours (before 5 o'clock) and before that hour, it is the same day's morning,
// as the user has not slept yet.
QDateTime snooze_end(SnoozeLength length, const QDateTime& now, int morningHour);

// Hours in which notices wait. A window whose end is before its start runs over midnight
// (22:00 to 07:00); a window that starts and ends at the same time holds no minute.
struct QuietWindow {
    bool enabled = false;
    QTime from;
    QTime to;
};

bool in_quiet_window(const QuietWindow& window, const QTime& time);
// The first moment at or after `now` outside the window (`now` itself when it is outside).
QDateTime quiet_window_end(const QuietWindow& window, const QDateTime& now);

// A clock that moved on by more than this between two ticks of a running program slept (the
// machine was suspended): the time between is a gap like a time switched off.
inline constexpr qint64 kWakeJumpSeconds = 5 * 60;
bool is_wake_jump(const QDateTime& lastTick, const QDateTime& now);

// A reminder that came due while the program was not running (or the machine slept).
struct MissedReminder {
    CurentRow row;
    QDateTime at; // when its notice was due
    bool operator==(const MissedReminder&) const = default;
};

// A snooze that ended: the item, and when it was to come back.
struct EndedSnooze {
    CurentRow row;
    QDateTime until;
};

// Days of a gap longer than this list only their newest days' items.
inline constexpr int kMaxMissedDays = 31;

// The days wholly inside the gap (from, to): after the day the program stopped on and before
// the day it runs again, newest first, at most kMaxMissedDays. The first day was reminded while
// the program ran; today's items are in today's list.
QList<QDate> missed_days(const QDateTime& from, const QDateTime& to);

// What fell due in the gap (from, to]: the items dated on each missed day (from the upcoming list
// of that day, `rowsOfDay`; task alerts carry no day of their own and are left out) and the
// snoozes that ended in it or before it. Newest first; an item is listed once.
QList<MissedReminder> missed_reminders(const QDateTime& from, const QDateTime& to,
                                       const std::function<QList<CurentRow>(const QDate&)>& rowsOfDay,
                                       const QList<EndedSnooze>& snoozes);

} // namespace pinvara
