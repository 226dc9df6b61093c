#pragma once

#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinvara {

// One row of table nume. Text fields hold "-" when they have no value.
struct Contact {
    qint64 id = 0;
    QString nume;
    QDate data;                       // the birthday in the leap year 2000, so that 29 February can be kept
    QString an = QStringLiteral("0"); // the birth year as text; "0" when unknown
    bool aniversare = false;          // the birthday is reminded
    QDate alarma; // the first day of the notice; in December 1999 for early-January birthdays
    QString adresa = QStringLiteral("-");
    QString telefon = QStringLiteral("-");
    QString mobil = QStringLiteral("-");
    QString tel_servici = QStringLiteral("-");
    QString mail = QStringLiteral("-");
    QString im_yahoo = QStringLiteral("-");
    QString im_msn = QStringLiteral("-");
    QString im_icq = QStringLiteral("-");
    QString im_aim = QStringLiteral("-");
    QString custom1 = QStringLiteral("-");
    QString detalii = QStringLiteral("-");
    qint64 tip_contact = 0;             // the contact group (categ.id), 0 for none
    QString poza = QStringLiteral("-"); // the picture's file name inside the user folder's "sm"
    QString fisiere = QStringLiteral("-");

    bool operator==(const Contact&) const = default;
};

// The columns of the contacts list.
struct ContactListEntry {
    qint64 id = 0;
    QString nume;
    qint64 tip_contact = 0;
    QString telefon, mobil, tel_servici, mail, adresa;

    bool operator==(const ContactListEntry&) const = default;
};

// The birthday columns of a contact: the anniversaries list and the ages.
struct ContactBirthday {
    qint64 id = 0;
    QString nume;
    QDate data;
    QString an;

    bool operator==(const ContactBirthday&) const = default;
};

// An unknown id gives an empty record and *found false.
Contact read_contact(Database& db, qint64 id, bool* found = nullptr);
// Every contact, by name without regard to case.
QList<ContactListEntry> read_contact_list(Database& db);
// The contacts whose birthday is reminded, by name without regard to case.
QList<ContactBirthday> read_anniversary_list(Database& db);

// The same lists one entry at a time, for the tabs that show them: a list of thousands of contacts
// is then never held twice.
class ContactListReader {
public:
    explicit ContactListReader(Database& db);
    bool next(ContactListEntry& entry);

private:
    Statement read_;
};
class AnniversaryListReader {
public:
    explicit AnniversaryListReader(Database& db);
    bool next(ContactBirthday& entry);

private:
    Statement read_;
};
ContactBirthday read_contact_birthday(Database& db, qint64 id, bool* found = nullptr);
// The contact's name; empty when the record is gone.
QString contact_name(Database& db, qint64 id);
int count_contacts(Database& db);
int count_anniversaries(Database& db);

// Writes every column but the id and returns the new id. A text never set is stored as "-" ("" for
// the name), an unknown birth year as "0".
qint64 insert_contact(Database& db, const Contact& contact);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_contact(Database& db, const Contact& contact);
// Deletes the contact with its files: the attachment folder "sm/C" + id and its picture. The
// stored picture name is only trusted as a plain file name inside "sm"; any other is left alone.
// False when there was no such contact (its files are still removed).
bool delete_contact(Database& db, qint64 id);

// The user folder's "sm", where the contacts' pictures and attachment folders live.
QString contact_files_dir();
// "sm/C" + id: the contact's attachment folder.
QString contact_attachment_folder(qint64 id);
// The picture's path inside "sm" when `poza` is a plain file name; empty for "-", an empty name or a
// name with a path.
QString contact_picture_path(const QString& poza);

// The names of the contacts in a group, by name: a group still in use is not deleted.
QStringList contact_names_in_group(Database& db, qint64 groupId);
// Contacts that carry a picture.
int count_contacts_with_photos(Database& db);
// Every contact with all of its columns, in the order of the contacts list (by name without regard
// to case, then by id), for the exports.
QList<Contact> read_all_contacts_by_name(Database& db);
// Every contact with all of its columns, in the order of their ids.
QList<Contact> read_all_contacts_by_id(Database& db);

} // namespace pinvara
