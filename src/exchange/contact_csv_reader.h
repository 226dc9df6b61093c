#pragma once

#include "address_book_entry.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace pinvara {

// A record holds at most this many fields; a wider one is dropped and counted as malformed.
constexpr int kMaxCsvFields = 1024;

// Reads the records of a CSV text one at a time, as RFC 4180 reads them: quoted fields may hold
// separators, doubled quotes and line breaks. Blank lines are no records. A record cut short by an
// unclosed quote, or wider than kMaxCsvFields, is counted in malformed() and not returned. The
// text must outlive the reader.
class CsvRecords {
public:
    CsvRecords(QStringView text, QChar separator);
    // False when no record is left.
    bool next(QStringList* record);
    int malformed() const { return malformed_; }

private:
    QStringView text_;
    QChar separator_;
    qsizetype pos_ = 0;
    int malformed_ = 0;
};

// All records of a CSV text at once (CsvRecords). *malformed grows by the records cut short by an
// unclosed quote or too wide.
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
