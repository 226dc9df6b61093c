#pragma once

#include <QString>

namespace pinvara {

class Database;

// A calendar reference names the record behind a day of the calendar: a letter for its table and
// its id, "C12" a contact, "S3" a holiday, "E7" an event.
struct CalendarReference {
    int tip = 0; // CurentType; 0 when the text is no reference
    qint64 id = 0;
    bool isValid() const { return tip != 0; }
};

// The reference of a row of curent; empty for a kind the calendar does not show (tasks).
QString calendar_reference(int curentType, qint64 id);
CalendarReference parse_calendar_reference(const QString& text);
// The name of the record a reference points to; empty when the record is gone.
QString calendar_reference_name(Database& db, const QString& reference);

} // namespace pinvara
