/*
 * Tests read_vcards, which turns a byte string holding any number of vCards into AddressBookEntry
 * values plus a count of pieces it had to skip. Two helpers frame a body as a whole card and read
 * exactly one entry. The cases cover birthday forms, version 2.1 quoted-printable with charsets
 * and soft breaks, 3.0 and 4.0 folding, groups and escapes, malformed input counted as skipped,
 * every prefix of a card, naming a card that has no name field, and property names split across
 * folded lines.
 */
#include "exchange/vcard_reader.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Records a failure unless there is exactly one entry and nothing is skipped, yet still returns
// the first entry, or a default AddressBookEntry when there is none, since QList::value gives a
// default value out of range.
AddressBookEntry only(const QByteArray& text)
{
    const AddressBookRead read = read_vcards(text);
    EXPECT_EQ(read.entries.size(), 1) << text.toStdString();
    EXPECT_EQ(read.skipped, 0) << text.toStdString();
    return read.entries.value(0);
}

// Lines end in CRLF; the body must end each of its own lines with CRLF, because END:VCARD is
// appended directly after it.
QByteArray card(const QByteArray& version, const QByteArray& body)
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

} // namespace

TEST(VcardReader, BirthdayForms)
{
    const struct {
        const char* name;
        QByteArray line;
        // Day and month with the year fixed at 2000, a leap year, so 29 February fits; an invalid
        // QDate means no birthday was read.
        QDate dayMonth;
        // 0 when the card gives no year.
        int year;
    } cases[] = {
        {"basic", "BDAY:19930102", QDate(2000, 1, 2), 1993},
        {"value=date", "BDAY;VALUE=DATE:20181201", QDate(2000, 12, 1), 2018},
        {"extended", "BDAY:1970-01-01", QDate(2000, 1, 1), 1970},
        {"no year, extended", "BDAY:--12-01", QDate(2000, 12, 1), 0},
        {"no year, basic", "BDAY:--0229", QDate(2000, 2, 29), 0},
        {"with time", "BDAY:1980-05-06T00:00:00Z", QDate(2000, 5, 6), 1980},
        {"omitted year", "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-05", QDate(2000, 3, 5), 0},
        {"29 February", "BDAY:19960229", QDate(2000, 2, 29), 1996},
        {"not a day", "BDAY:19930229", QDate(), 0},
        {"rubbish", "BDAY:soon", QDate(), 0},
    };
    // The omit-year parameter makes the written year count as unknown, so 1604 gives year 0; an
    // impossible day such as 29 February 1993 yields neither birthday nor year, yet the card is
    // still read without a skip.
    for (const auto& k : cases) {
        const AddressBookEntry e = only(card("3.0", "FN:Ann\r\n" + k.line + "\r\n"));
        EXPECT_EQ(e.birthday, k.dayMonth) << k.name;
        EXPECT_EQ(e.birthYear, k.year) << k.name;
    }
}

TEST(VcardReader, Version21QuotedPrintableWithCharsetAndSoftBreaks)
{
    // A trailing '=' joins the address onto the next line, and =0D=0A decodes to a CRLF inside it;
    // the PHOTO's base64 lines, ended by a blank line, must be consumed without being read as
    // properties.
    const AddressBookEntry e =
        only(card("2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=9Etefan\r\n"
                         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=9Etefan\r\n"
                         "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Str. Lunga 1=0D=0ABra=\r\n"
                         "sov\r\n"
                         "NOTE;ENCODING=QUOTED-PRINTABLE:caf=E9\r\n"
                         "TEL;CELL;VOICE:0722\r\nTEL;WORK;VOICE:031\r\nTEL;VOICE;HOME:021\r\n"
                         "EMAIL;PREF;INTERNET:s@example.ro\r\n"
                         "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n/9j/4AAQ\r\nSkZJRg==\r\n\r\n"));
    // The expected name shows that CHARSET=UTF-8 makes the decoded bytes read as UTF-8.
    EXPECT_EQ(e.nume, QString::fromUtf8("Ştefan"));
    EXPECT_EQ(e.adresa, "Str. Lunga 1\r\nBrasov");
    EXPECT_EQ(e.detalii, QString::fromUtf8("café")) << "no CHARSET: not UTF-8, so one byte per character";
    // The TEL type parameters pick the field: CELL goes to mobil, WORK to servici and HOME to
    // telefon.
    EXPECT_EQ(e.mobil, "0722");
    EXPECT_EQ(e.servici, "031");
    EXPECT_EQ(e.telefon, "021");
    EXPECT_EQ(e.mail, "s@example.ro");
}

TEST(VcardReader, Version30And40FoldingGroupsAndEscapes)
{
    // Two cards in one string: a 3.0 card with an item1. group prefix, backslash escapes, two
    // addresses and two e-mails, and a 4.0 card whose FN continues on a line starting with a
    // space.
    const AddressBookRead read = read_vcards(
        card("3.0",
             "N:Popescu;Ion;;;\r\nitem1.TEL;TYPE=CELL:0722\r\nitem1.X-ABLabel:mobile\r\n"
             "NOTE:one\\ntwo\\, three\\; four\r\nADR;TYPE=WORK:;;Office;;;;\r\n"
             "ADR;TYPE=HOME:;;Main 1;Cluj;;400001;Romania\r\n"
             "EMAIL;TYPE=INTERNET:first@example.com\r\nEMAIL;TYPE=INTERNET,PREF:pref@example.com\r\n") +
        card("4.0",
             "FN:Maria Lo\r\n ng Name\r\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+40-21\r\nBDAY:--0305\r\n"));
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.skipped, 0);
    const AddressBookEntry& ion = read.entries[0];
    // The family;given parts of N are shown given name first.
    EXPECT_EQ(ion.nume, "Ion Popescu");
    EXPECT_EQ(ion.mobil, "0722");
    // An escaped \n becomes CRLF in the stored note, and \, and \; become plain characters.
    EXPECT_EQ(ion.detalii, "one\r\ntwo, three; four");
    // Address parts are laid out as street, then postal code with city, then country, each on its
    // own line.
    EXPECT_EQ(ion.adresa, "Main 1\r\n400001 Cluj\r\nRomania") << "the home address wins";
    // The PREF e-mail is chosen although it comes second.
    EXPECT_EQ(ion.mail, "pref@example.com");
    const AddressBookEntry& maria = read.entries[1];
    EXPECT_EQ(maria.nume, "Maria Long Name");
    // A 4.0 uri value keeps its tel: scheme.
    EXPECT_EQ(maria.telefon, "tel:+40-21");
    EXPECT_EQ(maria.birthday, QDate(2000, 3, 5));
    EXPECT_EQ(maria.birthYear, 0);
}

TEST(VcardReader, MalformedInputIsSkippedAndCounted)
{
    // A BEGIN inside an unended card starts a new card, so Bob is still read; the explicit length
    // keeps the NUL byte, at which a plain C string would stop.
    const AddressBookRead read = read_vcards(
        "garbage before\r\n" + card("3.0", "FN:Ann\r\nno colon here\r\n") + card("3.0", "TEL:1\r\n") +
        "BEGIN:VCARD\r\nFN:Unended\r\nBEGIN:VCARD\r\nFN:Bob\r\nEND:VCARD\r\n" + QByteArray("\0\xFF\xFE=", 4) +
        "\r\nBEGIN:VCARD\r\nFN:Cut");
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].nume, "Ann");
    EXPECT_EQ(read.entries[1].nume, "Bob");
    // the line before the first card, the line without a colon, the card without a name, the card
    // that never ended, the binary line and the cut card at the end
    EXPECT_EQ(read.skipped, 6);
}

TEST(VcardReader, EveryByteIsData)
{
    // Every prefix of a real card parses without a crash.
    const QByteArray text =
        card("2.1", "FN;ENCODING=QUOTED-PRINTABLE;CHARSET=\"UTF-8\":=C5=9E=\r\ntefan=\r\n\r\n"
                    "BDAY:--02-29\r\nADR;HOME:;;x\\;y\r\n");
    // Every prefix from empty to whole goes through the reader; only the absence of a crash is
    // checked and the results are dropped.
    for (qsizetype n = 0; n <= text.size(); ++n)
        (void)read_vcards(text.left(n));
    // Read whole, the soft breaks join across lines, including the empty line after the last '=',
    // and \; in ADR becomes a plain semicolon.
    const AddressBookEntry e = only(text);
    EXPECT_EQ(e.nume, QString::fromUtf8("Ştefan"));
    EXPECT_EQ(e.adresa, "x;y");
}

// Phones write cards with no name: the nickname, else the e-mail, else a messenger id names them;
// only a card with none of these counts as unreadable.
TEST(VcardReader, CardsWithoutANameAreNamedByWhatTheyHave)
{
    const struct {
        const char* why;
        QByteArray body;
        const char* name; // nullptr: skipped
    } cases[] = {
        {"nickname", "NICKNAME:Annie\r\nEMAIL:ann@example.org\r\n", "Annie"},
        {"first of several nicknames", "NICKNAME:Annie,Nan\r\n", "Annie"},
        {"e-mail", "EMAIL;TYPE=HOME:ann@example.org\r\nTEL:0722\r\n", "ann@example.org"},
        {"messenger", "X-AIM:annchat\r\n", "annchat"},
        {"IMPP without its scheme", "IMPP:xmpp:ann@jabber.example\r\n", "ann@jabber.example"},
        {"a name wins", "FN:Ann Smith\r\nNICKNAME:Annie\r\n", "Ann Smith"},
        {"empty name falls back", "FN:\r\nN:;;;;\r\nEMAIL:ann@example.org\r\n", "ann@example.org"},
        {"only a phone", "TEL:0722\r\n", nullptr},
        {"nothing", "", nullptr},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case's reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const AddressBookRead read = read_vcards(card("3.0", c.body));
        // A null name means the card must be counted as skipped rather than read.
        if (c.name) {
            ASSERT_EQ(read.entries.size(), 1);
            EXPECT_EQ(read.skipped, 0);
            EXPECT_EQ(read.entries[0].nume, QString::fromUtf8(c.name));
        } else {
            EXPECT_TRUE(read.entries.isEmpty());
            EXPECT_EQ(read.skipped, 1);
        }
    }
    // A phone's file: two nameless cards are read, the one card with nothing is counted.
    const AddressBookRead phone = read_vcards(card("2.1", "EMAIL:a@example.org\r\n") +
                                              card("2.1", "NICKNAME:Bo\r\n") + card("2.1", "TEL:1\r\n"));
    // The order of the cards does not matter: the skipped one comes last here.
    EXPECT_EQ(phone.entries.size(), 2);
    EXPECT_EQ(phone.skipped, 1);
}

// The colon that ends a property's name may come in a later folded piece; the quoted-printable
// soft breaks of such a line still join.
TEST(VcardReader, ColonInALaterFoldedPiece)
{
    // The FN name is split by a fold inside ENCODING=QUOTED-PRINTABLE while its value continues
    // through a soft break; NOTE is folded twice, and its colon starts the last piece.
    const AddressBookEntry e =
        only(card("2.1", "FN;ENCODING=QUOTED-\r\n PRINTABLE:A=\r\nnn\r\nNO\r\n TE\r\n :hello\r\n"));
    EXPECT_EQ(e.nume, "Ann");
    EXPECT_EQ(e.detalii, "hello");
}
