/*
 * Turns the ticked rows of the import grid into contacts and inserts them all inside one
 * transaction, which commits only after the last insert. A progress callback hears each row as it
 * is added.
 */
#include "address_book_import.h"

#include "store/database.h"

#include <algorithm>

namespace pinvara {

// The birthday is kept in 2000, with its year stored as text ("0" when unknown). The reminder
// moves the notice back by 0 to 7 days; for example, 3 January with 5 days gives 29 December 1999.
Contact contact_from_import_row(const AddressBookImportRow& row, const QString& notesWhenEmpty)
{
    const AddressBookEntry& e = row.entry;
    Contact c;
    c.nume = e.nume;
    c.mail = e.mail;
    c.aniversare = e.birthday.isValid();
    if (c.aniversare) {
        c.data = QDate(2000, e.birthday.month(), e.birthday.day());
        c.an = QString::number(e.birthYear);
        // A notice before an early-January birthday starts in December 1999.
        c.alarma = c.data.addDays(-std::clamp(row.reminderDays, 0, 7));
    }
    c.adresa = e.adresa;
    c.telefon = e.telefon;
    c.mobil = e.mobil;
    c.tel_servici = e.servici;
    c.detalii = e.detalii == QLatin1String("-") ? notesWhenEmpty : e.detalii;
    c.tip_contact = row.group;
    return c;
}

int import_address_book_rows(Database& db, const QList<AddressBookImportRow>& rows,
                             const QString& notesWhenEmpty,
                             const std::function<void(int done, int total)>& progress)
{
    // The commit comes only after the loop, so the rows are added as one batch; on return, done
    // equals the number of rows.
    Transaction transaction(db);
    int done = 0;
    const int total = int(rows.size());
    for (const AddressBookImportRow& row : rows) {
        insert_contact(db, contact_from_import_row(row, notesWhenEmpty));
        ++done;
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return done;
}

} // namespace pinvara
