#pragma once

#include <QFlags>
#include <QObject>

namespace pinvara {

// What a write touched. Each reader decides from these whether it has to follow.
enum class DataKind {
    Contacts = 0x01, // contacts, their groups and attachments
    Holidays = 0x02,
    Events = 0x04,
    Tasks = 0x08,
    Notes = 0x10,
    Settings = 0x20,
    Today = 0x40, // the date moved on: whatever is reckoned from today is stale
    Everything = 0x7f,
};
Q_DECLARE_FLAGS(DataKinds, DataKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataKinds)

// The one place that says "the data changed". Every write path announces once what kind of data it
// wrote; readers subscribe to `changed` instead of being refreshed in a hand-kept order.
//
// Announcements made during one turn of the event loop are merged and delivered together at the
// start of the next one, so an import or a save that writes several kinds costs one refresh. A
// caller that must see the readers follow before it goes on (tests, a write made without an event
// loop) calls flush(). UI thread only.
class DataChanges : public QObject {
    Q_OBJECT
public:
    explicit DataChanges(QObject* parent = nullptr);

    void announce(DataKinds kinds);
    // Delivers what was announced and not yet delivered, now; nothing when nothing waits.
    void flush();
    // What waits to be delivered.
    DataKinds pending() const { return pending_; }

signals:
    void changed(pinvara::DataKinds kinds);

private:
    DataKinds pending_;
    bool scheduled_ = false;
};

// The program's announcer.
DataChanges& data_changes();

// Shorthand for data_changes().announce(kinds).
void announce_data_change(DataKinds kinds);

} // namespace pinvara
