#pragma once

#include "address_book_entry.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace pinvara {

// The records of a CSV text as RFC 4180 reads them: quoted fields may hold separators, doubled
// quotes and line breaks. *malformed counts the records cut short by an unclosed quote.
QList<QStringList> parse_csv_records(const QString& text, QChar separator, int* malformed = nullptr);

// The separator of a CSV text: the one of ",", ";" and tab found most often in its first line
// outside quotes.
QChar guess_csv_separator(const QString& text);

// The contacts of an address-book CSV file in one of the layouts Pinvara reads: its own two
// (Outlook-style, Yahoo-style), Google Contacts and Thunderbird. The columns are found by their
// names in the header; a row whose number of fields differs from the header's is skipped and
// counted, as is a row without a name. A file with no name column gives nothing.
AddressBookRead read_contact_csv(const QByteArray& bytes);

} // namespace pinvara
