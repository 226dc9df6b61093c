#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace pinvara {

// The contact editor's rules without widgets: how boxes become stored values and back.

// A 13-digit personal numeric code with the right control digit: digits 1..12 weighted
// 2 7 9 1 4 6 3 5 8 2 7 9, the sum modulo 11, a remainder of 10 counted as 1, equal to digit 13.
bool ver_cnp(const QString& code);

// The year box: an empty box stores "0"; otherwise exactly four digits between 1700 and 2100.
// False (and *stored untouched) for anything else.
bool year_box_value(const QString& text, QString* stored);

// The birthday in the leap year 2000 from the day and month lists (month 1..12); invalid when the
// day does not exist in that month.
QDate birthday_in_2000(int day, int month);
// The first notice day: the birthday minus the reminder index (0 = on the day, 1..7 days before).
QDate notice_day(const QDate& birthday, int reminderIndex);
// The reminder index back from the stored dates, limited to 0..7.
int reminder_index(const QDate& birthday, const QDate& notice);

// A text box's stored form: trimmed, "-" when empty; and the box's text from a stored value.
QString stored_field(const QString& text);
QString shown_field(const QString& stored);

// `fisiere`: "-" for none, else the names separated by the NUL character.
QString attachments_field(const QStringList& names);
QStringList attachment_names(const QString& field);

// A name the attachment folders accept: a plain file name, not "." or "..", no separator.
bool is_plain_file_name(const QString& name);

} // namespace pinvara
