#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/holidays.h"

namespace pinvara {

ListContent ref_hol(Database& db, const QDate& today)
{
    ListContent content;
    content.tab = kTabHolidays;
    content.emptyMessage = QStringLiteral("msg_nu_exista_sarb_in_db");
    content.columns = {ListColumn{QStringLiteral("Data"), lang(QStringLiteral("data_titlu")), 30},
                       ListColumn{QStringLiteral("Nume"), lang(QStringLiteral("nume_titlu")), -1}};
    const HolidayRules rules(db);
    const QString notThisYear = lang(QStringLiteral("msg_anul_acesta_nu"));
    for (const Holiday& holiday : rules.rows()) {
        ListRow row;
        row.id = holiday.id;
        row.name = holiday.denumire;
        const QDate date = rules.date(holiday.id, today);
        // An in-month rule outside its month answers with the placeholder date: no date either.
        const bool noDate = !date.isValid() || date == kNoDate || date == kDayZero ||
                            (date == kPlaceholderDate && today.year() != kPlaceholderDate.year());
        ListCell dateCell;
        if (noDate) {
            dateCell.text = notThisYear;
            dateCell.sortKey = QStringLiteral("9999"); // after every date
        } else {
            dateCell.text = formateaza_data(date, QStringLiteral("dd mmmm"));
            dateCell.sortKey = date.toString(QStringLiteral("MMdd"));
        }
        row.cells = {dateCell, ListCell{holiday.denumire, 12, {}, {}}};
        content.rows.append(row);
    }
    sort_list_content(content, 0, false);
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
