/*
 * Writes contact lists as CSV for Outlook and Yahoo, both encoded as UTF-8 with a leading byte
 * order mark. The list separator, the quoting and the birthday text come from the helper
 * functions, which are also usable on their own. "-" in a stored field is written as an empty
 * value.
 */
#include "contact_csv.h"

#include <QStringList>

namespace pinvara {

namespace {

const QString kNone = QStringLiteral("-");

// The stored "-" becomes an empty field; any other value passes through unchanged.
QString valueOf(const QString& stored)
{
    return stored == kNone ? QString() : stored;
}

QByteArray withByteOrderMark(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

// A locale that writes 3,5 gets ';', and one that writes 3.5 gets ','.
QChar csv_list_separator(const QLocale& locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QChar(';') : QChar(',');
}

// Always quotes, and doubles inner quotes: he said "hi" becomes "he said ""hi""".
QString csv_quoted(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// 0 when the year is "0", "-", blank, or any text that is not a positive integer.
int known_birth_year(const Contact& contact)
{
    bool ok = false;
    const int year = contact.an.trimmed().toInt(&ok);
    return ok && year > 0 ? year : 0;
}

// Empty unless the birthday reminder is on and a date exists. 15 March 1985 gives "3/15/1985";
// with no known year it gives "3/15/".
QString yahoo_birthday(const Contact& contact)
{
    if (!contact.aniversare || !contact.data.isValid())
        return QString();
    const QString monthDay =
        QString::number(contact.data.month()) + QLatin1Char('/') + QString::number(contact.data.day()) + '/';
    const int year = known_birth_year(contact);
    return year > 0 ? monthDay + QString::number(year) : monthDay;
}

// The header is unquoted and joined by the separator, and rows end in CRLF. Contacts without an
// e-mail address are left out. The name is always quoted, even when it is "-".
QByteArray outlook_csv(const QList<Contact>& contacts, QChar separator)
{
    const QStringList header = {"Name",         "E-mail Address", "Home Street", "Home Phone",
                                "Mobile Phone", "Business Phone", "Notes"};
    QString text = header.join(separator) + QLatin1String("\r\n");
    for (const Contact& c : contacts) {
        if (c.mail == kNone)
            continue;
        text += csv_quoted(c.nume);
        for (const QString* value : {&c.mail, &c.adresa, &c.telefon, &c.mobil, &c.tel_servici, &c.detalii}) {
            text += separator;
            // An empty field stays empty: the importer then sees no value rather than "".
            if (*value != kNone)
                text += csv_quoted(*value);
        }
        text += QLatin1String("\r\n");
    }
    return withByteOrderMark(text);
}

// Every contact is written, each field quoted and separated by commas. Each row is preceded by LF,
// so the text has no final line break. Columns the contact cannot fill stay as "", and Category,
// Distribution Lists and Primary get fixed values.
QByteArray yahoo_csv(const QList<Contact>& contacts)
{
    static const QStringList header = {"First",
                                       "Middle",
                                       "Last",
                                       "Nickname",
                                       "Email",
                                       "Category",
                                       "Distribution Lists",
                                       "Yahoo! ID",
                                       "Home",
                                       "Work",
                                       "Pager",
                                       "Fax",
                                       "Mobile",
                                       "Other",
                                       "Yahoo! Phone",
                                       "Primary",
                                       "Alternate Email 1",
                                       "Alternate Email 2",
                                       "Personal Website",
                                       "Business Website",
                                       "Title",
                                       "Company",
                                       "Work Address",
                                       "Work City",
                                       "Work State",
                                       "Work ZIP",
                                       "Work Country",
                                       "Home Address",
                                       "Home City",
                                       "Home State",
                                       "Home ZIP",
                                       "Home Country",
                                       "Birthday",
                                       "Anniversary",
                                       "Custom 1",
                                       "Custom 2",
                                       "Custom 3",
                                       "Custom 4",
                                       "Comments"};
    const auto column = [](const char* name) { return int(header.indexOf(QLatin1String(name))); };
    // Column positions are looked up once in the static header and reused on later calls.
    static const int first = column("First"), email = column("Email"), category = column("Category"),
                     lists = column("Distribution Lists"), yahooId = column("Yahoo! ID"),
                     home = column("Home"), work = column("Work"), mobile = column("Mobile"),
                     primary = column("Primary"), homeAddress = column("Home Address"),
                     birthday = column("Birthday"), comments = column("Comments");

    QStringList quotedHeader;
    for (const QString& name : header)
        quotedHeader << csv_quoted(name);
    QString text = quotedHeader.join(QLatin1Char(','));
    for (const Contact& c : contacts) {
        // Starts every column as an empty string, so unset columns are written as "".
        QStringList fields(header.size());
        fields[first] = valueOf(c.nume);
        fields[email] = valueOf(c.mail);
        fields[category] = QStringLiteral("Unfiled");
        fields[lists] = QStringLiteral("Everyone");
        fields[yahooId] = valueOf(c.im_yahoo);
        fields[home] = valueOf(c.telefon);
        fields[work] = valueOf(c.tel_servici);
        fields[mobile] = valueOf(c.mobil);
        fields[primary] = QStringLiteral("home");
        fields[homeAddress] = valueOf(c.adresa);
        fields[birthday] = yahoo_birthday(c);
        fields[comments] = valueOf(c.detalii);
        text += QLatin1Char('\n');
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += csv_quoted(fields[i]);
        }
    }
    return withByteOrderMark(text);
}

} // namespace pinvara
