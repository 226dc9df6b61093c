/*
 * Supplies the events tab: fill reads every event, optionally drops one-off events already past,
 * works out each event's next date, or its last date once it has passed, and orders the rows by
 * that date; shown_event_count counts the same rows without building them. Passed rows are greyed
 * and say how many days ago they were. The menu offers new, edit, delete and an ICS export, and
 * the tab's single command deletes the selection.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "engine/event_rhythm.h"
#include "engine/events.h"
#include "records/event.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/list_icons.h"

#include <QMenu>

#include <algorithm>

namespace pinvara {

namespace {

// The last occurrence of a recurring event that ended: its rhythm steps at most a few years, so
// looking back over the years before the end date finds it.
QDate last_occurrence(const Event& event)
{
    // The search starts at the later of the start date and five years before the end; an event
    // with no occurrence in that span falls back to its start date.
    const QDate from = std::max(event.data, event.data_sf.addYears(-5));
    const QList<QDate> dates = occurrences_between(event, from, event.data_sf);
    return dates.isEmpty() ? event.data : dates.last();
}

// A one-off event whose date has passed, which the list leaves out when asked to.
bool is_past_one_off(const Event& event, const QDate& today)
{
    return event.tip == EventKind::kOnce && event.data < today;
}

} // namespace

int shown_event_count(Database& db, const QDate& today, bool hidePastOneOff)
{
    // Without hiding, the plain count of events is the answer.
    if (!hidePastOneOff)
        return count_events(db);
    // The rhythm columns only: the count runs at every start, over every event.
    EventRhythms events(db);
    Event event;
    int shown = 0;
    while (events.next(event)) {
        if (!is_past_one_off(event, today))
            ++shown;
    }
    return shown;
}

ListContent EventList::fill(Database& db, const QDate& today) const
{
    const bool hidePastOneOff = settings().ascunde_ev_vechi;
    ListContent content;
    content.tab = kTabEvents;
    content.emptyMessage = QStringLiteral("msg_nu_exista_ev_in_db");
    content.columns = {
        ListColumn{QStringLiteral("Eveniment"), lang(QStringLiteral("eveniment_titlu")), -1},
        ListColumn{QStringLiteral("Data"), lang(QStringLiteral("data_titlu")), -1},
        ListColumn{QStringLiteral("NXV"), lang(QStringLiteral("urmatoarea_data")), list_icon_index::SortUp}};
    QList<Event> events = read_events(db);
    // Rows are first ordered by name, ignoring case; the later sort by date starts from this
    // order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.denumire.compare(b.denumire, Qt::CaseInsensitive) < 0;
    });
    for (const Event& event : events) {
        const bool oneOff = event.tip == EventKind::kOnce;
        if (hidePastOneOff && is_past_one_off(event, today))
            continue;
        QDate next = urmatoarea_data_eveniment(event, today).date;
        // A date that is invalid, the no-date marker or before today marks the event as passed,
        // and the event's own date is shown instead.
        bool passed = !next.isValid() || next == kEventNoDate || next < today;
        QDate shown = next;
        if (passed) {
            shown = event.data;
        } else if (!oneOff && event.are_sf && next > event.data_sf) {
            // A rhythm that has ended has no next occurrence: show its last one, as passed.
            passed = true;
            shown = last_occurrence(event);
        }
        // days is negative for passed dates and is also the third cell's sort key; e.g. 5 days ago
        // gives -5, and the text shows 5 through acum_x_zile.
        const int days = int(today.daysTo(shown));
        const QString when =
            passed ? formateaza_data(shown, QStringLiteral("dd mmmm yyyy")) + QStringLiteral(" (") +
                         text_cu_numar(QStringLiteral("acum_x_zile"), -days) + QLatin1Char(')')
                   : date_with_relative_day(shown, today);
        ListRow row;
        row.id = event.id;
        row.name = event.denumire;
        row.grey = passed;
        row.cells = {
            ListCell{
                event.denumire, oneOff ? list_icon_index::Event : list_icon_index::RecurringEvent, {}, {}},
            ListCell{event_rhythm_short(event), list_icon_index::None, {}, {}},
            ListCell{when, list_icon_index::None, days, {}}};
        content.rows.append(row);
    }
    // The rows are sorted on the third column, whose key is the day count set above.
    sort_list_content(content, 2, false);
    apply_empty_message(content);
    return content;
}

void EventList::buildMenu(QMenu* menu, ListHost& host) const
{
    host.addMenuCommand(menu, cmd::NewEvent, lang(QStringLiteral("mn_adauga_eveniment")));
    if (host.selectedId() != 0) {
        const QString name = quoted_name(host.selectedName());
        host.addMenuCommand(menu, cmd::EditEvent, lang(QStringLiteral("mn_editeaza sarbatoare")) + name);
        host.addMenuCommand(menu, cmd::DeleteEvent, lang(QStringLiteral("mn_sterge")) + name);
    }
    menu->addSeparator();
    host.addMenuCommand(menu, cmd::ExportIcs, lang(QStringLiteral("mn_export_ics_evenimente")),
                        QStringLiteral("events"));
}

QList<Command> EventList::commands() const
{
    return {{.id = cmd::DeleteEvent, .icon = "delete_event.ico"}};
}

// The delete command is the only one this list declares, so any command reaching here deletes the
// selected event with esti_sigur_stergi_ev as its question key.
void EventList::execute(int, const QString&, ListHost& host) const
{
    host.deleteSelected(QStringLiteral("esti_sigur_stergi_ev"), DataKind::Events, delete_event);
}

} // namespace pinvara
