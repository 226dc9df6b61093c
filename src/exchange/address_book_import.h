#pragma once

#include "address_book_entry.h"
#include "records/contact.h"

#include <functional>

namespace pinvara {

class Database;

// A ticked row of the import grid: the entry as the user left it, its group and its reminder.
struct AddressBookImportRow {
    AddressBookEntry entry;
    qint64 group = 0;     // categ.id, 0 for none
    int reminderDays = 0; // 0 on the day, 1 to 7 days before
};

// The contact a row becomes. Notes left empty get `notesWhenEmpty` ("-" to keep them empty).
Contact contact_from_import_row(const AddressBookImportRow& row, const QString& notesWhenEmpty);

// Adds every row as a new contact, all or none; `progress` hears "i of n" after each. Duplicates
// are not looked for. Returns the number added.
int import_address_book_rows(Database& db, const QList<AddressBookImportRow>& rows,
                             const QString& notesWhenEmpty,
                             const std::function<void(int done, int total)>& progress = {});

} // namespace pinvara
