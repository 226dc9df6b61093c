/*
 * Reads the birthday forms that address books use into a day and month kept in the leap year 2000,
 * plus a year that is 0 when unknown, and formats them back for the import grid. The three
 * patterns are tried in order: the full date, the year-less "--" form, then the slash form with
 * the month first. Text values are trimmed, get CR LF line breaks and become "-" when empty, to
 * match the contacts table.
 */
#include "address_book_entry.h"

#include <QRegularExpression>

namespace pinvara {

namespace {

// A day missing from 2000 is rejected, and so is one missing from the given year, so 2/29/1993
// fails while --02-29 passes. The outputs are written only on success.
bool setDate(int year, int month, int day, QDate* dayMonth, int* yearOut)
{
    // The year 2000 is a leap year: a 29 February without a year is kept.
    const QDate inLeapYear(2000, month, day);
    if (!inLeapYear.isValid())
        return false;
    if (year != 0 && !QDate(year, month, day).isValid())
        return false;
    *dayMonth = inLeapYear;
    *yearOut = year;
    return true;
}

} // namespace

bool parse_address_book_birthday(const QString& input, QDate* dayMonth, int* year)
{
    static const QRegularExpression full("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$");
    static const QRegularExpression noYear("^--(\\d{2})-?(\\d{2})$");
    static const QRegularExpression us("^(\\d{1,2})/(\\d{1,2})/(\\d{4})?$");
    const QString text = input.trimmed();
    QRegularExpressionMatch m = full.match(text);
    if (m.hasMatch()) {
        const int y = m.captured(1).toInt();
        // A full date with year 0000 is rejected here, because 0 is the year-less marker.
        return y > 0 && setDate(y, m.captured(2).toInt(), m.captured(3).toInt(), dayMonth, year);
    }
    m = noYear.match(text);
    if (m.hasMatch())
        return setDate(0, m.captured(1).toInt(), m.captured(2).toInt(), dayMonth, year);
    m = us.match(text);
    if (m.hasMatch()) {
        // "3/7/" leaves the year capture empty, which gives year 0.
        const int y = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        return setDate(y, m.captured(1).toInt(), m.captured(2).toInt(), dayMonth, year);
    }
    return false;
}

QString address_book_birthday_text(const QDate& dayMonth, int year)
{
    if (!dayMonth.isValid())
        return QStringLiteral("-");
    const QString monthDay = dayMonth.toString(QStringLiteral("MM-dd"));
    // The year is padded to four digits; for example, 987 becomes "0987".
    return year > 0 ? QString::number(year).rightJustified(4, '0') + '-' + monthDay
                    : QStringLiteral("--") + monthDay;
}

QString address_book_value(const QString& text)
{
    QString value = text.trimmed();
    // CR LF is folded to LF first, so that the last step does not double it; for example, "a\r\nb"
    // becomes "a\nb" and then "a\r\nb" again.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return value.isEmpty() ? QStringLiteral("-") : value;
}

} // namespace pinvara
