#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"

namespace pinvara {

ListContent fill_list(int tab, Database& db, const QDate& today)
{
    switch (tab) {
    case kTabSoon:
        return ref_soon(db, today);
    case kTabContacts:
        return ref_agenda(db, today);
    case kTabAnniversaries:
        return ref_aniv(db, today);
    case kTabHolidays:
        return ref_hol(db, today);
    case kTabEvents:
        return ref_ev(db, today, settings().ascunde_ev_vechi);
    case kTabTasks:
        return ref_todo(db, today);
    case kTabNotes:
        return ref_notes(db, today);
    default:
        return ListContent{};
    }
}

PhoneChoice choose_phone(const QString& telefon, const QString& mobil, const QString& work, int phoneOrder)
{
    const PhoneChoice fix{telefon, QStringLiteral("fix")};
    const PhoneChoice mobile{mobil, QStringLiteral("mobil")};
    const PhoneChoice office{work, QStringLiteral("work")};
    QList<PhoneChoice> order;
    switch (phoneOrder) {
    case 1:
        order = {mobile, office, fix};
        break;
    case 2:
        order = {fix, mobile, office};
        break;
    case 3:
        order = {fix, office, mobile};
        break;
    case 4:
        order = {office, mobile, fix};
        break;
    case 5:
        order = {office, fix, mobile};
        break;
    default:
        order = {mobile, fix, office};
        break;
    }
    for (const PhoneChoice& choice : order)
        if (choice.number != QLatin1String("-") && !choice.number.trimmed().isEmpty())
            return choice;
    return PhoneChoice{QStringLiteral("-"), QString()};
}

int phone_icon(const QString& kind)
{
    if (kind == QLatin1String("fix"))
        return 17;
    if (kind == QLatin1String("mobil"))
        return 15;
    if (kind == QLatin1String("work"))
        return 42;
    return -1;
}

AddressChoice choose_address(const QString& mail, const QString& adresa, int mailOrder)
{
    const bool hasMail = mail != QLatin1String("-") && !mail.trimmed().isEmpty();
    const bool hasAddress = adresa != QLatin1String("-") && !adresa.trimmed().isEmpty();
    if (!hasMail && !hasAddress)
        return AddressChoice{QStringLiteral("-"), false, true};
    const bool mailFirst = mailOrder == 0;
    if ((mailFirst && hasMail) || !hasAddress)
        return AddressChoice{mail, true, false};
    // Addresses are kept with their line breaks; one line in a list row.
    QString oneLine = adresa;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
    return AddressChoice{oneLine, false, false};
}

QString date_with_distance(const QDate& date, const QDate& today) { return date_with_relative_day(date, today); }

void apply_empty_message(ListContent& content)
{
    if (!content.rows.isEmpty() || content.emptyMessage.isEmpty())
        return;
    content.columns = {ListColumn{QStringLiteral("Data"), QString(), -1}};
    ListRow row;
    row.cells = {ListCell{lang(content.emptyMessage), -1, {}, {}}};
    content.rows = {row};
    content.sortColumn = -1;
}

} // namespace pinvara
