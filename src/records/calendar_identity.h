#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

class Database;

// What a row is to iCalendar; the numbers are stored in ical_uid.kind.
enum class CalendarItemKind : int { kEvent = 1, kHoliday = 2, kBirthday = 3, kTask = 4, kNote = 5 };

// A row's iCalendar identity: its UID and the properties of the component it came from that
// Pinvara does not model (unfolded content lines joined by CRLF; empty for rows made here).
struct CalendarIdentity {
    CalendarItemKind kind = CalendarItemKind::kEvent;
    qint64 rowId = 0; // for a birthday, the contact's id
    QString uid;
    QString extra;

    bool operator==(const CalendarIdentity&) const = default;
};

// The table that holds the rows of the kind (a birthday's row is its contact's).
QString calendar_item_table(CalendarItemKind kind);
bool calendar_row_exists(Database& db, CalendarItemKind kind, qint64 rowId);
// The ids of every row of the kind, in order.
QList<qint64> calendar_row_ids(Database& db, CalendarItemKind kind);

// The row's identity, when it has one.
std::optional<CalendarIdentity> read_calendar_identity(Database& db, CalendarItemKind kind, qint64 rowId);

// The row's UID; a row without one is given a new one (a random UUID), stored, so that every
// later export writes the same.
QString calendar_uid(Database& db, CalendarItemKind kind, qint64 rowId);

// Every identity of one kind, by row id: an export of thousands of rows reads them at once.
QHash<qint64, CalendarIdentity> read_calendar_identities(Database& db, CalendarItemKind kind);

// Gives a new UID to each of these rows of one kind that has none, in one unit of work, and adds
// the new identities to `known`.
void give_calendar_uids(Database& db, CalendarItemKind kind, const QList<qint64>& rowIds,
                        QHash<qint64, CalendarIdentity>& known);

// The identity that holds this UID, when its row still exists (a deleted row drops its identity).
std::optional<CalendarIdentity> find_calendar_uid(Database& db, const QString& uid);

// Every identity whose row still exists, without its extra, read at once for an import that looks
// up thousands of UIDs.
QList<CalendarIdentity> present_calendar_identities(Database& db);

// Identities of rows just added (which have none yet), all with three prepared statements: a stale
// identity holding one of the UIDs gives way as in write_calendar_identity. Throws DatabaseError
// when a UID is held by another row that exists.
void add_calendar_identities(Database& db, const QList<CalendarIdentity>& identities);

// Stores the identity, replacing the row's previous one. Throws DatabaseError when the UID is
// already held by another row.
void write_calendar_identity(Database& db, const CalendarIdentity& identity);

} // namespace pinvara
