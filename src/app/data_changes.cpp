/*
 * Batches change announcements. announce merges kinds into pending_ and queues one flush per
 * event-loop turn, guarded by scheduled_, and flush emits the merged set once.
 */
#include "app/data_changes.h"

#include "core/settings_changes.h"

#include <QMetaObject>

#include <utility>

namespace pinvara {

DataChanges::DataChanges(QObject* parent) : QObject(parent) {}

void DataChanges::announce(DataKinds kinds)
{
    if (!kinds)
        return;
    pending_ |= kinds;
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before flushing, so a receiver that announces again queues a new delivery.
            scheduled_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

void DataChanges::flush()
{
    // pending_ is emptied before emitting, so kinds announced by receivers wait for the next
    // delivery.
    const DataKinds kinds = std::exchange(pending_, {});
    if (kinds)
        emit changed(kinds);
}

DataChanges& data_changes()
{
    static DataChanges instance;
    // Whatever is reckoned from the settings follows their change like any other data.
    static const QMetaObject::Connection settingsFollowed =
        QObject::connect(&settings_changes(), &SettingsChanges::changed, &instance,
                         [] { instance.announce(DataKind::Settings); });
    Q_UNUSED(settingsFollowed);
    return instance;
}

void announce_data_change(DataKinds kinds)
{
    data_changes().announce(kinds);
}

} // namespace pinvara
