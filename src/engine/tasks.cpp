#include "tasks.h"

#include "core/log.h"
#include "records/task.h"

#include <algorithm>

namespace pinvara {

namespace {

// Task dates are local wall-clock values without a zone, so differences are counted on the
// calendar and the clock face, never through UTC (a daylight-saving change must not move a reset).
qint64 wall_seconds_between(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date()) * 86400 + from.time().secsTo(to.time());
}

// How many changes of the hour lie between the two moments (08:59 -> 09:00 is one).
qint64 hour_boundaries_between(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date()) * 24 + (to.time().hour() - from.time().hour());
}

// `day` in the given month, or the month's last day when the month is shorter.
QDate clamped_day(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QDate latest_weekday_on_or_before(const QDate& today, int dayOfWeek)
{
    return today.addDays(-((today.dayOfWeek() - dayOfWeek + 7) % 7));
}

// The day the rhythm is set on in a month: the chosen day, or the month's last day when the month is
// shorter. A task on the 31st starts a new period on 28 February and again on 31 March.
QDate latest_month_day_on_or_before(const QDate& today, int day)
{
    const QDate thisMonth = clamped_day(today.year(), today.month(), day);
    if (thisMonth <= today)
        return thisMonth;
    const QDate previous = today.addMonths(-1);
    return clamped_day(previous.year(), previous.month(), day);
}

QDate first_month_day_after(const QDate& start, int day)
{
    const QDate sameMonth = clamped_day(start.year(), start.month(), day);
    if (sameMonth > start)
        return sameMonth;
    const QDate next = start.addMonths(1);
    return clamped_day(next.year(), next.month(), day);
}

// A chosen 29 February takes 28 February in common years and comes back in leap years.
QDate latest_year_day_on_or_before(const QDate& today, int month, int day)
{
    const QDate thisYear = clamped_day(today.year(), month, day);
    if (thisYear <= today)
        return thisYear;
    return clamped_day(today.year() - 1, month, day);
}

QDate first_year_day_after(const QDate& start, int month, int day)
{
    const QDate sameYear = clamped_day(start.year(), month, day);
    if (sameYear > start)
        return sameYear;
    return clamped_day(start.year() + 1, month, day);
}

} // namespace

bool schimba_status(Database& db, qint64 id, int status, int completed, const QDate& today, bool* hasAlert)
{
    if (hasAlert)
        *hasAlert = false;
    bool found = false;
    const Task task = read_task(db, id, &found);
    if (!found)
        return false;
    const int stored = task.status;
    const int alert = task.alert_task;
    // An in-progress task may be set in progress again to change its percentage.
    if (stored == status && status != kInProgress)
        return false;

    TaskStatusChange change;
    change.status = status;
    change.completed = completed;
    if (status == kCompleted && stored != kCompleted)
        change.completedOn = today;
    change.countsAsSolved = stored != kCompleted;
    update_task_status(db, id, change);
    if (hasAlert)
        *hasAlert = alert != 0;
    return true;
}

QDateTime task_period_restart(int tip_repetare, const QDateTime& start, const QDate& chosenDay,
                              const QDateTime& now)
{
    if (!start.isValid() || !now.isValid())
        return {};
    const QDate today = now.date();
    const QDate startDay = start.date();
    // The start of a period can be a clamped day (28 February for a task on the 31st); the rhythm
    // keeps to the day the user chose.
    const QDate chosen = chosenDay.isValid() ? chosenDay : startDay;
    switch (tip_repetare) {
    case 1: // daily: more than 24 hours
        if (wall_seconds_between(start, now) > 24 * 3600)
            return QDateTime(today, QTime(start.time().hour(), 0));
        return {};
    case 2: // weekly: more than 168 changes of the hour
        if (hour_boundaries_between(start, now) > 168)
            return QDateTime(latest_weekday_on_or_before(today, startDay.dayOfWeek()), QTime(0, 0));
        return {};
    case 3: // monthly: from the first month day of the rhythm after the start
        if (today >= first_month_day_after(startDay, chosen.day()))
            return QDateTime(latest_month_day_on_or_before(today, chosen.day()), QTime(0, 0));
        return {};
    case 4: // yearly: from the first day and month of the rhythm after the start
        if (today >= first_year_day_after(startDay, chosen.month(), chosen.day()))
            return QDateTime(latest_year_day_on_or_before(today, chosen.month(), chosen.day()), QTime(0, 0));
        return {};
    default:
        return {};
    }
}

int prelucreaza_taskuri(Database& db, const QDateTime& now)
{
    QList<TaskRestart> resets;
    for (const Task& task : read_recurring_tasks(db)) {
        // Until a first reset the start itself is the day the user chose.
        const QDate chosenDay = task.zi_repetare.isValid() ? task.zi_repetare : task.datainreg.date();
        const QDateTime restart = task_period_restart(task.tip_repetare, task.datainreg, chosenDay, now);
        if (restart.isValid())
            resets.append({task.id, restart, chosenDay});
    }
    if (!resets.isEmpty())
        restart_task_periods(db, resets);
    log(log_line("Citit status-uri taskuri. Au fost resetate " + QString::number(resets.size()) +
                 " taskuri"));
    return resets.size();
}

QDateTime task_period_start(int tip_repetare, int detail, const QDate& chosenDay, const QDateTime& now)
{
    const QDate today = now.date();
    switch (tip_repetare) {
    case 1:
        return QDateTime(today, QTime(std::clamp(detail, 0, 23), 0));
    case 2:
        return QDateTime(latest_weekday_on_or_before(today, std::clamp(detail, 1, 7)), QTime(0, 0));
    case 3:
        return QDateTime(latest_month_day_on_or_before(today, std::clamp(detail, 1, 31)), QTime(0, 0));
    case 4:
        if (!chosenDay.isValid())
            return {};
        return QDateTime(latest_year_day_on_or_before(today, chosenDay.month(), chosenDay.day()),
                         QTime(0, 0));
    default:
        return {};
    }
}

void sterge_todo(Database& db, qint64 id)
{
    delete_task(db, id);
}

void sterge_lista_todo(Database& db, const QString& list)
{
    delete_task_list(db, list);
}

void seteaza_afisare_lista(Database& db, const QString& list, bool shown)
{
    set_task_list_shown(db, list, shown);
}

} // namespace pinvara
