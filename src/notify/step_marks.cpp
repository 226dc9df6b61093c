/*
 * Implements StepMarks and the mark functions it is built with. Each function maps a moment to the
 * latest mark at or before it, and StepMarks remembers the last mark taken, so each mark runs its
 * step once.
 */
#include "step_marks.h"

namespace pinvara {

void StepMarks::startAt(const QDateTime& from)
{
    taken_ = latest_ ? latest_(from) : QDateTime();
}

QDateTime StepMarks::pending(const QDateTime& now) const
{
    if (!latest_)
        return {};
    const QDateTime mark = latest_(now);
    // After a clock is set back, older marks stay below taken_ and do not run again until a newer
    // mark is reached.
    if (!mark.isValid() || (taken_.isValid() && mark <= taken_))
        return {};
    return mark;
}

QDateTime StepMarks::take(const QDateTime& now)
{
    const QDateTime mark = pending(now);
    if (mark.isValid())
        taken_ = mark;
    return mark;
}

namespace marks {

namespace {

QDateTime startOfHour(const QDateTime& now)
{
    return QDateTime(now.date(), QTime(now.time().hour(), 0), now.timeSpec());
}

// The latest of the marks at these offsets (seconds after the full hour), this hour or the last.
template <size_t N> QDateTime latestHourlyOffset(const QDateTime& now, const int (&offsets)[N])
{
    const QDateTime hour = startOfHour(now);
    // Walks the offsets from the last one backward, so they must be ascending. For tray renewal,
    // 10:40 gives 10:38. At 10:10 no offset has passed this hour, and the line after the loop
    // gives 9:57.
    for (size_t i = N; i-- > 0;) {
        const QDateTime mark = hour.addSecs(offsets[i]);
        if (mark <= now)
            return mark;
    }
    return hour.addSecs(-3600 + offsets[N - 1]);
}

QDateTime latestMultiple(const QDateTime& now, int seconds)
{
    const qint64 epoch = now.toSecsSinceEpoch();
    // Rounds the epoch seconds down; with 5, 10:00:07 gives 10:00:05.
    return QDateTime::fromSecsSinceEpoch(epoch - epoch % seconds, now.timeSpec());
}

} // namespace

QDateTime hourlyTaskReset(const QDateTime& now)
{
    static const int offsets[] = {61};
    return latestHourlyOffset(now, offsets);
}

QDateTime fullHour(const QDateTime& now)
{
    return startOfHour(now);
}

QDateTime trayRenewal(const QDateTime& now)
{
    static const int offsets[] = {19 * 60, 38 * 60, 57 * 60};
    return latestHourlyOffset(now, offsets);
}

QDateTime everyFiveSeconds(const QDateTime& now)
{
    return latestMultiple(now, 5);
}

QDateTime everyTenSeconds(const QDateTime& now)
{
    return latestMultiple(now, 10);
}

bool inTrayRenewalPause(const QDateTime& now)
{
    const int minute = now.time().minute();
    // The first condition excludes minute 0, so only minutes 19, 38 and 57 match.
    return minute != 0 && minute % 19 == 0 && now.time().second() < 3;
}

} // namespace marks

} // namespace pinvara
