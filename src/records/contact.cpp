/*
 * Reads and writes contacts in the nume table, which also holds the birthday flag and date, and
 * manages each contact's picture file and attachment folder under the user's sm folder. Full rows
 * are read through kContactColumns and contactFromRow, whose positions must match. Inserts and
 * updates share bindColumns, which binds in the ?1..?19 order of both statements. The list readers
 * step one prepared statement an entry at a time, and the read_*_list functions drain them into
 * lists.
 */
#include "contact.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "core/settings.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinvara {

namespace {

// Read by position, in this order.
constexpr char kContactColumns[] =
    "SELECT id, nume, data, an, aniversare, alarma, adresa, telefon, mobil, tel_servici, mail, im_yahoo,"
    " im_msn, im_icq, im_aim, custom1, detalii, tip_contact, poza, fisiere FROM nume";

// The indexes 0 to 19 follow the column order of kContactColumns.
Contact contactFromRow(const Statement& row)
{
    Contact c;
    c.id = row.toInt64(0);
    c.nume = row.toText(1);
    c.data = row.toDate(2);
    c.an = row.toText(3);
    c.aniversare = row.toBool(4);
    c.alarma = row.toDate(5);
    c.adresa = row.toText(6);
    c.telefon = row.toText(7);
    c.mobil = row.toText(8);
    c.tel_servici = row.toText(9);
    c.mail = row.toText(10);
    c.im_yahoo = row.toText(11);
    c.im_msn = row.toText(12);
    c.im_icq = row.toText(13);
    c.im_aim = row.toText(14);
    c.custom1 = row.toText(15);
    c.detalii = row.toText(16);
    c.tip_contact = row.toInt64(17);
    c.poza = row.toText(18);
    c.fisiere = row.toText(19);
    return c;
}

// Null text is stored as "-", the marker that contact_picture_path and count_contacts_with_photos
// treat as no value; an empty but non-null string stays empty.
QString noValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("-") : text;
}

// Binds every column but the id, in the order of the insert and update statements.
void bindColumns(Statement& s, const Contact& c)
{
    // The name goes through records::stored_text, and a null year is stored as "0" rather than
    // "-".
    s.bindAll(records::stored_text(c.nume), c.data, c.an.isNull() ? QStringLiteral("0") : c.an, c.aniversare,
              c.alarma, noValue(c.adresa), noValue(c.telefon), noValue(c.mobil), noValue(c.tel_servici),
              noValue(c.mail), noValue(c.im_yahoo), noValue(c.im_msn), noValue(c.im_icq), noValue(c.im_aim),
              noValue(c.custom1), noValue(c.detalii), c.tip_contact, noValue(c.poza), noValue(c.fisiere));
}

ContactBirthday birthdayFromRow(const Statement& row)
{
    return ContactBirthday{row.toInt64(0), row.toText(1), row.toDate(2), row.toText(3)};
}

} // namespace

Contact read_contact(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<Contact>(db, QString::fromLatin1(kContactColumns) + " WHERE id = ?", id, found,
                                        contactFromRow);
}

QList<ContactListEntry> read_contact_list(Database& db)
{
    QList<ContactListEntry> entries;
    ContactListReader reader(db);
    // One entry object is reused, and each successful next overwrites all of its fields.
    ContactListEntry entry;
    while (reader.next(entry))
        entries.append(entry);
    return entries;
}

QList<ContactBirthday> read_anniversary_list(Database& db)
{
    QList<ContactBirthday> entries;
    AnniversaryListReader reader(db);
    ContactBirthday entry;
    while (reader.next(entry))
        entries.append(entry);
    return entries;
}

ContactListReader::ContactListReader(Database& db)
    : read_(db.prepare("SELECT id, nume, tip_contact, telefon, mobil, tel_servici, mail, adresa FROM nume"
                       " ORDER BY nume COLLATE NOCASE"))
{
}

bool ContactListReader::next(ContactListEntry& entry)
{
    // At the end of the rows, false is returned and entry is left unchanged.
    if (!read_.next())
        return false;
    entry = ContactListEntry{read_.toInt64(0), read_.toText(1), read_.toInt64(2), read_.toText(3),
                             read_.toText(4),  read_.toText(5), read_.toText(6),  read_.toText(7)};
    return true;
}

AnniversaryListReader::AnniversaryListReader(Database& db)
    : read_(db.prepare(
          "SELECT id, nume, data, an FROM nume WHERE aniversare <> 0 ORDER BY nume COLLATE NOCASE"))
{
}

bool AnniversaryListReader::next(ContactBirthday& entry)
{
    if (!read_.next())
        return false;
    entry = birthdayFromRow(read_);
    return true;
}

ContactBirthday read_contact_birthday(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<ContactBirthday>(db, "SELECT id, nume, data, an FROM nume WHERE id = ?", id,
                                                found, birthdayFromRow);
}

QString contact_name(Database& db, qint64 id)
{
    Statement row = db.prepare("SELECT nume FROM nume WHERE id = ?");
    row.bind(1, id);
    // An id with no row gives an empty name, which calendar_reference_name passes on.
    return row.next() ? row.toText(0) : QString();
}

int count_contacts(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM nume"));
}

int count_anniversaries(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM nume WHERE aniversare <> 0"));
}

qint64 insert_contact(Database& db, const Contact& contact)
{
    Statement insert = db.prepare(
        "INSERT INTO nume (nume, data, an, aniversare, alarma, adresa, telefon, mobil, tel_servici, mail,"
        " im_yahoo, im_msn, im_icq, im_aim, custom1, detalii, tip_contact, poza, fisiere)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    bindColumns(insert, contact);
    insert.exec();
    // The new row's id comes from the connection's last insert.
    return db.lastInsertId();
}

bool update_contact(Database& db, const Contact& contact)
{
    Statement update =
        db.prepare("UPDATE nume SET nume = ?1, data = ?2, an = ?3, aniversare = ?4, alarma = ?5, adresa = ?6,"
                   " telefon = ?7, mobil = ?8, tel_servici = ?9, mail = ?10, im_yahoo = ?11, im_msn = ?12,"
                   " im_icq = ?13, im_aim = ?14, custom1 = ?15, detalii = ?16, tip_contact = ?17, poza = ?18,"
                   " fisiere = ?19 WHERE id = ?20");
    bindColumns(update, contact);
    update.bind(20, contact.id);
    // False when no row has the id.
    return update.exec() > 0;
}

bool delete_contact(Database& db, qint64 id)
{
    // The picture name is read before the delete, because the row is gone afterwards.
    QString poza;
    {
        Statement picture = db.prepare("SELECT poza FROM nume WHERE id = ?");
        picture.bind(1, id);
        if (picture.next())
            poza = picture.toText(0);
    }
    const bool deleted = db.run("DELETE FROM nume WHERE id = ?1", id) > 0;
    const QString picturePath = contact_picture_path(poza);
    // A missing row leaves poza null, so no file is removed; the attachment folder is still
    // removed, whether or not a row was deleted.
    if (!picturePath.isEmpty())
        QFile::remove(picturePath);
    QDir(contact_attachment_folder(id)).removeRecursively();
    return deleted;
}

QString contact_files_dir()
{
    return QDir(settings().user_dir).filePath(QStringLiteral("sm"));
}

QString contact_attachment_folder(qint64 id)
{
    // Contact 12's attachments live in sm/C12.
    return QDir(contact_files_dir()).filePath(QStringLiteral("C") + QString::number(id));
}

QString contact_picture_path(const QString& poza)
{
    // "." and ".." pass the plain-name test but name folders, never a picture.
    if (poza.isEmpty() || poza == QLatin1String("-") || poza == QLatin1String(".") ||
        poza == QLatin1String("..") || QFileInfo(poza).fileName() != poza)
        return QString();
    // "me.jpg" becomes user_dir/sm/me.jpg; "../x.jpg" fails the plain-name test and gives an empty
    // path.
    return QDir(contact_files_dir()).filePath(poza);
}

QStringList contact_names_in_group(Database& db, qint64 groupId)
{
    QStringList names;
    // NOCASE sorting puts "ana" and "Ana" together.
    Statement read = db.prepare("SELECT nume FROM nume WHERE tip_contact = ? ORDER BY nume COLLATE NOCASE");
    read.bind(1, groupId);
    while (read.next())
        names << read.toText(0);
    return names;
}

int count_contacts_with_photos(Database& db)
{
    // Both "-" and an empty string count as having no photo.
    return int(db.scalar("SELECT count(*) FROM nume WHERE poza <> '-' AND poza <> ''"));
}

QList<Contact> read_all_contacts_by_name(Database& db)
{
    // The id breaks ties, so contacts with the same name keep a fixed order.
    Statement rows = db.prepare(QString::fromLatin1(kContactColumns) + " ORDER BY nume COLLATE NOCASE, id");
    return records::read_all<Contact>(rows, contactFromRow);
}

QList<Contact> read_all_contacts_by_id(Database& db)
{
    Statement rows = db.prepare(QString::fromLatin1(kContactColumns) + " ORDER BY id");
    return records::read_all<Contact>(rows, contactFromRow);
}

} // namespace pinvara
