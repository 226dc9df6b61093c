/*
 * Keeps the reminder state in the database: snoozes with their end times, "done today" marks, and
 * a last-alive timestamp. apply() turns a user's answer into a snooze, a done mark or
 * openRequested, and remindable() filters list rows for the gate. start() catches up from the
 * last-alive mark to now, and tick(), called every second, picks up ended snoozes and refreshes
 * the mark. After a wake jump, tick() catches up instead. Database failures are logged and the
 * method returns without emitting its usual signals.
 */
#include "notify/reminder_book.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/tasks.h"
#include "engine/upcoming.h"
#include "store/connection.h"
#include "store/database.h"

#include <algorithm>

namespace pinvara {

namespace {

// The mark of the program running is written this often: a stop loses at most this much of it.
constexpr qint64 kAliveEverySeconds = 60;

void logFailure(const char* what, const std::exception& error)
{
    log(log_line(QString::fromLatin1(what) + QString::fromUtf8(error.what())));
}

CurentRow rowOf(const SnoozedReminder& snooze)
{
    // The row is rebuilt from what the snooze stored, with an empty last field, so an ended snooze
    // can be shown even after its item left the list.
    return CurentRow{snooze.name, snooze.day, snooze.id, snooze.tip, QString()};
}

} // namespace

ReminderBook::ReminderBook(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

void ReminderBook::apply(ReminderAction action, const QList<ReminderRef>& items)
{
    // An empty item list writes nothing and emits nothing.
    if (items.isEmpty())
        return;
    switch (action) {
    case ReminderAction::SnoozeTenMinutes:
        snooze(SnoozeLength::TenMinutes, items);
        break;
    case ReminderAction::SnoozeHour:
        snooze(SnoozeLength::Hour, items);
        break;
    case ReminderAction::SnoozeUntilMorning:
        snooze(SnoozeLength::UntilMorning, items);
        break;
    case ReminderAction::Done:
        done(items);
        break;
    // Open writes nothing; it is only forwarded.
    case ReminderAction::Open:
        emit openRequested(items);
        break;
    }
}

void ReminderBook::snooze(SnoozeLength length, const QList<ReminderRef>& items)
{
    // One end time is computed for every item in the answer.
    const QDateTime until = snooze_end(length, clock_.now(), settings().snooze_morning_hour);
    try {
        Database& db = open_database();
        Transaction transaction(db);
        for (const ReminderRef& item : items)
            write_snoozed_reminder(db, SnoozedReminder{item.tip, item.id, item.data,
                                                       upcoming_item_name(db, item.tip, item.id), until});
        // commit is reached only after every item was written; the log line and snoozesChanged
        // follow only on success.
        transaction.commit();
    } catch (const std::exception& error) {
        logFailure("Amanarea nu a putut fi salvata: ", error);
        return;
    }
    log(log_line(QStringLiteral("Amanat %1 memento(uri) pana la %2")
                     .arg(items.size())
                     .arg(until.toString(QStringLiteral("yyyy-MM-dd HH:mm")))));
    emit snoozesChanged();
}

void ReminderBook::done(const QList<ReminderRef>& items)
{
    const QDate today = clock_.today();
    bool tasks = false;
    try {
        Database& db = open_database();
        for (const ReminderRef& item : items) {
            delete_snoozed_reminder(db, item.tip, item.id);
            if (item.tip == kCurentTask)
                tasks = schimba_status(db, item.id, kCompleted, 100, today, nullptr) || tasks;
            else
                write_reminder_done(db, item.tip, item.id, today);
        }
    } catch (const std::exception& error) {
        logFailure("Raspunsul la memento nu a putut fi salvat: ", error);
        return;
    }
    emit snoozesChanged();
    if (tasks)
        emit tasksChanged();
}

QList<CurentRow> ReminderBook::remindable(const QList<CurentRow>& rows) const
{
    const QDateTime now = clock_.now();
    const QDate today = now.date();
    QList<CurentRow> kept;
    try {
        Database& db = open_database();
        const QList<SnoozedReminder> snoozes = read_snoozed_reminders(db);
        for (const CurentRow& row : rows) {
            const bool putOff = std::any_of(snoozes.cbegin(), snoozes.cend(), [&](const SnoozedReminder& s) {
                // A snooze hides the row only while its end is later than now; an ended snooze not
                // yet taken by tick() does not hide it.
                return s.tip == row.tip && s.id == row.id && s.until > now;
            });
            if (!putOff && !is_reminder_done(db, row.tip, row.id, today))
                kept.append(row);
        }
    } catch (const std::exception& error) {
        // Better a reminder too many than one lost.
        logFailure("Amanarile nu au putut fi citite: ", error);
        // On failure every row passes unfiltered.
        return rows;
    }
    return kept;
}

QList<SnoozedReminder> ReminderBook::snoozed() const
{
    try {
        return read_snoozed_reminders(open_database());
    } catch (const std::exception& error) {
        logFailure("Amanarile nu au putut fi citite: ", error);
        return {};
    }
}

void ReminderBook::bringForward(int tip, qint64 id)
{
    try {
        Database& db = open_database();
        for (SnoozedReminder snooze : read_snoozed_reminders(db)) {
            if (snooze.tip == tip && snooze.id == id) {
                // The end is set to now and tick() runs at once, so the item goes through the same
                // path as a snooze that ended on its own.
                snooze.until = clock_.now();
                write_snoozed_reminder(db, snooze);
            }
        }
    } catch (const std::exception& error) {
        logFailure("Amanarea nu a putut fi schimbata: ", error);
        return;
    }
    tick();
}

void ReminderBook::cancel(int tip, qint64 id)
{
    try {
        Database& db = open_database();
        Transaction transaction(db);
        delete_snoozed_reminder(db, tip, id);
        // Cancelling also marks the item done for today, so it is not reminded again today.
        write_reminder_done(db, tip, id, clock_.today());
        transaction.commit();
    } catch (const std::exception& error) {
        logFailure("Amanarea nu a putut fi anulata: ", error);
        return;
    }
    emit snoozesChanged();
}

QList<CurentRow> ReminderBook::rowsOfDay(const QDate& day) const
{
    // The rowsOfDay_ callback, when set, replaces the database. Otherwise the stored list is
    // rebuilt for that day and then read back.
    if (rowsOfDay_)
        return rowsOfDay_(day);
    Database& db = open_database();
    lista_curenta(db, day);
    return read_curent(db);
}

void ReminderBook::start()
{
    const QDateTime now = clock_.now();
    std::optional<QDateTime> last;
    try {
        last = read_last_alive(open_database());
    } catch (const std::exception& error) {
        logFailure("Ultima rulare nu a putut fi citita: ", error);
    }
    // A first start (or a clock set back) has no gap; snoozes that ended meanwhile still count.
    catchUp(last && *last < now ? *last : now, now);
}

void ReminderBook::tick()
{
    const QDateTime now = clock_.now();
    if (is_wake_jump(lastTick_, now)) {
        log(log_line(QStringLiteral("Ceasul a sarit inainte (revenire din suspendare)")));
        const QDateTime asleepFrom = lastTick_; // catchUp moves lastTick_
        catchUp(asleepFrom, now);
        return;
    }
    // lastTick_ advances before the database is touched, so a failing tick does not look like a
    // wake jump next second.
    lastTick_ = now;
    QList<SnoozedReminder> ended;
    try {
        Database& db = open_database();
        ended = take_ended_snoozes(db, now);
        // The mark is written the first time, after 60 seconds, or when the day changes. Written
        // at 23:59:30, it is written again at 00:00:05 despite only 35 seconds, and done marks of
        // earlier days are forgotten.
        if (!lastAliveWritten_.isValid() || lastAliveWritten_.secsTo(now) >= kAliveEverySeconds ||
            lastAliveWritten_.date() != now.date()) {
            if (lastAliveWritten_.date() != now.date())
                forget_reminders_done_before(db, now.date());
            write_last_alive(db, now);
            lastAliveWritten_ = now;
        }
    } catch (const std::exception& error) {
        // Once, not every second while the database stays out of reach.
        if (!tickFailing_)
            logFailure("Amanarile nu au putut fi citite: ", error);
        // tickFailing_ lets the failure be logged once until a tick succeeds again.
        tickFailing_ = true;
        return;
    }
    tickFailing_ = false;
    if (ended.isEmpty())
        return;
    QList<CurentRow> rows;
    for (const SnoozedReminder& snooze : ended)
        rows.append(rowOf(snooze));
    // snoozesChanged comes before snoozesEnded, so listeners refresh their view of snoozes before
    // the returned notice is requested.
    emit snoozesChanged();
    emit snoozesEnded(rows);
}

void ReminderBook::catchUp(const QDateTime& from, const QDateTime& to)
{
    // lastTick_ is set first, so even a failed catch-up does not trigger another wake jump.
    lastTick_ = to;
    QList<MissedReminder> missed;
    try {
        Database& db = open_database();
        // The past days' lists are built first: a stop meanwhile leaves everything to the next start.
        const QList<QDate> days = missed_days(from, to);
        QHash<QDate, QList<CurentRow>> lists;
        for (const QDate& day : days)
            lists.insert(day, rowsOfDay(day));
        // Building the past days' lists overwrote the stored list, so it is rebuilt for today, but
        // only when days were built and no callback was used.
        if (!days.isEmpty() && !rowsOfDay_)
            lista_curenta(db, to.date());

        Transaction transaction(db);
        QList<EndedSnooze> ended;
        for (const SnoozedReminder& snooze : read_ended_snoozes(db, to))
            ended.append({rowOf(snooze), snooze.until});
        // Ended snoozes are read and then deleted in the same transaction, so each is reported at
        // most once.
        delete_ended_snoozes(db, to);
        forget_reminders_done_before(db, to.date());
        write_last_alive(db, to);
        transaction.commit();
        lastAliveWritten_ = to;
        // Missed reminders are worked out after the commit, from the prebuilt day lists and the
        // ended snoozes with their end times.
        missed = missed_reminders(
            from, to, [&lists](const QDate& day) { return lists.value(day); }, ended);
        if (!ended.isEmpty())
            emit snoozesChanged();
    } catch (const std::exception& error) {
        logFailure("Mementourile ratate nu au putut fi aflate: ", error);
        return;
    }
    if (missed.isEmpty())
        return;
    log(log_line(QStringLiteral("%1 memento(uri) ratate cat timp programul nu a rulat").arg(missed.size())));
    emit missedWhileAway(missed);
}

} // namespace pinvara
