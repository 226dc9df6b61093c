/*
 * Fills the anniversaries list: each contact that AnniversaryListReader yields becomes a row of
 * birthday, name and age. The sort keys make the date column sort by month and day, and the age
 * column by number. The empty message is applied after all rows are added.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "store/database.h"
#include "ui/main/age_text.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_icons.h"

namespace pinvara {

ListContent AnniversaryList::fill(Database& db, const QDate& today) const
{
    ListContent content;
    content.tab = kTabAnniversaries;
    content.emptyMessage = QStringLiteral("msg_nu_exista_aniv_in_db");
    content.columns = {ListColumn{QStringLiteral("Data"), lang(QStringLiteral("aniversare_titlu")), -1},
                       ListColumn{QStringLiteral("Nume"), lang(QStringLiteral("nume_titlu")), -1},
                       ListColumn{QStringLiteral("Varsta"), lang(QStringLiteral("varsta_titlu")), -1}};
    const QString unknownAge = lang(QStringLiteral("varst_necun"));
    AnniversaryListReader contacts(db);
    ContactBirthday contact;
    while (contacts.next(contact)) {
        ListRow row;
        row.id = contact.id;
        row.name = contact.nume;
        const QDate stored = contact.data;
        // The year is stored as text, so a blank or non-numeric year gives 0, which counts as an
        // unknown age.
        const int year = contact.an.trimmed().toInt();
        ListCell dateCell;
        if (stored.isValid()) {
            dateCell.text = QLatin1Char(' ') + formateaza_data(stored, QStringLiteral("dd mmmm"));
            // index_zodie counts the signs from 1.
            dateCell.icon = list_icon_index::FirstSign + index_zodie(stored.day(), stored.month()) - 1;
            // "MMdd" sorts by month and then day, whatever the year: 5 March gives "0305", which
            // comes before 12 November's "1112".
            dateCell.sortKey = stored.toString(QStringLiteral("MMdd"));
        }
        ListCell ageCell;
        if (year <= 0 || !stored.isValid()) {
            ageCell.text = unknownAge;
            // Unknown ages sort as 0, ahead of every known age.
            ageCell.sortKey = 0;
        } else {
            // The age is counted from the stored day and month, placed in the stored year, up to
            // today.
            const int age = calcDate(day_month_in_year(stored, year), false, today).toInt();
            ageCell.text = age_text(age);
            ageCell.sortKey = age;
        }
        row.cells = {dateCell, ListCell{row.name, list_icon_index::None, {}, {}}, ageCell};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

int AnniversaryList::printCommand() const
{
    return cmd::PrintAnniversaries;
}

QList<Command> AnniversaryList::commands() const
{
    // The copy commands take the contact details panel's fields, shown beside the contacts only.
    return {{.id = cmd::DeleteContact, .icon = "delete_user.ico"}};
}

} // namespace pinvara
