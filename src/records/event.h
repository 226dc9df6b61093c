#pragma once

#include "records/event_kind.h"
#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pinvara {

int stored_event_kind(EventKind kind);
// Kinds 0-5 repeat; kind 6 is held once.
bool event_kind_repeats(EventKind kind);

// One row of table eveniment_tx.
struct Event {
    qint64 id = 0;
    QString denumire;
    QDate data; // the first date
    EventKind tip = EventKind::kOnce;
    int repetare = 0; // the n of kinds 3-5
    QString descriere = QStringLiteral("-");
    int alarma = 0; // days of notice
    QDate data_sf;  // the end date, used when are_sf is set
    bool are_sf = false;

    bool operator==(const Event&) const = default;
};

// An unknown id gives an empty record and *found false.
Event read_event(Database& db, qint64 id, bool* found = nullptr);
// Every event, by id.
QList<Event> read_events(Database& db);
// The event's name; empty when the record is gone.
QString event_name(Database& db, qint64 id);
int count_events(Database& db);

// Writes every column but the id and returns the new id. An end date never set is stored as the
// column's default (1 January 1980).
qint64 insert_event(Database& db, const Event& event);
// The same for many events with one prepared statement (an import); the new ids in order.
QList<qint64> insert_events(Database& db, const QList<Event>& events);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_event(Database& db, const Event& event);
bool delete_event(Database& db, qint64 id);

// Walks the rhythm of every event without its name and description: the builders look at every
// event at each refresh, and only the few that fall due need their name.
class EventRhythms {
public:
    explicit EventRhythms(Database& db);
    // Fills the rhythm fields (id, data, tip, repetare, alarma, data_sf, are_sf) of the next event.
    bool next(Event& event);
    // The name of the event last read by next().
    QString name() const;

private:
    Statement read_;
};

} // namespace pinvara
