/*
 * Builds the holidays tab: it fills the list content from the holiday rules with each holiday's
 * date this year, builds the tab's context menu, declares the delete commands' icons, and carries
 * out the two deletions through the list host's confirm-and-delete path. A single deletion also
 * runs a check that names the holidays counted from the one being deleted.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/holidays.h"
#include "records/holiday.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/list_icons.h"

#include <QMenu>

namespace pinvara {

// Each holiday rule becomes one row whose date is worked out for the given day's year, so the same
// rules can show different dates in different years.
ListContent HolidayList::fill(Database& db, const QDate& today) const
{
    ListContent content;
    content.tab = kTabHolidays;
    content.emptyMessage = QStringLiteral("msg_nu_exista_sarb_in_db");
    content.columns = {
        ListColumn{QStringLiteral("Data"), lang(QStringLiteral("data_titlu")), list_icon_index::SortUp},
        ListColumn{QStringLiteral("Nume"), lang(QStringLiteral("nume_titlu")), list_icon_index::None}};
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
            // The "MMdd" key sorts by month and day alone: 1 March gives "0301" and 25 December
            // gives "1225", and both come before the "9999" of undated rows.
            dateCell.sortKey = date.toString(QStringLiteral("MMdd"));
        }
        row.cells = {dateCell, ListCell{holiday.denumire, list_icon_index::Holiday, {}, {}}};
        content.rows.append(row);
    }
    // Sorts on the date column (index 0), the one that carries the sort-up icon in the header.
    sort_list_content(content, 0, false);
    apply_empty_message(content);
    return content;
}

void HolidayList::buildMenu(QMenu* menu, ListHost& host) const
{
    // A selected id of 0 means no row is selected, so the edit and delete entries that name a
    // holiday are left out.
    const bool hasRow = host.selectedId() != 0;
    host.addMenuCommand(menu, cmd::NewHoliday, lang(QStringLiteral("mn_adauga_sarbatoare")));
    if (hasRow) {
        const QString name = quoted_name(host.selectedName());
        host.addMenuCommand(menu, cmd::EditHoliday, lang(QStringLiteral("mn_editeaza sarbatoare")) + name);
        host.addMenuCommand(menu, cmd::DeleteHoliday, lang(QStringLiteral("mn_sterge_sarbatoare")) + name);
    }
    // The delete-all entry is always in the menu, but it is enabled only while a row is selected.
    host.addMenuCommand(menu, cmd::DeleteAllHolidays, lang(QStringLiteral("mn_sterge_toate_sarb")))
        ->setEnabled(hasRow);
    menu->addSeparator();
    host.addMenuCommand(menu, cmd::ExportPvh, lang(QStringLiteral("mn_export_pvh")));
    host.addMenuCommand(menu, cmd::ImportPvh, lang(QStringLiteral("mn_import_pvh")));
    host.addMenuCommand(menu, cmd::DownloadPvh, lang(QStringLiteral("mn_download_pvh")));
    // The "holidays" parameter travels with the export command, so the calendar export knows which
    // records to write.
    host.addMenuCommand(menu, cmd::ExportIcs, lang(QStringLiteral("mn_export_ics_sarbatori")),
                        QStringLiteral("holidays"));
}

QList<Command> HolidayList::commands() const
{
    return {{.id = cmd::DeleteHoliday, .icon = "sterge_sarbatoare.ico"},
            {.id = cmd::DeleteAllHolidays, .icon = "sterge_sarbatoare.ico"}};
}

void HolidayList::execute(int command, const QString&, ListHost& host) const
{
    // Delete-all asks nothing and does nothing while the list shows only its empty message, that
    // is, when there are no holidays.
    if (command == cmd::DeleteAllHolidays) {
        if (!host.content().isEmptyMessage())
            host.deleteAfterAsking({lang(QStringLiteral("msg_sterge_toate_sarb")), DataKind::Holidays,
                                    [](Database& db) { delete_all_holidays(db); }});
        return;
    }
    const qint64 id = host.selectedId();
    if (id == 0)
        return;
    host.deleteAfterAsking({text_cu_numar(QStringLiteral("esti_sigur_stergi_sarb"), host.selectedName()),
                            DataKind::Holidays, [id](Database& db) { delete_holiday(db, id); },
                            // A holiday others are counted from stays while they do.
                            [id](Database& db) {
                                // With no dependants the check returns an empty string; otherwise
                                // it returns the error text, a line break and the names joined by
                                // ", ", for example "A, B".
                                const QStringList dependants = dependent_holidays(db, id);
                                return dependants.isEmpty() ? QString()
                                                            : lang(QStringLiteral("err_dependenta_sarb")) +
                                                                  QStringLiteral("\r\n") +
                                                                  dependants.join(QStringLiteral(", "));
                            }});
}

} // namespace pinvara
