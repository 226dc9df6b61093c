/*
 * Maps table eveniment_tx to Event records and back. Each reader selects the columns of
 * kEventColumns, and eventFromRow reads them by position, turning the stored kind through
 * event_kind_from_stored. Insert and update share bindColumns, which binds ?1..?8, so the update
 * only adds the id as ?9. EventRhythms keeps one prepared statement open and hands out the rhythm
 * fields one row at a time; it reads the name from the same row only on request.
 */
#include "event.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "records/upcoming_sql.h"

namespace pinvara {

namespace {

// The readers name their columns and read them by position: looking a column up by name costs a
// search of the result's names for every value read.
constexpr char kEventColumns[] =
    "SELECT id, denumire, data, tip, repetare, descriere, alarma, data_sf, are_sf";

// stored_date writes this in place of an end date that was never set.
const QDate kNoEndDate(1980, 1, 1); // the column's default

Event eventFromRow(const Statement& row)
{
    Event e;
    e.id = row.toInt64(0);
    e.denumire = row.toText(1);
    e.data = row.toDate(2);
    e.tip = event_kind_from_stored(row.toInt(3));
    e.repetare = row.toInt(4);
    e.descriere = row.toText(5);
    e.alarma = row.toInt(6);
    e.data_sf = row.toDate(7);
    e.are_sf = row.toBool(8);
    return e;
}

// Binds every column but the id, in the order of the insert and update statements.
void bindColumns(Statement& statement, const Event& event)
{
    // This order is the ?1..?8 order of both the insert and the update statements, so a change
    // must be made in all three places.
    statement.bindAll(records::stored_text(event.denumire), event.data, stored_event_kind(event.tip),
                      event.repetare, records::stored_text(event.descriere), event.alarma,
                      records::stored_date(event.data_sf, kNoEndDate), event.are_sf);
}

} // namespace

int stored_event_kind(EventKind kind)
{
    return static_cast<int>(kind);
}

bool event_kind_repeats(EventKind kind)
{
    return kind != EventKind::kOnce;
}

Event read_event(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<Event>(
        db, QString::fromLatin1(kEventColumns) + " FROM eveniment_tx WHERE id = ?", id, found, eventFromRow);
}

QList<Event> read_events(Database& db)
{
    Statement rows = db.prepare(QString::fromLatin1(kEventColumns) + " FROM eveniment_tx ORDER BY id");
    return records::read_all<Event>(rows, eventFromRow);
}

QString event_name(Database& db, qint64 id)
{
    Statement row = db.prepare("SELECT denumire FROM eveniment_tx WHERE id = ?");
    row.bind(1, id);
    return row.next() ? row.toText(0) : QString();
}

int count_events(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM eveniment_tx"));
}

qint64 insert_event(Database& db, const Event& event)
{
    Statement insert =
        db.prepare("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma,"
                   " data_sf, are_sf) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    bindColumns(insert, event);
    insert.exec();
    return db.lastInsertId();
}

QList<qint64> insert_events(Database& db, const QList<Event>& events)
{
    QList<qint64> ids;
    ids.reserve(events.size());
    Statement insert =
        db.prepare("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma,"
                   " data_sf, are_sf) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const Event& event : events) {
        bindColumns(insert, event);
        insert.exec();
        // Resetting lets the same prepared statement run again with the next event's values, which
        // bindColumns replaces in full.
        insert.reset();
        ids.append(db.lastInsertId());
    }
    return ids;
}

bool update_event(Database& db, const Event& event)
{
    Statement update = db.prepare("UPDATE eveniment_tx SET denumire = ?1, data = ?2, tip = ?3, repetare = ?4,"
                                  " descriere = ?5, alarma = ?6, data_sf = ?7, are_sf = ?8 WHERE id = ?9");
    bindColumns(update, event);
    update.bind(9, event.id);
    return update.exec() > 0;
}

bool delete_event(Database& db, qint64 id)
{
    return db.run("DELETE FROM eveniment_tx WHERE id = ?1", id) > 0;
}

EventRhythms::EventRhythms(Database& db) : read_(db.prepare(upcoming_sql::kReadEventRhythms)) {}

// Only the rhythm fields are overwritten: denumire and descriere keep whatever the passed event
// held, so a reused Event still carries an earlier name.
bool EventRhythms::next(Event& event)
{
    if (!read_.next())
        return false;
    // Positions 0..7 follow the column order of upcoming_sql::kReadEventRhythms.
    event.id = read_.toInt64(0);
    event.data = read_.toDate(1);
    event.tip = event_kind_from_stored(read_.toInt(2));
    event.repetare = read_.toInt(3);
    event.alarma = read_.toInt(4);
    event.data_sf = read_.toDate(5);
    event.are_sf = read_.toBool(6);
    return true;
}

QString EventRhythms::name() const
{
    // This is column 7 of the current row, meaningful only after next() returned true and before
    // the following call.
    return read_.toText(7);
}

} // namespace pinvara
