#include "contact_csv_reader.h"

#include <QHash>

namespace pinvara {

namespace {

QString decodeFile(const QByteArray& input)
{
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A round trip keeps exactly the bytes that are UTF-8; anything else is one byte per character.
    const QString text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes ? text : QString::fromLatin1(bytes);
}

// The columns of one header, by name without regard to case.
class Columns {
public:
    explicit Columns(const QStringList& header)
    {
        for (int i = 0; i < header.size(); ++i)
            index_.insert(header[i].trimmed().toLower(), i);
    }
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

QString at(const QStringList& row, int column)
{
    if (column < 0 || column >= row.size())
        return QString();
    // Google joins several values of one field with " ::: "; the first is the main one.
    return row[column].section(QLatin1String(" ::: "), 0, 0).trimmed();
}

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

void setIfEmpty(QString& field, const QString& value)
{
    if (field == QLatin1String("-"))
        field = address_book_value(value);
}

// Google's numbered pairs: "Phone 1 - Type" (or "- Label") and "Phone 1 - Value", and so on.
void readGooglePhones(const Columns& c, const QStringList& row, AddressBookEntry& e)
{
    for (int n = 1; n <= 20; ++n) { // Google writes far fewer; the bound keeps the search finite.
        const QByteArray prefix = "Phone " + QByteArray::number(n) + " - ";
        const int value = c.find({(prefix + "Value").constData()});
        if (value < 0)
            break;
        const QString type =
            at(row, c.find({(prefix + "Type").constData(), (prefix + "Label").constData()})).toLower();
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
    e.nume = address_book_value(name).replace(QLatin1String("\r\n"), QLatin1String(" "));
    e.mail =
        address_book_value(at(row, c.find({"E-mail Address", "Email", "Primary Email", "E-mail 1 - Value"})));
    e.telefon = address_book_value(at(row, c.find({"Home Phone", "Home"})));
    e.mobil = address_book_value(at(row, c.find({"Mobile Phone", "Mobile Number", "Mobile"})));
    e.servici = address_book_value(at(row, c.find({"Business Phone", "Work Phone", "Work"})));
    e.detalii = address_book_value(at(row, c.find({"Notes", "Comments"})));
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
    if (!address.contains('\n')) { // a formatted address already carries its lines
        QStringList lines{address, second, place, country};
        lines.removeAll(QString());
        address = lines.join('\n');
    }
    e.adresa = address_book_value(address);

    QDate dayMonth;
    int year = 0;
    if (parse_address_book_birthday(at(row, c.find({"Birthday"})), &dayMonth, &year)) {
        e.birthday = dayMonth;
        e.birthYear = year;
    } else if (c.has("Birth Month") && c.has("Birth Day")) { // Thunderbird's three columns
        const int y = at(row, c.find({"Birth Year"})).toInt();
        const int m = at(row, c.find({"Birth Month"})).toInt();
        const int d = at(row, c.find({"Birth Day"})).toInt();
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

QList<QStringList> parse_csv_records(const QString& text, QChar separator, int* malformed)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, fieldStarted = false;
    const auto endField = [&] {
        record << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(record.size() == 1 && record.first().isEmpty()))
            records << record;
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        // The quote never closed: what follows it is no trustworthy record.
        if (malformed)
            ++*malformed;
        record.clear();
        field.clear();
    } else if (fieldStarted || !record.isEmpty()) {
        endRecord();
    }
    return records;
}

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
    const QList<QStringList> records = parse_csv_records(text, guess_csv_separator(text), &result.skipped);
    if (records.isEmpty())
        return result;
    const QStringList& header = records.first();
    const Columns columns(header);
    if (columns.find({"Name", "Display Name", "First", "First Name", "Given Name", "Last Name", "Nickname"}) <
        0) {
        result.skipped += int(records.size());
        return result;
    }
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (records[i].size() != header.size()) {
            ++result.skipped;
            continue;
        }
        const AddressBookEntry entry = entryOf(columns, records[i]);
        if (entry.nume == QLatin1String("-"))
            ++result.skipped;
        else
            result.entries << entry;
    }
    return result;
}

} // namespace pinvara
