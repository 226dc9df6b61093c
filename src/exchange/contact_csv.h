#pragma once

#include "records/contact.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

namespace pinvara {

// The two CSV address-book layouts Pinvara writes: one laid out for an Outlook-style import, one for
// a Yahoo-style import. Both are UTF-8 with a byte-order mark, which current address books read, and
// quote every value as RFC 4180 asks, so a quote or a line break inside a value never breaks a row.

inline constexpr char kOutlookCsvFileName[] = "Pinvara contacts (Outlook).csv";
inline constexpr char kYahooCsvFileName[] = "Pinvara contacts (Yahoo).csv";

// The locale's list separator: ";" where the decimal mark is ",", else ",".
QChar csv_list_separator(const QLocale& locale = QLocale());

// The value between double quotes with its own quotes doubled.
QString csv_quoted(const QString& value);

// Header and one CR LF line per contact with an e-mail address, in the given order.
QByteArray outlook_csv(const QList<Contact>& contacts, QChar separator);

// Header and, for every contact, a line feed and its 39 quoted fields.
QByteArray yahoo_csv(const QList<Contact>& contacts);

// "m/d/yyyy" when the birth year is known, "m/d/" when not, empty without a birthday.
QString yahoo_birthday(const Contact& contact);

// The birth year of the record, 0 when it is not known.
int known_birth_year(const Contact& contact);

} // namespace pinvara
