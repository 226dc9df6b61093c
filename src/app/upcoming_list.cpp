/*
 * Keeps the upcoming list current: a DataChanges announcement that shares any kind with kFedBy
 * rebuilds it for the clock's today, and each build that succeeds records its day, counts itself
 * and emits changed.
 */
#include "app/upcoming_list.h"

#include "core/clock.h"
#include "core/log.h"
#include "engine/upcoming.h"
#include "store/connection.h"

namespace pinvara {

UpcomingList::UpcomingList(Clock& clock, DataChanges& changes, QObject* parent)
    : QObject(parent), clock_(clock)
{
    // `kinds` is a bit set; an announcement whose kinds share no bit with kFedBy is ignored.
    connect(&changes, &DataChanges::changed, this, [this](DataKinds kinds) {
        if (kinds & kFedBy)
            rebuild();
    });
}

void UpcomingList::rebuild()
{
    rebuild(clock_.today());
}

void UpcomingList::rebuild(const QDate& day)
{
    // On failure day_ and rebuilds_ keep their old values and nothing is emitted, so listeners go
    // on with the previous build.
    try {
        lista_curenta(open_database(), day);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la lista curenta: ") + QString::fromUtf8(error.what())));
        return;
    }
    day_ = day;
    ++rebuilds_;
    emit changed();
}

} // namespace pinvara
