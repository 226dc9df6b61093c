/*
 * Checks the text produced by the Outlook and Yahoo CSV writers, byte for byte where the layout is
 * fixed. Each file starts with a UTF-8 byte-order mark, which withoutMark checks and strips before
 * any comparison. Outlook rows end in \r\n, quote each value that is present, leave empty ones
 * bare and skip contacts without mail. The Yahoo file quotes all 39 columns, starts each row with
 * a bare \n and keeps contacts that have no mail.
 */
#include "exchange/contact_csv.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

using namespace pinvara;

namespace {

Contact named(const QString& nume)
{
    Contact c;
    c.nume = nume;
    return c;
}

QString withoutMark(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 byte-order mark";
    // mid(3) drops the three mark bytes even when the check above has failed, so the comparison
    // still runs.
    return QString::fromUtf8(bytes.mid(3));
}

} // namespace

TEST(ContactCsv, ListSeparatorFollowsTheDecimalMark)
{
    // The separator is ',' where the locale's decimal mark is '.', and ';' where the decimal mark
    // is ','.
    EXPECT_EQ(csv_list_separator(QLocale(QLocale::English, QLocale::UnitedStates)), QChar(','));
    EXPECT_EQ(csv_list_separator(QLocale(QLocale::Romanian, QLocale::Romania)), QChar(';'));
    EXPECT_EQ(csv_list_separator(QLocale(QLocale::German, QLocale::Germany)), QChar(';'));
}

TEST(ContactCsv, OutlookNameAndMailOnlyLeavesFiveEmptyFields)
{
    Contact c = named("Ann");
    c.mail = "ann@example.com";
    // With only name and mail set, the five columns after the mail are empty and unquoted, which
    // leaves five bare separators.
    EXPECT_EQ(withoutMark(outlook_csv({c}, ';')),
              "Name;E-mail Address;Home Street;Home Phone;Mobile Phone;Business Phone;Notes\r\n"
              "\"Ann\";\"ann@example.com\";;;;;\r\n");
}

TEST(ContactCsv, OutlookLeavesOutContactsWithoutMail)
{
    Contact withMail = named("Bob");
    withMail.mail = "bob@example.com";
    const QString text = withoutMark(outlook_csv({named("Ann"), withMail}, ','));
    EXPECT_FALSE(text.contains("Ann"));
    EXPECT_TRUE(text.contains("\"Bob\",\"bob@example.com\""));
}

TEST(ContactCsv, OutlookQuotesQuotesAndKeepsLineBreaksInsideTheField)
{
    Contact c = named("Ann \"Jo\"");
    c.mail = "a@b.c";
    c.adresa = "Str. Lunga 1\r\nBrasov";
    const QString text = withoutMark(outlook_csv({c}, ','));
    // Doubled quotes escape the quote inside the name, and the address's \r\n stays inside its
    // quoted field instead of ending the row.
    EXPECT_TRUE(text.contains("\"Ann \"\"Jo\"\"\",\"a@b.c\",\"Str. Lunga 1\r\nBrasov\",,,,\r\n"))
        << text.toStdString();
}

TEST(ContactCsv, YahooHeaderHas39QuotedColumnsAndNoLineEnd)
{
    const QString text = withoutMark(yahoo_csv({}));
    EXPECT_TRUE(text.startsWith("\"First\",\"Middle\",\"Last\",\"Nickname\",\"Email\",\"Category\""));
    EXPECT_TRUE(text.endsWith("\"Custom 4\",\"Comments\""));
    // 39 quoted columns have 38 "," joins between them.
    EXPECT_EQ(text.count("\",\"") + 1, 39);
    EXPECT_FALSE(text.contains('\n'));
}

TEST(ContactCsv, YahooRowPutsEachValueInItsColumn)
{
    Contact c = named("Ann");
    c.telefon = "021";
    c.mobil = "0722";
    c.tel_servici = "031";
    c.im_yahoo = "annie";
    c.adresa = "Main 1";
    c.detalii = "friend";
    c.aniversare = true;
    c.data = QDate(2000, 12, 24);
    c.an = "1980";
    const QString text = withoutMark(yahoo_csv({c}));
    // section('\n', 1) keeps everything after the header line, which here is the single row.
    const QString row = text.section('\n', 1);
    // A value the contact lacks is still written as an empty quoted field, so each value keeps its
    // column position; the birthday 12/24/1980 takes day and month from data and the year from an.
    EXPECT_EQ(row, "\"Ann\",\"\",\"\",\"\",\"\",\"Unfiled\",\"Everyone\",\"annie\",\"021\",\"031\",\"\",\"\","
                   "\"0722\",\"\",\"\",\"home\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                   "\"Main 1\",\"\",\"\",\"\",\"\",\"12/24/1980\",\"\",\"\",\"\",\"\",\"\",\"friend\"");
}

TEST(ContactCsv, YahooBirthdayForms)
{
    struct Case {
        const char* name;
        bool aniversare;
        QDate data;
        const char* an;
        const char* expected;
    } cases[] = {
        {"known year", true, QDate(2000, 3, 5), "1975", "3/5/1975"},
        {"unknown year", true, QDate(2000, 3, 5), "0", "3/5/"},
        {"29 February", true, QDate(2000, 2, 29), "1996", "2/29/1996"},
        {"no birthday", false, QDate(2000, 3, 5), "1975", ""},
    };
    // Month and day carry no leading zeros, and an of "0" leaves the year empty. With aniversare
    // false nothing is written, even though data and an are set.
    for (const Case& k : cases) {
        Contact c = named("x");
        c.aniversare = k.aniversare;
        c.data = k.data;
        c.an = k.an;
        EXPECT_EQ(yahoo_birthday(c), QString(k.expected)) << k.name;
    }
}

TEST(ContactCsv, YahooWritesContactsWithoutMailWithAnEmptyEmail)
{
    const QString text = withoutMark(yahoo_csv({named("Ann")}));
    // A contact without mail still gets a row, with its Email column empty.
    EXPECT_TRUE(text.contains("\n\"Ann\",\"\",\"\",\"\",\"\",\"Unfiled\""));
}
