#pragma once

#include "ical_handle.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace pinvara {

// Small builders over libical for the calendar export: each adds one property to a component.

// DTSTART;VALUE=DATE (all-day items).
void add_start_date(icalcomponent* component, const QDate& date);
// DTSTART as a floating date and time (the moment a task or note was written, in local time).
void add_start_time(icalcomponent* component, const QDateTime& moment);
// One RDATE;VALUE=DATE, or one EXDATE;VALUE=DATE.
void add_extra_date(icalcomponent* component, const QDate& date);
void add_excluded_date(icalcomponent* component, const QDate& date);
// The recurrence rule from its text ("FREQ=..."); nothing for an empty text. False when libical
// cannot read the text (a fault of ours, never of the data).
bool add_rrule(icalcomponent* component, const QString& rule);
// A private property ("X-PINVARA-KIND").
void add_x_property(icalcomponent* component, const char* name, const QString& value);
// A display alarm `days` whole days before the item's start; 0 days: at its start.
void add_day_alarm(icalcomponent* component, int days, const QString& description);

// The content lines of an imported component that Pinvara does not model, ready to go into the
// component written for its row: each unfolded line ending in CRLF. libical would not give them
// back unchanged (it drops the escaping of commas in X- values and parts a CATEGORIES list), so
// lines that libical reads without complaint travel as they came; what it cannot read is left out
// line by line, keeping whole subcomponents together.
QByteArray unmodelled_lines(const QString& extra, const char* componentName);

// A CATEGORIES line that names one category: libical writes a category's commas unescaped, which
// would make one task list two.
QByteArray one_category_line(const QString& category);

// The component as iCalendar text: CRLF line ends, lines folded at 75 octets between whole UTF-8
// characters. `ownLines` (unfolded, each ending CRLF) go in before the component's END line.
QByteArray component_text(icalcomponent* component, const QByteArray& ownLines = QByteArray());

// One content line folded at 75 octets without splitting a UTF-8 character.
QByteArray folded_line(const QByteArray& line);

// The lines that open and close the file: one VCALENDAR with PRODID and VERSION:2.0.
QByteArray calendar_head();
QByteArray calendar_tail();

} // namespace pinvara
