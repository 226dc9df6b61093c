/*
 * Works out what a list row shows and in what order. fill_list hands a tab to its list kind's
 * filler. choose_phone and choose_address pick one stored value for a contact row from the
 * phone_order and mail_order settings, treating "-" or blank text as no value. sort_list_content
 * reorders rows by one column's sort keys and moves the header arrow to that column.
 * apply_empty_message turns a list without rows into a single message row. The functions share no
 * state; the only fixed data is the table of phone orders.
 */
#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "ui/main/list_icons.h"
#include "ui/main/list_kind.h"

#include <algorithm>

namespace pinvara {

ListContent fill_list(int tab, Database& db, const QDate& today)
{
    return list_kind(tab).fill(db, today);
}

QStringList phone_order_kinds(int phoneOrder)
{
    // Position 0 is the default: the mobile first.
    static const QStringList kOrders[] = {
        {QStringLiteral("mobil"), QStringLiteral("fix"), QStringLiteral("work")},
        {QStringLiteral("mobil"), QStringLiteral("work"), QStringLiteral("fix")},
        {QStringLiteral("fix"), QStringLiteral("mobil"), QStringLiteral("work")},
        {QStringLiteral("fix"), QStringLiteral("work"), QStringLiteral("mobil")},
        {QStringLiteral("work"), QStringLiteral("mobil"), QStringLiteral("fix")},
        {QStringLiteral("work"), QStringLiteral("fix"), QStringLiteral("mobil")},
    };
    // Positions outside 1..5, negative ones included, fall back to position 0, so the index always
    // stays inside the six-entry table.
    return kOrders[phoneOrder >= 1 && phoneOrder < kPhoneOrderCount ? phoneOrder : 0];
}

bool mail_order_mail_first(int mailOrder)
{
    // Every value other than 1, out-of-range ones included, puts the e-mail first.
    return mailOrder != 1;
}

PhoneChoice choose_phone(const QString& telefon, const QString& mobil, const QString& work, int phoneOrder)
{
    for (const QString& kind : phone_order_kinds(phoneOrder)) {
        // Any kind that is neither "fix" nor "mobil" reads the work number.
        const QString& number = kind == QLatin1String("fix")     ? telefon
                                : kind == QLatin1String("mobil") ? mobil
                                                                 : work;
        // A number that is "-" or only spaces counts as missing; the first present number in order
        // wins. With phoneOrder 2 (fix, mobil, work), telefon "-" and mobil "123", the result is
        // "123" with kind "mobil".
        if (number != QLatin1String("-") && !number.trimmed().isEmpty())
            return PhoneChoice{number, kind};
    }
    // With all three missing, the row shows "-" and the empty kind, which phone_icon maps to no
    // icon.
    return PhoneChoice{QStringLiteral("-"), QString()};
}

int phone_icon(const QString& kind)
{
    if (kind == QLatin1String("fix"))
        return list_icon_index::HomePhone;
    if (kind == QLatin1String("mobil"))
        return list_icon_index::Mobile;
    if (kind == QLatin1String("work"))
        return list_icon_index::WorkPhone;
    return list_icon_index::None;
}

AddressChoice choose_address(const QString& mail, const QString& adresa, int mailOrder)
{
    const bool hasMail = mail != QLatin1String("-") && !mail.trimmed().isEmpty();
    const bool hasAddress = adresa != QLatin1String("-") && !adresa.trimmed().isEmpty();
    if (!hasMail && !hasAddress)
        return AddressChoice{QStringLiteral("-"), false, true};
    const bool mailFirst = mail_order_mail_first(mailOrder);
    // The e-mail shows when it is preferred and present, or when there is no address. With
    // mailOrder 1 and both present, the address shows; with mailOrder 1 and only an e-mail, the
    // e-mail shows.
    if ((mailFirst && hasMail) || !hasAddress)
        return AddressChoice{mail, true, false};
    // Addresses are kept with their line breaks; one line in a list row.
    QString oneLine = adresa;
    // "\r\n" is replaced before "\n", so a Windows line break becomes a single ", " and leaves no
    // stray "\r".
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(", "))
        .replace(QLatin1Char('\n'), QStringLiteral(", "));
    return AddressChoice{oneLine, false, false};
}

QString quoted_name(const QString& name)
{
    return QStringLiteral(" '") + name + QLatin1Char('\'');
}

namespace {
bool less_cell(const ListCell& a, const ListCell& b)
{
    // Keys compare only when both cells have one. If either key is a string, both compare as
    // strings (e.g. "0312" < "1225"); otherwise they compare as integers. Without both keys, the
    // texts compare case-insensitively.
    if (!a.sortKey.isNull() && !b.sortKey.isNull()) {
        if (a.sortKey.typeId() == QMetaType::QString || b.sortKey.typeId() == QMetaType::QString)
            return a.sortKey.toString() < b.sortKey.toString();
        return a.sortKey.toLongLong() < b.sortKey.toLongLong();
    }
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}
} // namespace

void sort_list_content(ListContent& content, int column, bool descending)
{
    if (column < 0 || column >= content.columns.size() || content.isEmptyMessage())
        return;
    // The stable sort keeps the filler's order among equal keys. Descending order swaps the
    // arguments rather than negating the result, so equal rows still keep their order.
    std::stable_sort(content.rows.begin(), content.rows.end(),
                     [column, descending](const ListRow& a, const ListRow& b) {
                         // A row too short for the column compares as equal and so keeps its
                         // relative place.
                         if (column >= a.cells.size() || column >= b.cells.size())
                             return false;
                         return descending ? less_cell(b.cells.at(column), a.cells.at(column))
                                           : less_cell(a.cells.at(column), b.cells.at(column));
                     });
    // Only the sorted column keeps an arrow; every other header icon is cleared.
    for (ListColumn& each : content.columns)
        each.headerIcon = list_icon_index::None;
    content.columns[column].headerIcon = descending ? list_icon_index::SortDown : list_icon_index::SortUp;
    content.columns[column].descending = descending;
    content.sortColumn = column;
}

void apply_empty_message(ListContent& content)
{
    if (!content.rows.isEmpty() || content.emptyMessage.isEmpty())
        return;
    // The message row gets a single column keyed "Data" with no header text.
    content.columns = {ListColumn{QStringLiteral("Data"), QString(), list_icon_index::None}};
    ListRow row;
    row.cells = {ListCell{lang(content.emptyMessage), list_icon_index::None, {}, {}}};
    content.rows = {row};
    // The message row has no sort column; sort_list_content also refuses to sort it.
    content.sortColumn = -1;
}

} // namespace pinvara
