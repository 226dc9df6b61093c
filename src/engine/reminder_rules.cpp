/*
 * Time rules for reminders, with no shared state: when a snooze ends, whether a time falls in a
 * quiet window and when it ends, whether the clock jumped on wake, and what came due in a gap.
 * missed_reminders puts ended snoozes first, then walks missed_days, asking the caller's rowsOfDay
 * for each day.
 */
#include "engine/reminder_rules.h"

#include <algorithm>

namespace pinvara {

namespace {

constexpr int kSmallHoursEnd = 5;

} // namespace

QDateTime snooze_end(SnoozeLength length, const QDateTime& now, int morningHour)
{
    switch (length) {
    case SnoozeLength::TenMinutes:
        return now.addSecs(10 * 60);
    case SnoozeLength::Hour:
        return now.addSecs(60 * 60);
    case SnoozeLength::UntilMorning:
        break;
    }
    // An out-of-range hour is clamped. At 02:30 with hour 8, the snooze ends at 08:00 the same
    // day; at 06:00, or at 03:00 with hour 2, it ends the next day.
    const QTime morning(qBound(0, morningHour, 23), 0);
    const bool stillNight = now.time().hour() < kSmallHoursEnd && now.time() < morning;
    const QDate day = stillNight ? now.date() : now.date().addDays(1);
    return QDateTime(day, morning);
}

bool in_quiet_window(const QuietWindow& window, const QTime& time)
{
    if (!window.enabled || !window.from.isValid() || !window.to.isValid() || window.from == window.to)
        return false;
    if (window.from < window.to)
        return time >= window.from && time < window.to;
    // Over midnight: with 22:00 to 07:00, 23:00 and 06:59 are inside, 07:00 is not.
    return time >= window.from || time < window.to;
}

QDateTime quiet_window_end(const QuietWindow& window, const QDateTime& now)
{
    if (!in_quiet_window(window, now.time()))
        return now;
    // Inside a window over midnight before midnight, it ends the next day.
    const QDate day = now.time() >= window.to ? now.date().addDays(1) : now.date();
    return QDateTime(day, window.to);
}

bool is_wake_jump(const QDateTime& lastTick, const QDateTime& now)
{
    return lastTick.isValid() && now.isValid() && lastTick.secsTo(now) > kWakeJumpSeconds;
}

QList<QDate> missed_days(const QDateTime& from, const QDateTime& to)
{
    QList<QDate> days;
    if (!from.isValid() || !to.isValid() || from >= to)
        return days;
    // Walks back from the day before `to`'s date to the day after `from`'s date; from Monday 20:00
    // to Thursday 09:00 this gives Wednesday, then Tuesday, and consecutive days give none.
    for (QDate day = to.date().addDays(-1); day > from.date() && days.size() < kMaxMissedDays;
         day = day.addDays(-1))
        days.append(day);
    return days;
}

QList<MissedReminder> missed_reminders(const QDateTime& from, const QDateTime& to,
                                       const std::function<QList<CurentRow>(const QDate&)>& rowsOfDay,
                                       const QList<EndedSnooze>& snoozes)
{
    QList<MissedReminder> missed;
    // Items match on kind, id and date, so one item on two days is listed twice.
    const auto listed = [&missed](const CurentRow& row) {
        return std::any_of(missed.cbegin(), missed.cend(), [&row](const MissedReminder& m) {
            return m.row.tip == row.tip && m.row.id == row.id && m.row.data == row.data;
        });
    };
    for (const EndedSnooze& snooze : snoozes) {
        // Snoozes have no lower bound and come first, so a snoozed item keeps its snooze time, not
        // its day's midnight.
        if (snooze.until <= to && !listed(snooze.row))
            missed.append({snooze.row, snooze.until});
    }
    if (rowsOfDay) {
        for (const QDate& day : missed_days(from, to)) {
            for (const CurentRow& row : rowsOfDay(day)) {
                if (row.tip != kCurentTask && row.data == day && !listed(row))
                    missed.append({row, QDateTime(day, QTime(0, 0))});
            }
        }
    }
    // Stable, so rows of one day keep the order rowsOfDay gave them.
    std::stable_sort(missed.begin(), missed.end(),
                     [](const MissedReminder& a, const MissedReminder& b) { return a.at > b.at; });
    return missed;
}

} // namespace pinvara
