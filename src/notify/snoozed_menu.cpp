/*
 * Builds the tray's snoozed submenu afresh from ReminderBook::snoozed() each time it is about to
 * show. Each snooze gets its own submenu, whose two actions call back into the book to bring the
 * item forward or cancel it.
 */
#include "notify/snoozed_menu.h"

#include "core/clock.h"
#include "core/language.h"
#include "engine/dates.h"
#include "notify/reminder_book.h"

#include <QLocale>

namespace pinvara {

SnoozedMenu::SnoozedMenu(ReminderBook& book, Clock& clock, QWidget* parent)
    : QMenu(lang("rem_amanate"), parent), book_(book), clock_(clock)
{
    setObjectName(QStringLiteral("Snoozed"));
    setAccessibleName(lang("rem_amanate"));
    // Refilling on aboutToShow keeps the entries current with snoozes that were added or ended
    // since the last opening.
    connect(this, &QMenu::aboutToShow, this, &SnoozedMenu::refill);
}

void SnoozedMenu::refill()
{
    clear();
    const QList<SnoozedReminder> snoozes = book_.snoozed();
    if (snoozes.isEmpty()) {
        // The disabled entry keeps an empty menu from looking broken.
        addAction(lang("rem_nimic_amanat"))->setEnabled(false);
        return;
    }
    const QDate today = clock_.today();
    for (const SnoozedReminder& snooze : snoozes) {
        // Today's return by its hour; a later one with its day.
        QString when = QLocale::c().toString(snooze.until.time(), QStringLiteral("HH:mm"));
        if (snooze.until.date() != today)
            when = formateaza_data(snooze.until.date(), "nxd") + QLatin1Char(' ') + when;
        const QString name =
            snooze.tip == kCurentContact ? text_cu_numar("aniversarea_lui_x", snooze.name) : snooze.name;
        QMenu* item =
            addMenu(name + QStringLiteral(" (") + text_cu_numar("rem_pana_la", when) + QStringLiteral(")"));
        item->setAccessibleName(name);
        // Copied so that each lambda keeps its own item after the loop moves on.
        const int tip = snooze.tip;
        const qint64 id = snooze.id;
        connect(item->addAction(lang("rem_aminteste_acum")), &QAction::triggered, this,
                [this, tip, id] { book_.bringForward(tip, id); });
        connect(item->addAction(lang("rem_anuleaza_amanarea")), &QAction::triggered, this,
                [this, tip, id] { book_.cancel(tip, id); });
    }
}

} // namespace pinvara
