/*
 * Tests turning address-book import rows into contacts and storing them. contact_from_import_row
 * maps one row plus a default notes text onto a Contact. import_address_book_rows inserts a list
 * of rows and reports progress after each one. The round trip writes contacts as vCard files with
 * export_all_vcards, reads them back through AddressBookFiles and imports them into an emptied
 * database, then compares every field.
 */
#include "exchange/address_book_files.h"
#include "exchange/address_book_import.h"
#include "exchange/vcard_writer.h"
#include "records/contact.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinvara;

namespace {

// Builds a row with only the name set, so each test fills in just the fields it checks; calling
// rowFor("Ann") twice gives two identical rows.
AddressBookImportRow rowFor(const QString& name)
{
    AddressBookImportRow row;
    row.entry.nume = name;
    return row;
}

} // namespace

TEST(AddressBookImport, RowBecomesContact)
{
    AddressBookImportRow row = rowFor("Ann");
    row.entry.mail = "ann@example.com";
    row.entry.birthday = QDate(2000, 1, 3);
    // The year is kept apart from the birthday date and comes back as the text "1980" in an; a
    // birthday without a year gives "0", as the next test shows.
    row.entry.birthYear = 1980;
    row.entry.mobil = "0722";
    // group lands in tip_contact, and reminderDays sets how many days before the birthday alarma
    // falls.
    row.group = 2;
    row.reminderDays = 7;
    const Contact c = contact_from_import_row(row, "imported");
    EXPECT_TRUE(c.aniversare);
    EXPECT_EQ(c.data, QDate(2000, 1, 3));
    EXPECT_EQ(c.an, "1980");
    EXPECT_EQ(c.alarma, QDate(1999, 12, 27)) << "a week before 3 January lies in December 1999";
    EXPECT_EQ(c.mobil, "0722");
    // telefon was never set in the row and comes back as "-", the placeholder the round trip also
    // uses for an absent phone.
    EXPECT_EQ(c.telefon, "-");
    EXPECT_EQ(c.tip_contact, 2);
    EXPECT_EQ(c.detalii, "imported");
}

TEST(AddressBookImport, EdgeCases)
{
    // With no birthday, aniversare is false and alarma stays an invalid date.
    const Contact none = contact_from_import_row(rowFor("No birthday"), "-");
    EXPECT_FALSE(none.aniversare);
    EXPECT_FALSE(none.alarma.isValid()) << "no reminder date";
    EXPECT_EQ(none.detalii, "-") << "notes stay empty while the setting is off";

    // A leap-day birthday keeps its day, and one reminder day puts alarma on the day before it, in
    // the same year.
    AddressBookImportRow leap = rowFor("Leap");
    leap.entry.birthday = QDate(2000, 2, 29);
    leap.reminderDays = 1;
    const Contact c = contact_from_import_row(leap, "x");
    EXPECT_EQ(c.data, QDate(2000, 2, 29));
    EXPECT_EQ(c.an, "0");
    EXPECT_EQ(c.alarma, QDate(2000, 2, 28));

    // The row's own notes win over the default text passed as the second argument.
    AddressBookImportRow withNotes = rowFor("Notes");
    withNotes.entry.detalii = "own notes";
    EXPECT_EQ(contact_from_import_row(withNotes, "imported").detalii, "own notes");
}

// Rows go in as they come: two rows with the same name add two contacts, and the callback sees the
// count done after each row, 1 and then 2.
TEST(AddressBookImport, AddsEveryRowAgainWithoutLookingForDuplicates)
{
    test::TestEnvironment env;
    const int before = count_contacts(env.db());
    QList<int> progress;
    EXPECT_EQ(import_address_book_rows(env.db(), {rowFor("Ann"), rowFor("Ann")}, "-",
                                       [&](int done, int) { progress << done; }),
              2);
    EXPECT_EQ(count_contacts(env.db()), before + 2);
    EXPECT_EQ(progress, QList<int>({1, 2}));
}

// 1,000 contacts out as vCards and back into an empty user folder keep their names, birthdays,
// reminders and phones.
TEST(AddressBookImport, VcardRoundTrip)
{
    // Fields vary by index. Every seventh contact has no birthday, and i % 50 == 1 gives a
    // leap-day birthday with the year 1996. The moduli 3, 4, 5, 2 and 6 leave "-" in some phones,
    // addresses and notes. Names hold quotes and a semicolon, and text holds CRLF, which the
    // writer has to escape and the reader has to undo.
    QList<Contact> written;
    for (int i = 0; i < 1000; ++i) {
        Contact c;
        c.nume = QString::fromUtf8("Ştefan %1 \"Nr\" ;x").arg(i);
        if (i % 7 != 0) {
            c.aniversare = true;
            c.data = i % 50 == 1 ? QDate(2000, 2, 29) : QDate(2000, 1, 1).addDays(i % 366);
            c.an = QString::number(c.data == QDate(2000, 2, 29) ? 1996 : 1940 + i % 60);
            c.alarma = c.data;
        }
        c.telefon = i % 3 ? QString("021 %1").arg(i) : QString("-");
        c.mobil = i % 4 ? QString("07%1").arg(i) : QString("-");
        c.tel_servici = i % 5 ? QString("031-%1").arg(i) : QString("-");
        c.adresa = i % 2 ? QString("Str. %1\r\nOras").arg(i) : QString("-");
        c.detalii = i % 6 ? QString::fromUtf8("line ţ %1\r\nsecond").arg(i) : QString("-");
        c.mail = QString("p%1@example.com").arg(i);
        written << c;
    }
    QTemporaryDir out;
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
    {
        // The export runs in an environment of its own, which is torn down before the import side
        // is set up.
        test::TestEnvironment source;
        ASSERT_TRUE(export_all_vcards(written, out.path(), now).ok);
    }
    const QStringList files = QDir(out.path()).entryList({"*.vcf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 1000);
    QStringList paths;
    for (const QString& f : files)
        paths << out.filePath(f);
    // Read with no options; none of the 1,000 files may be skipped.
    const AddressBookRead read = AddressBookFiles(paths).read({});
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.entries.size(), 1000);

    test::TestEnvironment target;
    // Empties the target database first, so the count afterwards is exactly the 1,000 imported
    // contacts.
    for (const Contact& c : read_all_contacts_by_id(target.db()))
        delete_contact(target.db(), c.id);
    QList<AddressBookImportRow> rows;
    for (const AddressBookEntry& e : read.entries) {
        AddressBookImportRow row;
        row.entry = e;
        rows << row;
    }
    import_address_book_rows(target.db(), rows, "-");
    const QList<Contact> back = read_all_contacts_by_id(target.db());
    ASSERT_EQ(back.size(), 1000);
    // Each name holds its index and so is unique; keying by name makes the comparison independent
    // of the order in which contacts come back.
    QHash<QString, Contact> byName;
    for (const Contact& c : back)
        byName.insert(c.nume, c);
    for (const Contact& w : written) {
        ASSERT_TRUE(byName.contains(w.nume)) << w.nume.toStdString();
        const Contact& b = byName[w.nume];
        EXPECT_EQ(b.aniversare, w.aniversare) << w.nume.toStdString();
        EXPECT_EQ(b.data, w.data) << w.nume.toStdString();
        // A contact written without a birthday comes back with an equal to "0", as
        // contact_from_import_row gives for a missing year.
        EXPECT_EQ(b.an, w.aniversare ? w.an : QString("0")) << w.nume.toStdString();
        EXPECT_EQ(b.alarma, w.alarma) << w.nume.toStdString();
        EXPECT_EQ(b.telefon, w.telefon);
        EXPECT_EQ(b.mobil, w.mobil);
        EXPECT_EQ(b.tel_servici, w.tel_servici);
        EXPECT_EQ(b.adresa, w.adresa);
        EXPECT_EQ(b.detalii, w.detalii);
        EXPECT_EQ(b.mail, w.mail);
    }
}
