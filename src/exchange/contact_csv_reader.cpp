/*
 * Turns the bytes of an address-book CSV file into address-book entries. decodeFile turns the
 * bytes into text, and guess_csv_separator picks the separator from the first line. CsvRecords
 * then hands out one record at a time: the first is the header, which Columns indexes by
 * lowercased name. entryOf maps each later row to an entry by trying several column names per
 * field in turn, so one reader serves several exporters' layouts. Malformed, mismatched or
 * nameless rows are counted in skipped instead of ending the read.
 */
#include "contact_csv_reader.h"

#include <QHash>
#include <QStringDecoder>

namespace pinvara {

namespace {

// The decoder is stateless and gets the whole file in one call, so hasError covers every byte. A
// single invalid sequence anywhere makes the whole file read as Latin-1, one character per byte.
QString decodeFile(const QByteArray& input)
{
    QByteArrayView bytes(input);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // UTF-8 when every byte sequence is; anything else is one byte per character. Checked by the
    // decoder itself rather than by a round trip, which would hold one more copy of the file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// The columns of one header, by name without regard to case.
class Columns {
public:
    // Names are trimmed and lowercased. When two header cells share a name, insert keeps the later
    // column's index.
    explicit Columns(const QStringList& header)
    {
        for (int i = 0; i < header.size(); ++i)
            index_.insert(header[i].trimmed().toLower(), i);
    }
    // Tries the names in the order given and returns the first one present, so earlier names take
    // precedence. It gives -1 when none is present, which at() reads as an empty value.
    int find(std::initializer_list<const char*> names) const
    {
        for (const char* name : names) {
            const auto it = index_.constFind(QString::fromLatin1(name).toLower());
            if (it != index_.constEnd())
                return it.value();
        }
        return -1;
    }
    bool has(const char* name) const { return find({name}) >= 0; }

private:
    QHash<QString, int> index_;
};

// A -1 column or a row shorter than the header reads as an empty string rather than failing.
QString at(const QStringList& row, int column)
{
    if (column < 0 || column >= row.size())
        return QString();
    // Google joins several values of one field with " ::: "; the first is the main one.
    return row[column].section(QLatin1String(" ::: "), 0, 0).trimmed();
}

// Empty parts are left out, so the glue never doubles: first "Ana", no middle name and last "Pop"
// give "Ana Pop".
QString joined(const QStringList& row, std::initializer_list<int> columns, const QString& glue)
{
    QStringList parts;
    for (int c : columns) {
        const QString value = at(row, c);
        if (!value.isEmpty())
            parts << value;
    }
    return parts.join(glue);
}

// Fills a field only while it still holds "-", the no-value mark that read_contact_csv also checks
// for the name. A value from a named column read earlier therefore wins over Google's numbered
// phones.
void setIfEmpty(QString& field, const QString& value)
{
    if (field == QLatin1String("-"))
        field = address_book_value(value);
}

// Google's numbered pairs: "Phone 1 - Type" (or "- Label") and "Phone 1 - Value", and so on.
void readGooglePhones(const Columns& c, const QStringList& row, AddressBookEntry& e)
{
    // The search stops at the first missing "Value" column. With Phone 1 and Phone 2 present, n =
    // 3 breaks.
    for (int n = 1; n <= 20; ++n) { // Google writes far fewer; the bound keeps the search finite.
        const QByteArray prefix = "Phone " + QByteArray::number(n) + " - ";
        const int value = c.find({(prefix + "Value").constData()});
        if (value < 0)
            break;
        const QString type =
            at(row, c.find({(prefix + "Type").constData(), (prefix + "Label").constData()})).toLower();
        // A "mobile" type goes to mobil and a "work" type to servici. Fax and pager numbers are
        // dropped, and anything else, an empty type included, goes to telefon. Within each kind
        // the first number found wins.
        if (type.contains("mobile"))
            setIfEmpty(e.mobil, at(row, value));
        else if (type.contains("work"))
            setIfEmpty(e.servici, at(row, value));
        else if (!type.contains("fax") && !type.contains("pager"))
            setIfEmpty(e.telefon, at(row, value));
    }
}

AddressBookEntry entryOf(const Columns& c, const QStringList& row)
{
    AddressBookEntry e;
    QString name = at(row, c.find({"Name", "Display Name"}));
    if (name.isEmpty())
        name = joined(row,
                      {c.find({"First", "First Name", "Given Name"}),
                       c.find({"Middle", "Middle Name", "Additional Name"}),
                       c.find({"Last", "Last Name", "Family Name"})},
                      QStringLiteral(" "));
    if (name.isEmpty())
        name = at(row, c.find({"Nickname"}));
    // Only CR LF pairs in the name become spaces.
    e.nume = address_book_value(name).replace(QLatin1String("\r\n"), QLatin1String(" "));
    e.mail =
        address_book_value(at(row, c.find({"E-mail Address", "Email", "Primary Email", "E-mail 1 - Value"})));
    e.telefon = address_book_value(at(row, c.find({"Home Phone", "Home"})));
    e.mobil = address_book_value(at(row, c.find({"Mobile Phone", "Mobile Number", "Mobile"})));
    e.servici = address_book_value(at(row, c.find({"Business Phone", "Work Phone", "Work"})));
    e.detalii = address_book_value(at(row, c.find({"Notes", "Comments"})));
    // Read after the named columns, so Google's numbered phones only fill what those left empty.
    readGooglePhones(c, row, e);

    QString address = at(row, c.find({"Home Street", "Home Address", "Address 1 - Formatted"}));
    if (address.isEmpty())
        address = at(row, c.find({"Address 1 - Street"}));
    const QString second = at(row, c.find({"Home Address 2"}));
    const QString place =
        joined(row,
               {c.find({"Home ZipCode", "Home ZIP", "Address 1 - Postal Code"}),
                c.find({"Home City", "Address 1 - City"}), c.find({"Home State", "Address 1 - Region"})},
               QStringLiteral(" "));
    const QString country = at(row, c.find({"Home Country", "Address 1 - Country"}));
    // Builds the address from its parts, and removeAll drops the empty ones. Street "Main St 1",
    // no second line, ZIP "12345", city "Springfield" and no country give "Main St 1\n12345
    // Springfield".
    if (!address.contains('\n')) { // a formatted address already carries its lines
        QStringList lines{address, second, place, country};
        lines.removeAll(QString());
        address = lines.join('\n');
    }
    e.adresa = address_book_value(address);

    QDate dayMonth;
    int year = 0;
    // The single Birthday column is tried first.
    if (parse_address_book_birthday(at(row, c.find({"Birthday"})), &dayMonth, &year)) {
        e.birthday = dayMonth;
        e.birthYear = year;
    } else if (c.has("Birth Month") && c.has("Birth Day")) { // Thunderbird's three columns
        const int y = at(row, c.find({"Birth Year"})).toInt();
        const int m = at(row, c.find({"Birth Month"})).toInt();
        const int d = at(row, c.find({"Birth Day"})).toInt();
        // Rebuilds the three columns as one text for the same parser. Year 1980, month 3 and day 7
        // give "1980-03-07", while a missing or zero year gives "--03-07".
        const QString text = y > 0 ? QString("%1-%2-%3")
                                         .arg(y, 4, 10, QChar('0'))
                                         .arg(m, 2, 10, QChar('0'))
                                         .arg(d, 2, 10, QChar('0'))
                                   : QString("--%1-%2").arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
        if (parse_address_book_birthday(text, &dayMonth, &year)) {
            e.birthday = dayMonth;
            e.birthYear = year;
        }
    }
    return e;
}

} // namespace

CsvRecords::CsvRecords(QStringView text, QChar separator) : text_(text), separator_(separator) {}

// Resumes at pos_, where the previous call stopped. fieldStarted makes a quote special only at the
// start of a field: in ab"c the quote is kept as text, and "ab"c reads as abc.
bool CsvRecords::next(QStringList* record)
{
    record->clear();
    bool tooWide = false;
    QString field;
    bool quoted = false, fieldStarted = false;
    const auto endField = [&] {
        // Fields past the bound are dropped at once, so a record of millions of separators costs
        // no memory; the record is then reported as malformed.
        if (record->size() < kMaxCsvFields)
            *record << field;
        else
            tooWide = true;
        field.clear();
        fieldStarted = false;
    };
    while (pos_ < text_.size()) {
        const QChar c = text_[pos_++];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote. A quote followed by anything
                // else closes the quoted part.
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    field += '"';
                    ++pos_;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator_) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            endField();
            // A blank line is no record.
            if (record->size() == 1 && record->first().isEmpty() && !tooWide) {
                record->clear();
                continue;
            }
            // The wide record is counted and dropped, and scanning goes on with the next line.
            if (tooWide) {
                ++malformed_;
                record->clear();
                tooWide = false;
                continue;
            }
            return true;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        // The quote never closed: what follows it is no trustworthy record.
        ++malformed_;
        record->clear();
        return false;
    }
    // The last record may lack a line break: text ending in "a,b" returns [a, b], and a trailing
    // separator as in "a," adds an empty field, giving [a, ""].
    if (fieldStarted || !record->isEmpty() || tooWide) {
        endField();
        if (tooWide) {
            ++malformed_;
            record->clear();
            return false;
        }
        if (record->size() == 1 && record->first().isEmpty()) {
            record->clear();
            return false;
        }
        return true;
    }
    return false;
}

// *malformed is added to, not set, so a caller can sum over several texts.
QList<QStringList> parse_csv_records(const QString& text, QChar separator, int* malformed)
{
    QList<QStringList> records;
    CsvRecords reader(text, separator);
    QStringList record;
    while (reader.next(&record))
        records << record;
    if (malformed)
        *malformed += reader.malformed();
    return records;
}

// A quote toggles the quoted state, so a doubled quote toggles it twice. On ties, ";" beats tab
// only when it also beats commas, and tab beats comma only when strictly more. "a;b;c" gives ";",
// and a line with no separator gives ",".
QChar guess_csv_separator(const QString& text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            c == ',' ? ++commas : c == ';' ? ++semicolons : c == '\t' ? ++tabs : 0;
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    return tabs > commas ? QChar('\t') : QChar(',');
}

AddressBookRead read_contact_csv(const QByteArray& bytes)
{
    AddressBookRead result;
    const QString text = decodeFile(bytes);
    // One record at a time: the text (twice the file's size as UTF-16) plus one record and the
    // entries read so far is all the memory a file costs.
    CsvRecords records(text, guess_csv_separator(text));
    QStringList header;
    // An empty file, or one whose header is cut by an unclosed quote, yields no entries; only the
    // malformed count is added.
    if (!records.next(&header)) {
        result.skipped += records.malformed();
        return result;
    }
    const Columns columns(header);
    const bool named = columns.find({"Name", "Display Name", "First", "First Name", "Given Name", "Last Name",
                                     "Nickname"}) >= 0;
    QStringList record;
    while (records.next(&record)) {
        // Without a name column every row is skipped one by one, so the skipped count still
        // reflects the file's size.
        if (!named || record.size() != header.size()) {
            ++result.skipped;
            continue;
        }
        const AddressBookEntry entry = entryOf(columns, record);
        // "-" means no name was found in any name column.
        if (entry.nume == QLatin1String("-"))
            ++result.skipped;
        else
            result.entries << entry;
    }
    if (!named)
        ++result.skipped; // the header too, as before: nothing of the file could be read
    result.skipped += records.malformed();
    return result;
}

} // namespace pinvara
