/*
 * Decides when notices must wait, and queues them until they may show. QuietGate holds while the
 * clock's time lies in the options' quiet window or the desktop reports do-not-disturb.
 * GatedNotices sits between the requesters and Notices, and each request is shown, dropped, or
 * recorded in a held flag or list. A one-second timer ticks the ReminderBook and then releases
 * what was held, each kind once, when the gate opens. The book's signals for ended snoozes and
 * missed reminders pass through the same gate.
 */
#include "notify/quiet_gate.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/settings.h"
#include "notify/current_events.h"
#include "notify/notices.h"
#include "notify/reminder_book.h"
#include "store/connection.h"

#include <QTimer>

#include <algorithm>

namespace pinvara {

QuietWindow quiet_window_of(const Settings& settings)
{
    // Hours are clamped to 0..23 so out-of-range settings still give a valid QTime; quiet_from 25
    // becomes 23:00. Minutes are always 0.
    return QuietWindow{settings.quiet_hours, QTime(qBound(0, settings.quiet_from, 23), 0),
                       QTime(qBound(0, settings.quiet_to, 23), 0)};
}

QuietGate::QuietGate(Clock& clock) : clock_(clock) {}

bool QuietGate::holds() const
{
    // The quiet hours are checked first, so the desktop is asked only outside them; an unset
    // callback counts as not in do-not-disturb.
    if (in_quiet_window(quiet_window_of(settings()), clock_.now().time()))
        return true;
    return desktopDoNotDisturb_ && desktopDoNotDisturb_();
}

GatedNotices::GatedNotices(Notices& notices, ReminderBook& book, QuietGate& gate, QObject* parent)
    : QObject(parent), notices_(notices), book_(book), gate_(gate), timer_(new QTimer(this))
{
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &GatedNotices::tick);
    // Snoozes that ended and reminders missed while off arrive through the same gate as the
    // scheduler's requests.
    connect(&book_, &ReminderBook::snoozesEnded, this, &GatedNotices::showReturned);
    connect(&book_, &ReminderBook::missedWhileAway, this, &GatedNotices::showAway);
}

void GatedNotices::start()
{
    // The book catches up on the time the program was off before the first tick, so missed
    // reminders are reported before regular polling begins.
    book_.start();
    timer_->start();
}

void GatedNotices::tick()
{
    // The book goes first, so snoozes ending this second reach showReturned before release() looks
    // at what is held.
    book_.tick();
    release();
}

bool GatedNotices::isHolding() const
{
    return heldCurrent_ || heldIdle_ || heldLowResolution_ || !heldReturned_.isEmpty() ||
           !heldAway_.isEmpty();
}

void GatedNotices::showCurrentEvents()
{
    // When the list cannot be read (empty optional), nothing is shown.
    if (const std::optional<QList<CurentRow>> rows = read_current_rows())
        showCurrentEvents(*rows);
}

void GatedNotices::showCurrentEvents(const QList<CurentRow>& rows)
{
    if (gate_.holds()) {
        // Only a flag is kept: the rows are read afresh when the notice is released.
        heldCurrent_ = true;
        return;
    }
    const QList<CurentRow> remindable = book_.remindable(rows);
    // Everything put off or done: nothing to remind of.
    if (!rows.isEmpty() && remindable.isEmpty())
        return;
    notices_.showCurrentEvents(remindable);
}

void GatedNotices::showFixedHour()
{
    // The hour would replace a reminder on screen, which matters more.
    if (!gate_.holds() && !notices_.showsCurrentEvents())
        notices_.showFixedHour();
}

void GatedNotices::showIdle()
{
    if (gate_.holds())
        heldIdle_ = true;
    else
        notices_.showIdle();
}

void GatedNotices::showLowResolution()
{
    if (gate_.holds())
        heldLowResolution_ = true;
    else
        notices_.showLowResolution();
}

void GatedNotices::showReturned(const QList<CurentRow>& rows)
{
    if (rows.isEmpty())
        return;
    if (gate_.holds()) {
        // Returned rows accumulate while held; two snooze endings during quiet hours give one
        // combined list on release.
        heldReturned_.append(rows);
        return;
    }
    notices_.showCurrentEvents(as_listed_now(rows));
}

QList<CurentRow> GatedNotices::as_listed_now(const QList<CurentRow>& rows)
{
    QList<CurentRow> listed;
    try {
        // If reading fails, the rows are shown as they were stored with their snoozes.
        listed = read_curent(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea listei curente: ") + QString::fromUtf8(error.what())));
        return rows;
    }
    // Rows match on tip and id only; the date is ignored.
    const auto same = [](const CurentRow& a, const CurentRow& b) { return a.tip == b.tip && a.id == b.id; };
    // As the list has them now (in its order, with a task's present state); an item that left the
    // list meanwhile keeps what it was snoozed with, after them.
    QList<CurentRow> shown;
    // For example, with rows {A, B} and the list now {B, C, A}, shown is {B, A}. If B has left the
    // list and it now holds only {A}, shown is {A, B}.
    for (const CurentRow& row : listed) {
        if (std::any_of(rows.cbegin(), rows.cend(), [&](const CurentRow& r) { return same(r, row); }))
            shown.append(row);
    }
    for (const CurentRow& row : rows) {
        if (std::none_of(shown.cbegin(), shown.cend(), [&](const CurentRow& r) { return same(r, row); }))
            shown.append(row);
    }
    return shown;
}

void GatedNotices::showAway(const QList<MissedReminder>& missed)
{
    if (missed.isEmpty())
        return;
    if (gate_.holds()) {
        heldAway_.append(missed);
        return;
    }
    QList<CurentRow> rows;
    // Only each missed reminder's row reaches the away notice.
    for (const MissedReminder& item : missed)
        rows.append(item.row);
    notices_.showAway(rows);
}

void GatedNotices::release()
{
    // Nothing happens when nothing waits or the gate still holds.
    if (!isHolding() || gate_.holds())
        return;
    // Once each, together: the away notice stays until closed and the others wait behind it.
    const QList<MissedReminder> away = std::exchange(heldAway_, {});
    const QList<CurentRow> returned = std::exchange(heldReturned_, {});
    const bool current = std::exchange(heldCurrent_, false);
    // These two go straight to Notices, without asking the gate again.
    if (std::exchange(heldLowResolution_, false))
        notices_.showLowResolution();
    if (std::exchange(heldIdle_, false))
        notices_.showIdle();
    // showAway runs first so the away notice, which stays until closed, is on screen before the
    // others queue behind it.
    showAway(away);
    // When a current-events notice was held, the held returned rows are discarded and the freshly
    // read list takes their place.
    if (current)
        showCurrentEvents(); // the snoozes that ended meanwhile are in the list again
    else
        showReturned(returned);
}

} // namespace pinvara
