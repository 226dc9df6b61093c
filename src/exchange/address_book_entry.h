#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace pinvara {

// One entry of an address book as the import grid shows it. Text fields hold "-" when empty, the
// empty marker of the contacts table; line breaks inside a value are CR LF.
struct AddressBookEntry {
    QString nume = QStringLiteral("-");
    QString mail = QStringLiteral("-");
    QDate birthday;    // day and month in the year 2000 (so 29 February fits); invalid for none
    int birthYear = 0; // 0 when the year is not known
    QString adresa = QStringLiteral("-");
    QString telefon = QStringLiteral("-");
    QString mobil = QStringLiteral("-");
    QString servici = QStringLiteral("-");
    QString detalii = QStringLiteral("-");

    bool operator==(const AddressBookEntry&) const = default;
};

// What a reader found: the entries and how many malformed lines or entries it skipped.
struct AddressBookRead {
    QList<AddressBookEntry> entries;
    int skipped = 0;
};

// A birthday in any of the forms address books write: "19930102", "1993-01-02", "1993-01-02T..."
// (the time is ignored), "--1201", "--12-01" (no year), "m/d/yyyy" and "m/d/" (no year). False for
// anything else or a day that does not exist.
bool parse_address_book_birthday(const QString& text, QDate* dayMonth, int* year);

// The birthday as the grid shows it: "yyyy-mm-dd", "--mm-dd" without a year, "-" for none.
QString address_book_birthday_text(const QDate& dayMonth, int year);

// The value trimmed, with its line breaks as CR LF, or "-" when nothing is left.
QString address_book_value(const QString& text);

} // namespace pinvara
