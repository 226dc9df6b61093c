/*
 * Writes one contact as a vCard 3.0 text and reads the first usable vCard of a text back into a
 * ContactCard. Writing escapes each text value, folds each line through putLine, and adds
 * X-PINVARA-* properties for the reminder, notice, birth year, group and custom field that
 * standard vCard lacks. Reading strips a byte order mark, splits the text into logical lines, and
 * feeds each property between BEGIN:VCARD and END:VCARD to a fresh ContactCardBuilder. At
 * END:VCARD, finish settles the name and the reminder fields; a card with no usable name is
 * dropped and the next card is tried.
 */
#include "contact_card.h"

#include "address_book_entry.h"
#include "vcard_lines.h"

#include <QRegularExpression>

#include <optional>

namespace pinvara {

namespace {

// "-" marks an empty field of a Contact: putField writes nothing for it, and readField returns it
// for a blank value.
const QString kNone = QStringLiteral("-");
// The longest physical line putLine writes, not counting its CRLF; the leading space of a
// continuation counts, so continuations carry 74 octets of content.
constexpr qsizetype kLineOctets = 75;
// A notice at most this many days before the birthday is stored as a lead time; any other notice
// day is stored as a fixed date.
constexpr int kMaxNoticeDays = 7;

// Pinvara's own values, which other address books keep without reading them.
constexpr char kRemind[] = "X-PINVARA-REMIND-BIRTHDAY";
constexpr char kNoticeDays[] = "X-PINVARA-NOTICE-DAYS";
constexpr char kNoticeDay[] = "X-PINVARA-NOTICE-DAY";
constexpr char kBirthYear[] = "X-PINVARA-BIRTH-YEAR";
constexpr char kGroup[] = "X-PINVARA-GROUP";
constexpr char kCustom[] = "X-PINVARA-CUSTOM1";

// vCard 3.0 text: backslash, comma, semicolon and every kind of line break escaped.
QString escaped(const QString& value)
{
    QString text;
    text.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\' || c == ',' || c == ';') {
            text += '\\';
            text += c;
        } else if (c == '\r') {
            text += QLatin1String("\\n");
            if (i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            text += QLatin1String("\\n");
        } else {
            text += c;
        }
    }
    return text;
}

// The line folded at 75 octets, each continuation starting with a space, never inside a UTF-8
// sequence, which some readers would turn into two broken characters.
void putLine(QByteArray& out, const QByteArray& line)
{
    qsizetype start = 0;
    qsizetype room = kLineOctets;
    // For a 200-octet ASCII line: 75 octets, then 74, then the last 51, each continuation after
    // "\r\n ".
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that the cut falls at the start
        // of a character; the lower bound keeps at least one byte per chunk, so the loop always
        // advances.
        while (cut > start + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = kLineOctets - 1;
    }
    out += line.mid(start);
    out += "\r\n";
}

// Only the value is escaped; the name and any parameters in it are written as given.
void putText(QByteArray& out, const char* name, const QString& value)
{
    putLine(out, QByteArray(name) + ':' + escaped(value).toUtf8());
}

// Empty and "-" values write no property at all, so a reader sees the field as absent.
void putField(QByteArray& out, const char* name, const QString& value)
{
    if (value != kNone && !value.isEmpty())
        putText(out, name, value);
}

// N from the one name Pinvara keeps: the last word as the family name, the words before it as
// the given names, which readers that build the name from N put back in the same order.
QString structuredName(const QString& name)
{
    // Line breaks turn into spaces before the split. "Ana Maria Pop" gives "Pop;Ana Maria;;;", and
    // a blank name gives five empty components.
    const QStringList words = QString(name)
                                  .replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral(";;;;");
    const QString family = escaped(words.last());
    const QString given = escaped(QStringList(words.begin(), words.end() - 1).join(QLatin1Char(' ')));
    return family + ';' + given + QStringLiteral(";;;");
}

// Accepts exactly four digits above zero. "1985" gives 1985; "0000" sets 0 and returns false; "85"
// leaves *year untouched.
bool isPlainYear(const QString& an, int* year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(an).hasMatch())
        return false;
    *year = an.toInt();
    return *year > 0;
}

// Picks the TYPE from the PNG or GIF file signature; any other bytes are labelled JPEG without
// being checked.
QByteArray photoType(const QByteArray& photo)
{
    if (photo.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (photo.startsWith("GIF87a") || photo.startsWith("GIF89a"))
        return "GIF";
    return "JPEG";
}

// A value as a contact keeps it: line breaks as the editor writes them (LF), "-" for nothing.
QString readField(const QString& value)
{
    // CRLF is replaced before a lone CR, so a CRLF pair becomes one LF, not two. The text itself
    // is kept untrimmed; only a blank one becomes "-".
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.trimmed().isEmpty() ? kNone : text;
}

// Case-insensitive prefix test on the raw parameters, so "pref=1" matches the prefix "PREF=".
bool hasParam(const VcardProperty& p, const QByteArray& prefix)
{
    for (const QByteArray& param : p.params)
        if (param.trimmed().toUpper().startsWith(prefix))
            return true;
    return false;
}

// Covers both PREF among the types and a "PREF=n" parameter.
bool isPreferred(const VcardProperty& p)
{
    return p.types.contains("PREF") || hasParam(p, "PREF=");
}

// Folded or 2.1-style data carries spaces and line breaks, which are removed first; any decoding
// error gives empty bytes rather than partial data.
QByteArray decodedBase64(const QByteArray& data)
{
    QByteArray compact = data;
    compact.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

// The bytes of a "data:" URI; empty for any other URI, which names a picture kept elsewhere.
QByteArray dataUriBytes(const QByteArray& uri)
{
    if (!uri.trimmed().toLower().startsWith("data:"))
        return QByteArray();
    QByteArray value = uri.trimmed();
    value.replace("\\,", ",").replace("\\;", ";");
    const qsizetype comma = value.indexOf(',');
    if (comma < 0)
        return QByteArray();
    const QByteArray head = value.left(comma).toLower();
    const QByteArray data = value.mid(comma + 1);
    if (head.endsWith(";base64"))
        return decodedBase64(data);
    return QByteArray::fromPercentEncoding(data);
}

// Collects the properties of one card in any order. Fields that several properties can fill keep
// the first value unless a later property is preferred and the kept one was not. finish must run
// after the last property to turn the collected state into a Contact.
class ContactCardBuilder {
public:
    void add(const VcardProperty& p, const QByteArray& extraBase64)
    {
        const QByteArray& name = p.name;
        if (name == "FN") {
            fn_ = text(p);
        } else if (name == "N") {
            // Components arrive as family;given;additional;prefix;suffix. "Pop;Ana;Maria;Dr.;"
            // gives "Dr. Ana Maria Pop".
            const QStringList parts = vcard_components(vcard_text_value(p));
            QStringList words; // prefix, given, additional, family, suffix
            for (int i : {3, 1, 2, 0, 4})
                if (i < parts.size() && !parts[i].trimmed().isEmpty())
                    words << parts[i].trimmed();
            n_ = words.join(QLatin1Char(' '));
        } else if (name == "NICKNAME") {
            // Only the first NICKNAME property counts, and of it only the first comma-separated
            // name.
            if (nickname_.isEmpty())
                nickname_ = text(p).section(QLatin1Char(','), 0, 0).trimmed();
        } else if (name == "ORG") {
            // Keeps the organization name, the first component; units after it are dropped.
            if (org_.isEmpty())
                org_ = vcard_components(vcard_text_value(p)).value(0).trimmed();
        } else if (name == "UID") {
            // A later UID replaces an earlier one.
            card_.uid = text(p).trimmed();
        } else if (name == "BDAY") {
            readBirthday(p);
        } else if (name == "ADR") {
            readAddress(p);
        } else if (name == "TEL") {
            readPhone(p);
        } else if (name == "EMAIL") {
            // For a plain address followed by a preferred one, the preferred one wins; a second
            // preferred address does not replace the first.
            if (c().mail == kNone || (isPreferred(p) && !mailPreferred_)) {
                c().mail = readField(text(p).trimmed());
                mailPreferred_ = isPreferred(p);
            }
        } else if (name == "NOTE") {
            c().detalii = readField(text(p));
        } else if (name == "X-YAHOO") {
            setOnce(c().im_yahoo, text(p));
        } else if (name == "X-MSN") {
            setOnce(c().im_msn, text(p));
        } else if (name == "X-ICQ") {
            setOnce(c().im_icq, text(p));
        } else if (name == "X-AIM") {
            setOnce(c().im_aim, text(p));
        } else if (name == "IMPP") {
            readMessenger(text(p).trimmed());
        } else if (name == "PHOTO") {
            readPhoto(p, extraBase64);
        } else if (name == kRemind) {
            // "1" means on and any other text means off; with no such property the value stays -1.
            remind_ = text(p).trimmed() == QLatin1String("1") ? 1 : 0;
        } else if (name == kNoticeDays) {
            bool ok = false;
            const int days = text(p).trimmed().toInt(&ok);
            // A value outside 0..kMaxNoticeDays, or not a number, is ignored and noticeDays_ stays
            // -1.
            if (ok && days >= 0 && days <= kMaxNoticeDays)
                noticeDays_ = days;
        } else if (name == kNoticeDay) {
            // Unreadable text gives an invalid date, which finish ignores.
            noticeDay_ = QDate::fromString(text(p).trimmed(), QStringLiteral("yyyyMMdd"));
        } else if (name == kBirthYear) {
            birthYear_ = text(p);
        } else if (name == kGroup) {
            bool ok = false;
            const qint64 group = text(p).trimmed().toLongLong(&ok);
            // Only a positive number sets the group; otherwise tip_contact keeps its value.
            if (ok && group > 0)
                c().tip_contact = group;
        } else if (name == kCustom) {
            c().custom1 = readField(text(p));
        }
    }

    // False for a card with nothing to name it by.
    bool finish(ContactCard* card)
    {
        // Tries FN, then N, then nickname, organization and e-mail, each taking over while the
        // name so far is blank or "-". With an empty FN and N and the nickname "Ana", the name is
        // "Ana".
        QString name = fn_.trimmed().isEmpty() ? n_ : fn_;
        for (const QString& other : {nickname_, org_, c().mail})
            if (readField(name) == kNone)
                name = other;
        name = readField(name);
        if (name == kNone)
            return false;
        c().nume = name;
        // The year a date could not carry; a year the birthday itself now gives wins.
        if (!birthYear_.isEmpty() && c().an == QLatin1String("0"))
            c().an = birthYear_;
        // A birthday the card's writer said nothing of (another address book, or one that added the
        // birthday to a card of ours without one) is reminded on the day, as on import.
        c().aniversare = remind_ != 0 && c().data.isValid();
        // A lead time wins over a fixed day. With the birthday stored as 15 March and a lead of 3
        // days, the notice is 12 March of that stored date's year.
        if (noticeDays_ >= 0 && c().data.isValid())
            c().alarma = c().data.addDays(-noticeDays_);
        else if (noticeDay_.isValid())
            c().alarma = noticeDay_;
        else if (remind_ < 0 && c().aniversare)
            c().alarma = c().data;
        // Only a named card is marked readable.
        card_.ok = true;
        *card = card_;
        return true;
    }

private:
    Contact& c() { return card_.contact; }

    static QString text(const VcardProperty& p) { return vcard_unescape(vcard_text_value(p)); }

    // Fills only a field still at "-", so the first value for a messenger stays.
    static void setOnce(QString& field, const QString& value)
    {
        if (field == kNone)
            field = readField(value.trimmed());
    }

    // If the value cannot be parsed, the date and year are left as they were.
    void readBirthday(const VcardProperty& p)
    {
        QDate dayMonth;
        int year = 0;
        if (!parse_address_book_birthday(vcard_text_value(p).trimmed(), &dayMonth, &year))
            return;
        // Some address books store a birthday without a year in a year of their choice.
        for (const QByteArray& param : p.params)
            if (param.toUpper().startsWith("X-APPLE-OMIT-YEAR=") && param.mid(18).toInt() == year)
                year = 0;
        c().data = dayMonth;
        // "0" is the contact's marker for an unknown year; finish may then fill it from the
        // birth-year property.
        c().an = year > 0 ? QString::number(year) : QStringLiteral("0");
    }

    // The first address is kept, but a HOME address replaces a non-home one; once a HOME address
    // is kept, nothing replaces it. ";;Str. Lunga 5;Brasov;BV;500035;Romania" gives "Str. Lunga
    // 5", then "500035 Brasov BV", then "Romania".
    void readAddress(const VcardProperty& p)
    {
        const bool home = p.types.contains("HOME");
        if (c().adresa != kNone && (!home || homeAddress_))
            return;
        // post office box, extended, street, locality, region, postal code, country
        const QStringList parts = vcard_components(vcard_text_value(p));
        QStringList lines;
        for (int i : {0, 1, 2})
            if (i < parts.size() && !parts[i].trimmed().isEmpty())
                lines << parts[i];
        QStringList place;
        for (int i : {5, 3, 4})
            if (i < parts.size() && !parts[i].trimmed().isEmpty())
                place << parts[i].trimmed();
        if (!place.isEmpty())
            lines << place.join(QLatin1Char(' '));
        if (parts.size() > 6 && !parts[6].trimmed().isEmpty())
            lines << parts[6].trimmed();
        c().adresa = readField(lines.join(QLatin1Char('\n')));
        homeAddress_ = home;
    }

    // A "tel:" URI prefix is dropped. CELL or IPHONE is checked first, so a number typed both CELL
    // and WORK goes to the mobile. FAX and PAGER numbers are discarded. Each of the three numbers
    // follows the same first-or-preferred rule as e-mail.
    void readPhone(const VcardProperty& p)
    {
        QString number = text(p).trimmed();
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        QString* target = nullptr;
        bool* preferred = nullptr;
        if (p.types.contains("CELL") || p.types.contains("IPHONE")) {
            target = &c().mobil;
            preferred = &mobilePreferred_;
        } else if (p.types.contains("WORK")) {
            target = &c().tel_servici;
            preferred = &workPreferred_;
        } else if (!p.types.contains("FAX") && !p.types.contains("PAGER")) {
            target = &c().telefon;
            preferred = &homePreferred_;
        }
        if (!target || (*target != kNone && (*preferred || !isPreferred(p))))
            return;
        *target = readField(number);
        *preferred = isPreferred(p);
    }

    // "aim:ann", "ymsgr:ann"...: the id goes to the messenger its scheme names.
    void readMessenger(const QString& uri)
    {
        // The scheme is the text before the first colon, lowercased; the id is everything after
        // that colon. An unknown scheme is ignored.
        const QString scheme = uri.section(QLatin1Char(':'), 0, 0).toLower();
        const QString id = uri.section(QLatin1Char(':'), 1);
        if (scheme == QLatin1String("ymsgr") || scheme == QLatin1String("yahoo"))
            setOnce(c().im_yahoo, id);
        else if (scheme == QLatin1String("msnim") || scheme == QLatin1String("msn"))
            setOnce(c().im_msn, id);
        else if (scheme == QLatin1String("icq"))
            setOnce(c().im_icq, id);
        else if (scheme == QLatin1String("aim"))
            setOnce(c().im_aim, id);
    }

    // Only the first photo is kept. A "B" or "BASE64" encoding decodes the value together with any
    // 2.1-style extra lines; any other value is taken as a URI, and only a data: URI yields bytes.
    void readPhoto(const VcardProperty& p, const QByteArray& extraBase64)
    {
        if (!card_.photo.isEmpty())
            return;
        if (p.encoding == "B" || p.encoding == "BASE64")
            card_.photo = decodedBase64(p.value + extraBase64);
        else
            card_.photo = dataUriBytes(p.value);
    }

    ContactCard card_;
    // FN and N are kept apart because finish prefers FN; the birth year stays raw text until
    // finish decides whether to use it.
    QString fn_, n_, nickname_, org_, birthYear_;
    QDate noticeDay_;
    int remind_ = -1;     // -1: the card says nothing of it
    int noticeDays_ = -1; // -1: not said
    // Whether the kept address was HOME, and whether each kept value came from a preferred
    // property; both drive the replacement rules.
    bool homeAddress_ = false, mailPreferred_ = false;
    bool homePreferred_ = false, mobilePreferred_ = false, workPreferred_ = false;
};

} // namespace

// Properties are written in a fixed order, and REV comes only from `now`, so identical inputs give
// identical bytes.
QByteArray contact_card_text(const Contact& c, const QString& uid, const QByteArray& photo,
                             const QDateTime& now)
{
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Pinvara//Pinvara//EN\r\n";
    if (!uid.isEmpty())
        putText(out, "UID", uid);
    putText(out, "FN", c.nume);
    putLine(out, "N:" + structuredName(c.nume).toUtf8());
    // The year goes into BDAY only if it is a plain four-digit year and the day exists in that
    // year. 29 February with "1985" fails, so the output is "--0229" plus
    // X-PINVARA-BIRTH-YEAR:1985.
    int year = 0;
    const bool yearInDate =
        c.data.isValid() && isPlainYear(c.an, &year) && QDate(year, c.data.month(), c.data.day()).isValid();
    if (c.data.isValid()) {
        // "--MMDD" says a birthday without its year.
        const QString day = c.data.toString(QStringLiteral("MMdd"));
        const QString value = yearInDate ? QDate(year, c.data.month(), c.data.day()).toString(Qt::ISODate)
                                         : QStringLiteral("--") + day;
        putLine(out, "BDAY:" + value.toLatin1());
    }
    if (c.adresa != kNone && !c.adresa.isEmpty())
        putLine(out, "ADR;TYPE=HOME:;;" + escaped(c.adresa).toUtf8() + ";;;;");
    putField(out, "TEL;TYPE=HOME", c.telefon);
    putField(out, "TEL;TYPE=CELL", c.mobil);
    putField(out, "TEL;TYPE=WORK", c.tel_servici);
    putField(out, "EMAIL;TYPE=INTERNET", c.mail);
    putField(out, "X-YAHOO", c.im_yahoo);
    putField(out, "X-MSN", c.im_msn);
    putField(out, "X-ICQ", c.im_icq);
    putField(out, "X-AIM", c.im_aim);
    putField(out, "NOTE", c.detalii);
    if (!photo.isEmpty())
        putLine(out, "PHOTO;ENCODING=b;TYPE=" + photoType(photo) + ':' + photo.toBase64());
    // The reminder flag is written only with a birthday, and finish only applies it when one is
    // present.
    if (c.data.isValid())
        putLine(out, QByteArray(kRemind) + (c.aniversare ? ":1" : ":0"));
    if (c.alarma.isValid()) {
        // Days from the notice to the birthday: a birthday of 15 March with a notice on 12 March
        // gives 3, written as X-PINVARA-NOTICE-DAYS:3. A notice on 1 March gives 14 and is written
        // as a date. With no birthday the value is -1, so it is written as a date.
        const qint64 days = c.data.isValid() ? c.alarma.daysTo(c.data) : -1;
        // Days before the birthday follow a birthday changed elsewhere; any other day is kept as is.
        if (days >= 0 && days <= kMaxNoticeDays)
            putLine(out, QByteArray(kNoticeDays) + ':' + QByteArray::number(days));
        else
            putLine(out,
                    QByteArray(kNoticeDay) + ':' + c.alarma.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    }
    // Written only when BDAY could not carry the year; "0" and empty mean no year.
    if (!yearInDate && c.an != QLatin1String("0") && !c.an.isEmpty())
        putText(out, kBirthYear, c.an);
    // Group 0 means none and is not written; the reader accepts only a positive group.
    if (c.tip_contact != 0)
        putLine(out, QByteArray(kGroup) + ':' + QByteArray::number(c.tip_contact));
    putField(out, kCustom, c.custom1);
    // Written in UTC to the second, so the same `now` gives the same text in any time zone.
    putLine(out, "REV:" + now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1());
    out += "END:VCARD\r\n";
    return out;
}

// Lines before the first BEGIN:VCARD are ignored. A BEGIN before the matching END starts a fresh
// builder and discards what came before.
ContactCard read_contact_card(const QByteArray& input)
{
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QList<QByteArray> lines = vcard_logical_lines(bytes);
    std::optional<ContactCardBuilder> card;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        const QByteArray upper = trimmed.toUpper();
        if (upper == "BEGIN:VCARD") {
            card.emplace();
            continue;
        }
        if (!card)
            continue;
        if (upper == "END:VCARD") {
            ContactCard result;
            if (card->finish(&result))
                return result;
            card.reset(); // a card without a name: the next one may do
            continue;
        }
        VcardProperty p;
        // Lines that do not parse as a property are skipped.
        if (!parse_vcard_line(lines[i], &p))
            continue;
        // vCard 2.1 writers put base64 data on lines of their own, up to a blank line.
        QByteArray extra;
        // The following non-empty lines with no colon are added to the data, and i moves past them
        // so they are not read as properties.
        if (p.encoding == "BASE64" || p.encoding == "B")
            while (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty() && !lines[i + 1].contains(':'))
                extra += lines[++i].trimmed();
        card->add(p, extra);
    }
    // No card produced a name: the default ContactCard, with ok false.
    return ContactCard();
}

} // namespace pinvara
