/*
 * Exercises the vCard exchange in both directions: contact_card_text turns a Contact, a uid, photo
 * bytes and a moment into CR LF terminated vCard 3.0 text, and read_contact_card parses 2.1, 3.0
 * or 4.0 text into a ContactCard with ok, contact, uid and photo. The round-trip test requires
 * that reading what was written gives every field back and that writing again reproduces the same
 * bytes. The other tests pin the written property lines, line folding, how birthdays and their
 * notices are read, and which texts count as no card at all.
 */
#include "exchange/contact_card.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// A fixed UTC moment keeps the REV line at 20260304T050607Z, so written texts can be compared byte
// for byte.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// Starts with the JPEG signature followed by 300 filler bytes, so the writer labels it JPEG and
// its base64 runs past one physical line.
QByteArray jpegBytes()
{
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    for (int i = 0; i < 300; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

// Starts with the eight-byte PNG signature, whose base64 begins "iVBORw0KG" as checked further
// down.
QByteArray pngBytes()
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 120; ++i)
        bytes += char(255 - i);
    return bytes;
}

// A Contact with only nume set, every other field left at its default.
Contact named(const QString& name)
{
    Contact c;
    c.nume = name;
    return c;
}

// Splits written text into lines without their CR LF, checking that the text ends in a break and
// that every line has CR before LF; EXPECT rather than ASSERT lets every bad line be reported.
QList<QByteArray> physicalLines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the text ends with a line break";
    lines.removeLast();
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "every line ends with CR LF: " << line.toStdString();
        line.chop(1);
    }
    return lines;
}

// Wraps body lines in BEGIN, VERSION and END; each body line must bring its own CR LF.
QByteArray card(const QByteArray& version, const QByteArray& body)
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

// Reading is expected to succeed; on failure the text is printed and the card is still returned.
ContactCard readOk(const QByteArray& text)
{
    const ContactCard read = read_contact_card(text);
    EXPECT_TRUE(read.ok) << text.toStdString();
    return read;
}

} // namespace

// Each case writes a card, reads it back and writes the result again: equal contact, uid and photo
// show nothing is lost, and identical second text shows the writer gives the same bytes for the
// same input and kNow.
TEST(ContactCard, ReadingTheWrittenCardGivesTheContactAndTheTextBack)
{
    Contact full = named(QStringLiteral("Maria Ionescu"));
    // The birthday's day and month are held in year 2000, while the year itself lives in an as
    // text.
    full.data = QDate(2000, 7, 14);
    full.an = QStringLiteral("1984");
    full.aniversare = true;
    full.alarma = QDate(2000, 7, 11);
    full.adresa = QStringLiteral("Str. Lungă 12\nBl. A; ap. 3, Cluj");
    full.telefon = QStringLiteral("021 300 4000");
    full.mobil = QStringLiteral("+40 722 111 222");
    full.tel_servici = QStringLiteral("031 555");
    full.mail = QStringLiteral("maria@example.ro");
    full.im_yahoo = QStringLiteral("maria_y");
    full.im_msn = QStringLiteral("maria@hotmail.example");
    full.im_icq = QStringLiteral("123456");
    full.im_aim = QStringLiteral("mariaaim");
    full.custom1 = QStringLiteral("colegă, de birou");
    // detalii carries line breaks, an empty line, a backslash, a semicolon and a comma, all of
    // which NOTE must escape and restore.
    full.detalii = QStringLiteral("Prima linie\nA doua; cu \\ și , virgulă\n\nA patra");
    full.tip_contact = 4;

    Contact punctuation = named(QStringLiteral("Pop, Ion; jr. \\ \"Nelu\""));
    punctuation.detalii = QStringLiteral("a:b;c,d\\e");

    Contact longText =
        named(QStringLiteral("Ștefan Țăranu-Îndrăgostitul de Câmpulung Moldovenesc și Bârlad"));
    // Two-byte letters and four-byte emoji make this line long enough to be folded inside
    // multi-byte characters.
    longText.detalii = QString(QStringLiteral("ăîâșț ")).repeated(40) + QStringLiteral("😀🎂");

    Contact leapNoYear = named(QStringLiteral("Leap"));
    // Year 2000 is a leap year, so 29 February fits as a holder date; with an empty, BDAY is
    // written without a year.
    leapNoYear.data = QDate(2000, 2, 29);
    leapNoYear.aniversare = true;
    leapNoYear.alarma = QDate(2000, 2, 22);

    Contact leapOddYear = named(QStringLiteral("Leap Odd"));
    leapOddYear.data = QDate(2000, 2, 29);
    leapOddYear.an = QStringLiteral("1991"); // no 29 February that year: the date cannot say it
    leapOddYear.aniversare = true;
    leapOddYear.alarma = QDate(2000, 2, 29);

    Contact earlyJanuary = named(QStringLiteral("Ianuarie"));
    earlyJanuary.data = QDate(2000, 1, 2);
    earlyJanuary.aniversare = true;
    // The notice on 28 December 1999 falls five days before 2 January 2000, reaching back across
    // the year boundary.
    earlyJanuary.alarma = QDate(1999, 12, 28);

    // aniversare stays false for this contact.
    Contact notReminded = named(QStringLiteral("Quiet"));
    notReminded.data = QDate(2000, 12, 31);
    notReminded.an = QStringLiteral("2001");
    notReminded.alarma = QDate(2000, 5, 1); // not within the week before: kept as a day

    Contact yearWithoutDay = named(QStringLiteral("Only Year"));
    // An an with no day: data stays invalid, yet an must still come back.
    yearWithoutDay.an = QStringLiteral("1970");

    // The uid holding a comma and a semicolon checks UID escaping, and the empty uid checks that a
    // card without one reads back empty.
    const struct {
        const char* name;
        Contact contact;
        QString uid;
        QByteArray photo;
    } cases[] = {
        {"only a name", named(QStringLiteral("Ann")), QStringLiteral("a1"), {}},
        {"every field", full, QStringLiteral("uid-with,comma;semi"), jpegBytes()},
        {"punctuation", punctuation, QStringLiteral("p"), {}},
        {"long non-ASCII", longText, QStringLiteral("l"), pngBytes()},
        {"29 February without year", leapNoYear, QStringLiteral("f"), {}},
        {"29 February, year without it", leapOddYear, QStringLiteral("g"), {}},
        {"notice in the year before", earlyJanuary, QStringLiteral("j"), {}},
        {"not reminded", notReminded, QStringLiteral("q"), {}},
        {"year without a birthday", yearWithoutDay, QStringLiteral("y"), {}},
        {"no uid", named(QStringLiteral("Nobody Known")), QString(), {}},
    };
    for (const auto& k : cases) {
        const QByteArray text = contact_card_text(k.contact, k.uid, k.photo, kNow);
        const ContactCard read = read_contact_card(text);
        ASSERT_TRUE(read.ok) << k.name;
        EXPECT_EQ(read.contact, k.contact) << k.name << "\n" << text.toStdString();
        EXPECT_EQ(read.uid, k.uid) << k.name;
        EXPECT_EQ(read.photo, k.photo) << k.name;
        // Writing the read result must give exactly the same bytes.
        EXPECT_EQ(contact_card_text(read.contact, read.uid, read.photo, kNow), text) << k.name;
    }
}

// Every physical line, without its CR LF, must hold at most 75 octets and decode as whole UTF-8
// characters, with continuations starting with a space.
TEST(ContactCard, WritesVersion30LinesFoldedWithoutCuttingCharacters)
{
    // Each prefix moves the two-byte characters by one octet, so that some fold falls inside one.
    for (int shift = 0; shift < 4; ++shift) {
        // "ă" is two octets, "€" three and "😀" four, so the four shifts move fold points to
        // different offsets inside them.
        Contact c = named(QString(shift, QLatin1Char('x')) + QString(QStringLiteral("ă")).repeated(90));
        c.detalii = QString(shift, QLatin1Char('y')) + QString(QStringLiteral("€😀")).repeated(40);
        const QByteArray text = contact_card_text(c, QStringLiteral("u"), jpegBytes(), kNow);
        const QList<QByteArray> lines = physicalLines(text);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], "BEGIN:VCARD");
        EXPECT_EQ(lines[1], "VERSION:3.0");
        EXPECT_EQ(lines.last(), "END:VCARD");
        int continuations = 0;
        for (const QByteArray& line : lines) {
            EXPECT_LE(line.size(), 75) << line.toStdString();
            // Decoding and re-encoding changes a line that ends or starts mid-character, because
            // the broken bytes turn into replacement characters.
            EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line) << "a character cut in two: " << shift;
            continuations += line.startsWith(' ');
        }
        // More than six continuation lines confirm that folding really happened, so the length
        // checks are not passing on short lines alone.
        EXPECT_GT(continuations, 6) << shift;
        // Reading the folded text must join the continuations back into the exact name.
        EXPECT_EQ(read_contact_card(text).contact.nume, c.nume) << shift;
    }
}

// The expected lines show the mapping: FN holds nume whole, N takes its last word as family name
// and the rest as given names, and BDAY without an an is written as --MMDD.
TEST(ContactCard, WritesTheKnownProperties)
{
    Contact c = named(QStringLiteral("Ana Maria Pop"));
    c.data = QDate(2000, 2, 29);
    c.aniversare = true;
    c.alarma = c.data;
    c.telefon = QStringLiteral("1");
    c.mobil = QStringLiteral("2");
    c.tel_servici = QStringLiteral("3");
    c.mail = QStringLiteral("a@b.example");
    // In NOTE the CR LF of detalii becomes \n, and the comma, semicolon and backslash each get a
    // backslash in front.
    c.detalii = QStringLiteral("x\r\ny, z; \\");
    c.adresa = QStringLiteral("Str. 1");
    const QByteArray text = contact_card_text(c, QStringLiteral("id-1"), pngBytes(), kNow);
    const QList<QByteArray> lines = physicalLines(text);
    for (const QByteArray& expected :
         {QByteArray("UID:id-1"), QByteArray("FN:Ana Maria Pop"), QByteArray("N:Pop;Ana Maria;;;"),
          QByteArray("BDAY:--0229"), QByteArray("ADR;TYPE=HOME:;;Str. 1;;;;"), QByteArray("TEL;TYPE=HOME:1"),
          QByteArray("TEL;TYPE=CELL:2"), QByteArray("TEL;TYPE=WORK:3"),
          QByteArray("EMAIL;TYPE=INTERNET:a@b.example"), QByteArray("NOTE:x\\ny\\, z\\; \\\\"),
          QByteArray("REV:20260304T050607Z")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The photo goes out as base64 with ENCODING=b and a type taken from its leading bytes.
    EXPECT_TRUE(text.contains("\r\nPHOTO;ENCODING=b;TYPE=PNG:iVBORw0KG")) << text.toStdString();
    EXPECT_FALSE(text.contains("X-YAHOO")) << "an empty field is left out";

    // REV says the moment in UTC, whatever zone it was given in.
    const QDateTime later(QDate(2026, 3, 4), QTime(9, 6, 7), QTimeZone(4 * 3600));
    QByteArray other = contact_card_text(c, QStringLiteral("id-1"), pngBytes(), later);
    // 09:06:07 at UTC+4 is 05:06:07 UTC, the same as kNow, so the whole text matches.
    EXPECT_EQ(other, text);
    // JPEG bytes give exactly one photo line typed JPEG.
    EXPECT_EQ(contact_card_text(c, QStringLiteral("id-1"), jpegBytes(), kNow).count("TYPE=JPEG:"), 1);

    c.an = QStringLiteral("1996");
    // Once an is set, the full date 1996-02-29 is written.
    EXPECT_TRUE(contact_card_text(c, {}, {}, kNow).contains("\r\nBDAY:1996-02-29\r\n"));
}

// Covers birthdays changed by another program: a new BDAY is reminded on the day itself, a moved
// one keeps its gap to the notice, and aniversare false survives a round trip.
TEST(ContactCard, ABirthdayAddedElsewhereIsRemindedAndAChangedOneKeepsItsNotice)
{
    // Checks the piece being replaced is really there, since replace would otherwise change
    // nothing and the test would pass for the wrong reason.
    const auto edited = [](const QByteArray& text, const QByteArray& from, const QByteArray& to) {
        QByteArray changed = text;
        EXPECT_TRUE(changed.contains(from)) << text.toStdString();
        return changed.replace(from, to);
    };
    // A phone adds a birthday to a card of ours that had none.
    const QByteArray bare = contact_card_text(named(QStringLiteral("Ann")), QStringLiteral("a"), {}, kNow);
    // The card had no BDAY; adding one before END:VCARD gives data 5 May 2000 with a notice on
    // that same day.
    const ContactCard added = readOk(edited(bare, "END:VCARD", "BDAY:--0505\r\nEND:VCARD"));
    EXPECT_EQ(added.contact.data, QDate(2000, 5, 5));
    EXPECT_TRUE(added.contact.aniversare);
    EXPECT_EQ(added.contact.alarma, QDate(2000, 5, 5));

    // It moves a birthday noticed three days before: the notice moves with it.
    Contact c = named(QStringLiteral("Bob"));
    c.data = QDate(2000, 5, 5);
    c.aniversare = true;
    c.alarma = QDate(2000, 5, 2);
    // A notice three days ahead of 5 May is 2 May; moving BDAY to 10 May gives 7 May, still three
    // days ahead.
    const ContactCard moved =
        readOk(edited(contact_card_text(c, QStringLiteral("b"), {}, kNow), "BDAY:--0505", "BDAY:--0510"));
    EXPECT_TRUE(moved.contact.aniversare);
    EXPECT_EQ(moved.contact.alarma, QDate(2000, 5, 7));

    // A birthday the user chose not to be reminded of stays so.
    c.aniversare = false;
    EXPECT_FALSE(read_contact_card(contact_card_text(c, QStringLiteral("b"), {}, kNow)).contact.aniversare);
}

// A 4.0 card with URI-valued TEL and IMPP, a quoted type list and a photo given as a data URI.
TEST(ContactCard, ReadsVersion40)
{
    const QByteArray png = pngBytes();
    const ContactCard read =
        readOk(card("4.0", "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\n"
                           "FN:Jane Doe\r\n"
                           "N:Doe;Jane;;;\r\n"
                           "BDAY:--0415\r\n"
                           "TEL;VALUE=uri;TYPE=\"cell,voice\";PREF=1:tel:+1-555-555-5555\r\n"
                           "TEL;VALUE=uri;TYPE=work:tel:+1-555-555-0000\r\n"
                           "EMAIL;TYPE=work:jane@example.com\r\n"
                           "ADR;TYPE=home:;;12 Main St;Springfield;IL;62701;USA\r\n"
                           "IMPP;PREF=1:xmpp:jane@example.com\r\n"
                           "IMPP:aim:janedoe\r\n"
                           "NOTE:Line one\\nLine two\\, still\r\n"
                           "PHOTO:data:image/png;base64," +
                               png.toBase64() + "\r\n"));
    const Contact& c = read.contact;
    EXPECT_EQ(read.uid, "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
    EXPECT_EQ(c.nume, "Jane Doe");
    EXPECT_EQ(c.data, QDate(2000, 4, 15));
    // A birthday without a year gives an "0".
    EXPECT_EQ(c.an, "0");
    EXPECT_TRUE(c.aniversare) << "a birthday from elsewhere is reminded on the day";
    EXPECT_EQ(c.alarma, QDate(2000, 4, 15));
    // The tel: scheme is dropped, and TYPE cell or work chooses mobil or tel_servici.
    EXPECT_EQ(c.mobil, "+1-555-555-5555");
    EXPECT_EQ(c.tel_servici, "+1-555-555-0000");
    // Fields the card does not fill read as "-", and id stays 0.
    EXPECT_EQ(c.telefon, "-");
    EXPECT_EQ(c.mail, "jane@example.com");
    // ADR parts are laid out as street, then postal code, city and region, then country, one line
    // each; empty parts are left out.
    EXPECT_EQ(c.adresa, "12 Main St\n62701 Springfield IL\nUSA");
    // The aim: scheme is stripped from the IMPP value, leaving janedoe.
    EXPECT_EQ(c.im_aim, "janedoe");
    EXPECT_EQ(c.im_yahoo, "-");
    EXPECT_EQ(c.detalii, "Line one\nLine two, still");
    EXPECT_EQ(c.poza, "-");
    EXPECT_EQ(c.id, 0);
    EXPECT_EQ(read.photo, png);
}

// A phone-style card with grouped items, repeated type parameters, labels, a year-omitting BDAY
// and a folded photo.
TEST(ContactCard, ReadsAPhoneStyleVersion30Card)
{
    const QByteArray jpeg = jpegBytes();
    const QByteArray base64 = jpeg.toBase64();
    // The photo is folded by hand: 40 base64 characters on the first line, then 74 per
    // continuation, each after one space.
    QByteArray folded = "PHOTO;ENCODING=b;TYPE=JPEG:" + base64.left(40);
    for (qsizetype i = 40; i < base64.size(); i += 74)
        folded += "\r\n " + base64.mid(i, 74);
    const ContactCard read =
        readOk(card("3.0", "PRODID:-//Apple Inc.//iPhone OS 17.0//EN\r\n"
                           "N:Appleseed;John;;;\r\n"
                           "FN:John Appleseed\r\n"
                           "item1.TEL;type=pref:+40 721 000 111\r\n"
                           "item1.X-ABLabel:_$!<Other>!$_\r\n"
                           "TEL;type=CELL;type=VOICE:0722 333 444\r\n"
                           "TEL;type=HOME;type=VOICE:021 555 6666\r\n"
                           "EMAIL;type=INTERNET;type=HOME:other@example.com\r\n"
                           "item2.EMAIL;type=INTERNET;type=pref:john@example.com\r\n"
                           "item3.ADR;type=HOME;type=pref:;;Str. Mare 2;București;;010101;"
                           "România\r\n"
                           "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-05\r\n"
                           "X-AIM;type=HOME;type=pref:johnny\r\n" +
                               folded + "\r\n"));
    const Contact& c = read.contact;
    EXPECT_EQ(c.nume, "John Appleseed");
    EXPECT_EQ(c.telefon, "+40 721 000 111") << "the preferred number is kept over a later one";
    EXPECT_EQ(c.mobil, "0722 333 444");
    EXPECT_EQ(c.mail, "john@example.com") << "the preferred address wins over the first";
    EXPECT_EQ(c.adresa, QStringLiteral("Str. Mare 2\n010101 București\nRomânia"));
    // With X-APPLE-OMIT-YEAR the year 1604 is not taken, so only day and month are kept and an
    // reads "0".
    EXPECT_EQ(c.data, QDate(2000, 3, 5));
    EXPECT_EQ(c.an, "0");
    EXPECT_EQ(c.im_aim, "johnny");
    EXPECT_EQ(read.photo, jpeg);
}

// Without FN, nume is built from N as prefix, given, additional and family names; an untyped TEL
// goes to telefon, and without BDAY there is no reminder.
TEST(ContactCard, ReadsANameFromNAlone)
{
    const ContactCard read = readOk(card("3.0", "N:Popescu;Ion;Vasile;Dr.;\r\nTEL:021\r\n"));
    EXPECT_EQ(read.contact.nume, "Dr. Ion Vasile Popescu");
    EXPECT_EQ(read.contact.telefon, "021");
    EXPECT_FALSE(read.contact.aniversare);
    EXPECT_FALSE(read.contact.alarma.isValid());
}

// A 2.1 card with bare type words, quoted-printable values and a base64 photo on lines of its own.
TEST(ContactCard, ReadsVersion21)
{
    const QByteArray jpeg = jpegBytes();
    const QByteArray base64 = jpeg.toBase64();
    const ContactCard read =
        readOk(card("2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C8=9Aepe=C8=99;Ion\r\n"
                           "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Str. Lunga 1=0D=0ABra=\r\n"
                           "sov\r\n"
                           "TEL;CELL;VOICE:0722\r\n"
                           "X-YAHOO:ion_y\r\n"
                           "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" +
                               base64.left(60) + "\r\n" + base64.mid(60) + "\r\n\r\n"));
    EXPECT_EQ(read.contact.nume, QStringLiteral("Ion Țepeș"));
    EXPECT_EQ(read.contact.adresa, "Str. Lunga 1\nBrasov");
    EXPECT_EQ(read.contact.mobil, "0722");
    EXPECT_EQ(read.contact.im_yahoo, "ion_y");
    EXPECT_EQ(read.photo, jpeg);
}

// Each row reads a one-line card beside FN and checks one field through a pointer to member; rows
// with nullptr check only the photo.
TEST(ContactCard, ReadsTheFormsOfTypesMessengersAndPhotos)
{
    const QByteArray jpeg = jpegBytes();
    const QByteArray b64 = jpeg.toBase64();
    const struct {
        const char* name;
        QByteArray line;
        QString Contact::*field;
        QString value;
        QByteArray photo;
    } cases[] = {
        {"types in a list", "TEL;TYPE=cell,voice:1", &Contact::mobil, "1", {}},
        {"types repeated", "TEL;TYPE=CELL;TYPE=VOICE:2", &Contact::mobil, "2", {}},
        {"bare 2.1 types", "TEL;WORK;VOICE:3", &Contact::tel_servici, "3", {}},
        {"quoted types", "TEL;TYPE=\"work,voice\":4", &Contact::tel_servici, "4", {}},
        {"grouped", "item7.TEL;TYPE=HOME:5", &Contact::telefon, "5", {}},
        {"no type", "TEL:6", &Contact::telefon, "6", {}},
        {"fax is not a phone", "TEL;TYPE=FAX:7", &Contact::telefon, "-", {}},
        {"yahoo", "X-YAHOO:y1", &Contact::im_yahoo, "y1", {}},
        {"yahoo by uri", "IMPP:ymsgr:y2", &Contact::im_yahoo, "y2", {}},
        {"msn", "X-MSN:m1", &Contact::im_msn, "m1", {}},
        {"msn by uri", "IMPP;X-SERVICE-TYPE=MSN:msnim:m2", &Contact::im_msn, "m2", {}},
        {"icq", "X-ICQ:11", &Contact::im_icq, "11", {}},
        {"icq by uri", "IMPP:icq:12", &Contact::im_icq, "12", {}},
        {"aim by uri", "IMPP:aim:a2", &Contact::im_aim, "a2", {}},
        {"3.0 photo", "PHOTO;ENCODING=b;TYPE=JPEG:" + b64, nullptr, {}, jpeg},
        {"3.0 photo, upper case", "PHOTO;TYPE=JPEG;ENCODING=B:" + b64, nullptr, {}, jpeg},
        {"4.0 data uri", "PHOTO:data:image/jpeg;base64," + b64, nullptr, {}, jpeg},
        {"3.0 data uri", "PHOTO;VALUE=uri:data:image/jpeg;base64," + b64, nullptr, {}, jpeg},
        {"uri elsewhere", "PHOTO;VALUE=uri:https://example.com/a.jpg", nullptr, {}, {}},
        {"4.0 uri elsewhere", "PHOTO:https://example.com/a.jpg", nullptr, {}, {}},
        {"broken base64", "PHOTO;ENCODING=b:@@@@", nullptr, {}, {}},
    };
    // A FAX number goes to no field, so telefon stays "-"; photos given by a web address are not
    // fetched and broken base64 gives no photo, yet the card still reads ok.
    for (const auto& k : cases) {
        const ContactCard read = readOk(card("3.0", "FN:X\r\n" + k.line + "\r\n"));
        if (k.field) {
            EXPECT_EQ(read.contact.*k.field, k.value) << k.name;
        }
        EXPECT_EQ(read.photo, k.photo) << k.name;
    }
}

// Day and month land in year 2000 and an holds the year or "0"; aniversare is set exactly when a
// day was read.
TEST(ContactCard, ReadsTheBirthdayForms)
{
    const struct {
        QByteArray line;
        QDate day;
        const char* year;
    } cases[] = {
        {"BDAY:--0415", QDate(2000, 4, 15), "0"},
        {"BDAY:--04-15", QDate(2000, 4, 15), "0"},
        {"BDAY:--0229", QDate(2000, 2, 29), "0"},
        {"BDAY:19960415", QDate(2000, 4, 15), "1996"},
        {"BDAY;VALUE=date:1996-04-15", QDate(2000, 4, 15), "1996"},
        {"BDAY:1996-04-15T00:00:00Z", QDate(2000, 4, 15), "1996"},
        {"BDAY;X-APPLE-OMIT-YEAR=1604:1604-04-15", QDate(2000, 4, 15), "0"},
        {"BDAY;VALUE=text:circa 1800", QDate(), "0"},
        {"BDAY:19930229", QDate(), "0"},
    };
    // A text value and 29 February 1993, a day that year lacks, both give no date and an "0".
    for (const auto& k : cases) {
        const Contact c = readOk(card("4.0", "FN:X\r\n" + k.line + "\r\n")).contact;
        EXPECT_EQ(c.data, k.day) << k.line.toStdString();
        EXPECT_EQ(c.an, k.year) << k.line.toStdString();
        EXPECT_EQ(c.aniversare, k.day.isValid()) << k.line.toStdString();
    }
}

// ok must be false for text that is empty, not a vCard, never ended, without FN or N, or binary.
TEST(ContactCard, TextThatHoldsNoCardIsNotOk)
{
    // The binary row passes its length explicitly so its NUL bytes are kept.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"prose", "Dear Ann,\r\nhow are you?\r\n"},
        {"calendar", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n"},
        {"never ends", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n"},
        {"no name at all", card("3.0", "BDAY:--0101\r\nNOTE:who?\r\n")},
        {"binary", QByteArray("\x00\xff\xfe:\x01"
                              "BEGIN\x00",
                              11)},
    };
    for (const auto& k : cases)
        EXPECT_FALSE(read_contact_card(k.text).ok) << k.name;
}
