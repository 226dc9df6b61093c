/*
 * Turns a byte stream of vCards into address book entries. read_vcards drops a UTF-8 byte order
 * mark, walks the logical lines and hands each property between BEGIN:VCARD and END:VCARD to a
 * fresh CardBuilder. The builder fills the entry field by field, mostly keeping the first value
 * that comes, and picks the name only in finish, once every property has been seen. Lines outside
 * a card, lines that do not parse, cards that never end and cards with nothing to name them by are
 * counted in skipped.
 */
#include "vcard_reader.h"

#include "vcard_lines.h"

#include <QStringList>

#include <optional>

namespace pinvara {

namespace {

class CardBuilder {
public:
    void add(const VcardProperty& p)
    {
        if (p.name == "FN") {
            fn_ = vcard_text_value(p);
        } else if (p.name == "N") {
            const QStringList parts = vcard_components(vcard_text_value(p));
            QStringList name; // prefix, given, additional, family, suffix
            // N lists family, given, additional, prefix, suffix; this order turns "Doe;Ann;;Dr.;"
            // into "Dr. Ann Doe", leaving out empty parts.
            for (int i : {3, 1, 2, 0, 4})
                if (i < parts.size() && !parts[i].trimmed().isEmpty())
                    name << parts[i].trimmed();
            n_ = name.join(' ');
        } else if (p.name == "NICKNAME") {
            // Only the first NICKNAME counts, and of it only the text before the first comma.
            if (nickname_.isEmpty())
                nickname_ = vcard_unescape(vcard_text_value(p)).section(QLatin1Char(','), 0, 0).trimmed();
        } else if (p.name == "IMPP" || p.name == "X-AIM" || p.name == "X-ICQ" || p.name == "X-MSN" ||
                   p.name == "X-YAHOO" || p.name == "X-JABBER" || p.name == "X-SKYPE" ||
                   p.name == "X-GOOGLE-TALK") {
            if (messenger_.isEmpty()) {
                // "IMPP:xmpp:ann@example.org": the id without its scheme.
                QString id = vcard_unescape(vcard_text_value(p)).trimmed();
                if (p.name == "IMPP" && id.contains(QLatin1Char(':')))
                    id = id.section(QLatin1Char(':'), 1);
                messenger_ = id.trimmed();
            }
        } else if (p.name == "EMAIL") {
            // A field still "-" counts as unfilled. The first e-mail stays unless a later one is
            // marked PREF, which replaces it.
            if (entry_.mail == "-" || p.types.contains("PREF"))
                entry_.mail = address_book_value(vcard_unescape(vcard_text_value(p)));
        } else if (p.name == "TEL") {
            addPhone(p, vcard_unescape(vcard_text_value(p)));
        } else if (p.name == "ADR") {
            addAddress(p);
        } else if (p.name == "NOTE") {
            entry_.detalii = address_book_value(vcard_unescape(vcard_text_value(p)));
        } else if (p.name == "BDAY") {
            QDate dayMonth;
            int year = 0;
            // A year of 0 stands for a birthday without a year.
            if (parse_address_book_birthday(vcard_text_value(p), &dayMonth, &year)) {
                // Some address books store a birthday without a year in a year of their choice.
                for (const QByteArray& param : p.params)
                    if (param.toUpper().startsWith("X-APPLE-OMIT-YEAR=") && param.mid(18).toInt() == year)
                        year = 0;
                entry_.birthday = dayMonth;
                entry_.birthYear = year;
            }
        }
    }

    // False for a card with nothing to name it by. Phones often write a card with no name at all:
    // its nickname, else its e-mail, else its messenger id names it.
    bool finish(AddressBookEntry* entry)
    {
        // FN wins over N. N's components were already unescaped, while FN is unescaped here.
        QString name = address_book_value(fn_.trimmed().isEmpty() ? n_ : vcard_unescape(fn_));
        // Each fallback is tried in turn only while the name is still "-".
        for (const QString& other : {nickname_, entry_.mail, messenger_})
            if (name == "-")
                name = address_book_value(other);
        if (name == "-")
            return false;
        // A CRLF that survived unescaping is turned into a space, keeping the name on one line.
        entry_.nume = QString(name).replace(QLatin1String("\r\n"), QLatin1String(" "));
        *entry = entry_;
        return true;
    }

private:
    void addPhone(const VcardProperty& p, const QString& number)
    {
        QString* target = nullptr;
        // CELL wins over WORK, and fax or pager numbers are dropped. Each slot keeps its first
        // number.
        if (p.types.contains("CELL"))
            target = &entry_.mobil;
        else if (p.types.contains("WORK"))
            target = &entry_.servici;
        else if (!p.types.contains("FAX") && !p.types.contains("PAGER"))
            target = &entry_.telefon;
        if (target && *target == "-")
            *target = address_book_value(number);
    }

    void addAddress(const VcardProperty& p)
    {
        const bool home = p.types.contains("HOME");
        // A HOME address replaces an earlier address that is not one. Otherwise the first address
        // stays.
        if (entry_.adresa != "-" && (!home || homeAddress_))
            return;
        // post office box, extended, street, locality, region, postal code, country
        const QStringList parts = vcard_components(vcard_text_value(p));
        QStringList lines;
        for (int i : {0, 1, 2})
            if (i < parts.size() && !parts[i].trimmed().isEmpty())
                lines << parts[i].trimmed();
        QStringList place;
        // Postal code, locality and region share one line, as in "10115 Berlin BE".
        for (int i : {5, 3, 4})
            if (i < parts.size() && !parts[i].trimmed().isEmpty())
                place << parts[i].trimmed();
        if (!place.isEmpty())
            lines << place.join(' ');
        if (parts.size() > 6 && !parts[6].trimmed().isEmpty())
            lines << parts[6].trimmed();
        entry_.adresa = address_book_value(lines.join('\n'));
        homeAddress_ = home;
    }

    AddressBookEntry entry_;
    QString fn_, n_, nickname_, messenger_;
    bool homeAddress_ = false;
};

} // namespace

AddressBookRead read_vcards(const QByteArray& input)
{
    AddressBookRead result;
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    std::optional<CardBuilder> card;
    // Base64 data that older writers put on lines of their own, without the folding space.
    bool inBase64 = false;
    for (const QByteArray& line : vcard_logical_lines(bytes)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            inBase64 = false;
            continue;
        }
        const QByteArray upper = trimmed.toUpper();
        if (upper == "BEGIN:VCARD") {
            // A BEGIN before the last card's END drops that card and starts a new one.
            if (card)
                ++result.skipped; // a card that never ended
            card.emplace();
            continue;
        }
        if (upper == "END:VCARD") {
            AddressBookEntry entry;
            if (card && card->finish(&entry))
                result.entries << entry;
            else
                ++result.skipped;
            card.reset();
            continue;
        }
        // Inside base64 data, a line without a colon is taken as more of the data.
        if (inBase64 && !trimmed.contains(':'))
            continue;
        VcardProperty p;
        // A property outside any card is skipped.
        if (!card || !parse_vcard_line(line, &p)) {
            ++result.skipped;
            continue;
        }
        inBase64 = p.encoding == "BASE64" || p.encoding == "B";
        card->add(p);
    }
    // The last card never ended.
    if (card)
        ++result.skipped;
    return result;
}

} // namespace pinvara
