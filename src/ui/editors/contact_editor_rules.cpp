/*
 * Pure conversions between the contact editor's boxes and the stored values, with no widgets
 * involved, so each can be checked on its own.
 */
#include "ui/editors/contact_editor_rules.h"

#include <QFileInfo>

namespace pinvara {

bool ver_cnp(const QString& code)
{
    if (code.size() != 13)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    static const int weights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (code.at(i).unicode() - '0') * weights[i];
    // Example: a weighted sum of 208 gives 208 % 11 = 10, which counts as 1, so the thirteenth
    // digit must be 1.
    int control = sum % 11;
    if (control == 10)
        control = 1;
    return control == code.at(12).unicode() - '0';
}

bool year_box_value(const QString& text, QString* stored)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *stored = QStringLiteral("0");
        return true;
    }
    // Spaces are trimmed first, so "85" fails here while " 1985 " stores "1985".
    if (trimmed.size() != 4)
        return false;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int year = trimmed.toInt();
    if (year < 1700 || year > 2100)
        return false;
    *stored = trimmed;
    return true;
}

QDate birthday_in_2000(int day, int month)
{
    // 2000 is a leap year, so 29 February is a valid birthday, while an impossible day such as 31
    // April gives an invalid date.
    return QDate(2000, month, day);
}

QDate notice_day(const QDate& birthday, int reminderIndex)
{
    // Example: a 1 March birthday with index 1 gives 29 February 2000.
    return birthday.addDays(-reminderIndex);
}

int reminder_index(const QDate& birthday, const QDate& notice)
{
    if (!birthday.isValid() || !notice.isValid())
        return 0;
    const qint64 days = notice.daysTo(birthday);
    // A notice after the birthday (negative days), or more than seven days before it, falls back
    // to 0.
    return days < 0 || days > 7 ? 0 : static_cast<int>(days);
}

QString stored_field(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

QString shown_field(const QString& stored)
{
    return stored == QLatin1String("-") ? QString() : stored;
}

QString attachments_field(const QStringList& names)
{
    return names.isEmpty() ? QStringLiteral("-") : names.join(QChar(0));
}

QStringList attachment_names(const QString& field)
{
    if (field.isEmpty() || field == QLatin1String("-"))
        return {};
    return field.split(QChar(0), Qt::SkipEmptyParts);
}

bool is_plain_file_name(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           QFileInfo(name).fileName() == name;
}

} // namespace pinvara
