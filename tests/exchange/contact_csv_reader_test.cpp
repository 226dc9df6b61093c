/*
 * Checks the CSV reader at two levels. parse_csv_records splits raw text into records and counts
 * those it cannot keep, and read_contact_csv maps a whole file, header row first, to address-book
 * entries. The inputs come from this program's own Outlook and Yahoo writers and from header rows
 * in the layouts of other address books, so each test shows which columns feed which entry field.
 * A row that cannot become an entry is dropped and counted in skipped; the read carries on with
 * the rows after it.
 */
#include "exchange/contact_csv.h"
#include "exchange/contact_csv_reader.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(ContactCsvReader, Rfc4180Records)
{
    int malformed = 0;
    // Quoted fields may hold the separator, doubled quotes and line breaks. Both \r\n and a bare
    // \n end a record, the empty line is not a record, and the final unclosed quote is counted as
    // malformed and dropped.
    const QList<QStringList> records =
        parse_csv_records("a,\"b,c\",\"d \"\"e\"\"\"\r\n\"two\r\nlines\",,x\n\n\"open", ',', &malformed);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], QStringList({"a", "b,c", "d \"e\""}));
    EXPECT_EQ(records[1], QStringList({"two\r\nlines", "", "x"}));
    EXPECT_EQ(malformed, 1);
}

TEST(ContactCsvReader, ReadsItsOwnTwoLayouts)
{
    Contact c;
    c.nume = "Ann \"Jo\"";
    c.mail = "ann@example.com";
    c.adresa = "Main 1\r\nCluj";
    c.mobil = "0722";
    c.detalii = "a;b,c";
    c.aniversare = true;
    c.data = QDate(2000, 3, 5);
    // The Outlook writer with either separator and the Yahoo writer must all read back to the same
    // fields. telefon, never set on c, comes back as "-".
    for (const QByteArray& file : {outlook_csv({c}, ';'), outlook_csv({c}, ','), yahoo_csv({c})}) {
        const AddressBookRead read = read_contact_csv(file);
        ASSERT_EQ(read.entries.size(), 1) << file.toStdString();
        EXPECT_EQ(read.skipped, 0);
        const AddressBookEntry& e = read.entries[0];
        EXPECT_EQ(e.nume, c.nume);
        EXPECT_EQ(e.mail, c.mail);
        EXPECT_EQ(e.adresa, c.adresa);
        EXPECT_EQ(e.mobil, c.mobil);
        EXPECT_EQ(e.telefon, "-");
        EXPECT_EQ(e.detalii, c.detalii);
    }
    const AddressBookEntry yahoo = read_contact_csv(yahoo_csv({c})).entries.value(0);
    EXPECT_EQ(yahoo.birthday, QDate(2000, 3, 5));
    // an is unset, so the Yahoo file carries the birthday without a year: birthYear reads as 0 and
    // the day and month land in 2000.
    EXPECT_EQ(yahoo.birthYear, 0);
}

TEST(ContactCsvReader, GoogleContactsLayout)
{
    const QByteArray file =
        "First Name,Middle Name,Last Name,Birthday,Notes,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,"
        "Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,Address 1 - Formatted\n"
        "Ion,,Popescu,1980-05-06,hi,* Home,ion@example.com ::: ion2@example.com,Mobile,0722,Home,021,"
        "\"Main 1\nCluj\"\n"
        "Maria,,,--12-24,,,,,,,,\n";
    const AddressBookRead read = read_contact_csv(file);
    ASSERT_EQ(read.entries.size(), 2);
    const AddressBookEntry& ion = read.entries[0];
    // First, middle and last name are joined by single spaces, and the empty middle name adds no
    // extra space. Of the two mails joined by " ::: ", only the first is kept.
    EXPECT_EQ(ion.nume, "Ion Popescu");
    EXPECT_EQ(ion.mail, "ion@example.com");
    EXPECT_EQ(ion.mobil, "0722");
    EXPECT_EQ(ion.telefon, "021");
    // A line break inside a quoted field comes back as \r\n even though the file used \n.
    EXPECT_EQ(ion.adresa, "Main 1\r\nCluj");
    // The full date 1980-05-06 splits into a birthday in 2000 and birthYear 1980. The yearless
    // --12-24 below gives birthYear 0.
    EXPECT_EQ(ion.birthday, QDate(2000, 5, 6));
    EXPECT_EQ(ion.birthYear, 1980);
    EXPECT_EQ(read.entries[1].birthday, QDate(2000, 12, 24));
    EXPECT_EQ(read.entries[1].birthYear, 0);
}

TEST(ContactCsvReader, ThunderbirdLayout)
{
    const QByteArray file =
        "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,Work Phone,"
        "Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,Home State,"
        "Home ZipCode,Home Country,Birth Year,Birth Month,Birth Day,Notes,\r\n"
        "Ana,Ionescu,Ana I.,,ana@example.com,,,031,021,,,0722,Str. Mare 2,ap. "
        "3,Iasi,,700001,Romania,1992,2,29,n,\r\n";
    const AddressBookRead read = read_contact_csv(file);
    ASSERT_EQ(read.entries.size(), 1);
    const AddressBookEntry& e = read.entries[0];
    // Display Name is taken over first and last name.
    EXPECT_EQ(e.nume, "Ana I.");
    EXPECT_EQ(e.mail, "ana@example.com");
    EXPECT_EQ(e.servici, "031");
    EXPECT_EQ(e.telefon, "021");
    EXPECT_EQ(e.mobil, "0722");
    // Street, second street line, zip code before city, and country are joined by \r\n; the empty
    // state adds no line.
    EXPECT_EQ(e.adresa, "Str. Mare 2\r\nap. 3\r\n700001 Iasi\r\nRomania");
    // 29 February stays a valid date because the birthday is held in 2000, a leap year.
    EXPECT_EQ(e.birthday, QDate(2000, 2, 29));
    EXPECT_EQ(e.birthYear, 1992);
}

TEST(ContactCsvReader, MalformedRowsAreSkippedAndCounted)
{
    const QByteArray file = "Name,E-mail Address,Notes\r\n\"Ann\",\"a@b\",\r\ntoo,many,fields,here\r\n"
                            ",,no name\r\n\"Bob\",,\r\n\"open";
    const AddressBookRead read = read_contact_csv(file);
    // Of the five data rows, three are skipped: the four-field row, the nameless row and the
    // unclosed quote. Bob's empty mail reads as "-".
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].nume, "Ann");
    EXPECT_EQ(read.entries[1].nume, "Bob");
    EXPECT_EQ(read.entries[1].mail, "-");
    EXPECT_EQ(read.skipped, 3);
    EXPECT_TRUE(read_contact_csv("just,some,words\r\n1,2,3\r\n").entries.isEmpty()) << "no name column";
}

// A record of more than kMaxCsvFields fields is dropped and counted, its fields never kept; the
// records around it are read.
TEST(ContactCsvReader, TooWideRecordIsDroppedAndCounted)
{
    const QString wide = QString(",").repeated(kMaxCsvFields); // kMaxCsvFields + 1 fields
    // kMaxCsvFields - 1 separators make exactly kMaxCsvFields fields, the widest record that is
    // still kept.
    const QString widest = QString(",").repeated(kMaxCsvFields - 1);
    int malformed = 0;
    const QList<QStringList> records =
        parse_csv_records("a,b\r\n" + wide + "\r\n" + widest + "\r\nc,d\r\n" + wide, ',', &malformed);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], QStringList({"a", "b"}));
    EXPECT_EQ(records[1].size(), kMaxCsvFields);
    EXPECT_EQ(records[2], QStringList({"c", "d"}));
    // Both too-wide records are counted, including the last one, which has no line break after it.
    EXPECT_EQ(malformed, 2);

    const AddressBookRead read =
        read_contact_csv(("Name,E-mail Address\r\nAnn,a@x\r\n" + wide + "\r\nBob,b@x\r\n").toUtf8());
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[1].nume, "Bob");
    // Within a whole file, the too-wide row counts as one skipped row, and Bob after it is still
    // read.
    EXPECT_EQ(read.skipped, 1);
}
