/*
 * Fills the coming-soon list from read_curent, one row per coming item. Each row holds the item's
 * name, a kind caption and an icon chosen by the item's type, and a "when" column. For contacts,
 * age_reached reads the birthday record so that the name gains an age phrase. The day distance
 * becomes the sort key of the last column, and apply_empty_message handles a list with no rows.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/upcoming.h"
#include "records/contact.h"
#include "store/database.h"
#include "ui/main/age_text.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_icons.h"

namespace pinvara {

namespace {

// The age a contact reaches on the listed birthday: the age today when the birthday is today,
// else the age today plus one. 0 when the birth year is unknown.
int age_reached(Database& db, qint64 id, int daysAway, const QDate& today)
{
    bool found = false;
    const ContactBirthday contact = read_contact_birthday(db, id, &found);
    // A contact without a birthday record gives 0, which the caller takes as no age to show.
    if (!found)
        return 0;
    const int year = contact.an.trimmed().toInt();
    const QDate stored = contact.data;
    if (year <= 0 || !stored.isValid())
        return 0;
    // The stored day and month are placed in the stored birth year, and calcDate's text from that
    // date to today is read as the age today.
    const QDate birth = day_month_in_year(stored, year);
    const int ageToday = calcDate(birth, false, today).toInt();
    // Example: someone born in 1990 who is 33 today, with the birthday 3 days away, is shown
    // reaching 34. On the birthday itself, the age today is already the new one.
    return daysAway == 0 ? ageToday : ageToday + 1;
}

} // namespace

ListContent SoonList::fill(Database& db, const QDate& today) const
{
    ListContent content;
    content.tab = kTabSoon;
    content.emptyMessage = QStringLiteral("msg_nu_exista_ev_in_curand");
    content.columns = {
        ListColumn{QStringLiteral("Nume"), lang(QStringLiteral("nume_titlu")), list_icon_index::SortUp},
        ListColumn{QStringLiteral("Tip"), lang(QStringLiteral("tip_ev")), -1},
        ListColumn{QStringLiteral("Data"), lang(QStringLiteral("soon_data_status")), -1}};
    for (const CurentRow& item : read_curent(db)) {
        ListRow row;
        row.id = item.id;
        row.name = item.nume;
        // Positive for later dates: 0 today, 1 tomorrow. It picks the "when" text and becomes the
        // last column's sort key.
        const int days = int(today.daysTo(item.data));
        QString name = item.nume;
        int icon = list_icon_index::None;
        QString kind;
        switch (item.tip) {
        case kCurentContact: {
            icon = list_icon_index::Anniversary;
            kind = lang(QStringLiteral("aniversare"));
            const int age = age_reached(db, item.id, days, today);
            if (age > 0) {
                const QString phrase = turns_age_text(age);
                // A phrase that starts with an apostrophe is joined straight on. Any other phrase
                // gets a space before it.
                name += phrase.startsWith(QLatin1Char('\'')) ? phrase : QLatin1Char(' ') + phrase;
            }
            break;
        }
        case kCurentHoliday:
            icon = list_icon_index::Holiday;
            kind = lang(QStringLiteral("sarbatoare"));
            break;
        case kCurentEvent:
            icon = list_icon_index::Event;
            kind = lang(QStringLiteral("eveniment"));
            break;
        case kCurentTask:
            icon = list_icon_index::Task;
            kind = lang(QStringLiteral("task"));
            break;
        default:
            break;
        }
        QString when;
        // Tasks show the status caption named by their extra field instead of a date. Other items
        // use a day word for 0 or 1, and for later days the formatted date after a space.
        if (item.tip == kCurentTask)
            when = lang(QStringLiteral("todo_status_") + item.extra.trimmed()).toLower();
        else if (days == 0)
            when = lang(QStringLiteral("azi")).toLower();
        else if (days == 1)
            when = lang(QStringLiteral("maine")).toLower();
        else
            when = QLatin1Char(' ') + formateaza_data(item.data, QStringLiteral("nxdddd"));
        row.cells = {ListCell{name, icon, {}, {}}, ListCell{kind, list_icon_index::None, {}, {}},
                     ListCell{when, list_icon_index::None, days, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
