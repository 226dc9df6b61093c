#pragma once

#include "ics_export.h"

#include "records/calendar_identity.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>

namespace pinvara {

struct Contact;
struct Event;
struct Holiday;
struct Note;
struct Task;
class HolidayRules;

// The iCalendar component of one row (unfolded into CRLF lines, folded at 75 octets), as every
// calendar file and every calendar server gets it. Each is empty when the row has no date to write.

// An all-day event; empty when its date cannot be written (none, or outside years 1 to 9999).
bool ics_event_has_date(const Event& event);
QByteArray ics_event_component(const Event& event, const CalendarIdentity& identity, const QDateTime& stamp);

// A holiday from its recurrence rule, or its dates in the chosen years when no rule can say them.
// `identities` holds the holiday's own and the one it is counted from, whose UID it names.
QByteArray ics_holiday_component(const Holiday& holiday, const HolidayRules& rules,
                                 const QHash<qint64, CalendarIdentity>& identities,
                                 const IcsExportChoice& choice);

// The holiday whose UID a holiday's component names (the one it is counted from); 0 for none.
qint64 ics_holiday_anchor(const Holiday& holiday);

// A contact's yearly birthday.
QByteArray ics_birthday_component(const Contact& contact, const CalendarIdentity& identity,
                                  const IcsExportChoice& choice);

QByteArray ics_task_component(const Task& task, const CalendarIdentity& identity, const QDateTime& stamp);

QByteArray ics_note_component(const Note& note, const CalendarIdentity& identity, const QDateTime& stamp);

} // namespace pinvara
