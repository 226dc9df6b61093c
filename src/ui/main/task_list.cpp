/*
 * Fills the task list and runs its context-menu commands. fill turns each shown task into a row of
 * title, status, last-done date and list name, and the list name becomes the row's group.
 * buildMenu offers status and percentage submenus whose parameter strings reach execute. execute
 * changes the status through change_status, copies the selected list with copy_task_list, or
 * deletes through the host's confirm-and-delete calls. A status change keeps the task selected and
 * then announces a task-data change.
 */
#include "ui/main/list_kinds.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "engine/tasks.h"
#include "records/task.h"
#include "store/connection.h"
#include "ui/main/icons.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/list_icons.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <algorithm>

namespace pinvara {

ListContent TaskList::fill(Database& db, const QDate& today) const
{
    ListContent content;
    content.tab = kTabTasks;
    content.emptyMessage = QStringLiteral("msg_nu_exista_taskuri");
    content.columns = {
        ListColumn{QStringLiteral("Data"), lang(QStringLiteral("titlu_titlu")), -1},
        ListColumn{QStringLiteral("NXV"), lang(QStringLiteral("task_status")), -1},
        ListColumn{QStringLiteral("SZE"), lang(QStringLiteral("titlu_ultima_data_terminat")), -1},
        ListColumn{QStringLiteral("LST"), QString(), -1}};
    // fill treats a last date of 1 January 2000 as never done, the same as an invalid date.
    const QDate never(2000, 1, 1);
    for (const TaskListEntry& task : read_shown_tasks(db)) {
        ListRow row;
        row.id = task.id;
        row.name = task.nume;
        row.group = task.nume_lista;
        const int status = task.status;
        const int completed = task.completed;
        const QDate last = task.ultima_data;
        const bool alert = task.alert_task != 0;
        const bool recurring = task.repetare;
        QString statusText = lang(QStringLiteral("todo_status_") + QString::number(status));
        // Status 2 also shows its percentage, for example the status caption followed by "(40%)".
        if (status == 2)
            statusText += QStringLiteral(" (") + QString::number(completed) + QStringLiteral("%)");
        QString lastText;
        int days = 0;
        if (!last.isValid() || last == never) {
            lastText = lang(QStringLiteral("niciodata"));
            // A key far below any real day distance, so that tasks never done sort to one end of
            // the column.
            days = -1000000;
        } else {
            days = int(today.daysTo(last));
            // Yesterday has its own key, and other days come from relative_day_text. The phrases
            // for yesterday, today and tomorrow are lowercased because they sit inside the
            // brackets after the date.
            QString phrase = days == -1 ? lang(QStringLiteral("ieri")) : relative_day_text(last, today);
            if (days >= -1 && days <= 1)
                phrase = phrase.toLower();
            lastText = formateaza_data(last, QStringLiteral("dd mmmm yyyy")) + QStringLiteral(" (") + phrase +
                       QLatin1Char(')');
        }
        // An alert takes precedence over recurrence for the name icon.
        const int nameIcon = alert       ? list_icon_index::Alarm
                             : recurring ? list_icon_index::RecurringTask
                                         : list_icon_index::Task;
        // Status icons sit at TaskStatusBase plus the status number. A status outside
        // kWaiting..kCancelled gets no icon.
        const int statusIcon = status >= kWaiting && status <= kCancelled
                                   ? list_icon_index::TaskStatusBase + status
                                   : list_icon_index::None;
        // The status number is stored as the status cell's sort key, and buildMenu reads it back
        // to tick the current status.
        row.cells = {ListCell{row.name, nameIcon, {}, {}}, ListCell{statusText, statusIcon, status, {}},
                     ListCell{lastText, list_icon_index::None, days, {}},
                     ListCell{row.group, list_icon_index::None, {}, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

namespace {

// The selected task's status changes to `status`; `completed` is its percentage, or -1 to keep it.
void change_status(ListHost& host, int status, int completed)
{
    const qint64 id = host.selectedId();
    // Nothing happens with no selected task, or with a status outside kWaiting..kCancelled.
    if (id == 0 || status < kWaiting || status > kCancelled)
        return;
    try {
        Database& db = open_database();
        // Example: a task at 40% keeps 40 under any status but two. It becomes 100 when completed
        // and 0 when waiting.
        if (completed < 0) {
            // A status of its own keeps the percentage, except the two that say it outright.
            completed = read_task(db, id).completed;
            if (status == kCompleted)
                completed = 100;
            else if (status == kWaiting)
                completed = 0;
        }
        // The percentage is clamped to 0..100, and the change is dated with the application
        // clock's today.
        schimba_status(db, id, status, std::clamp(completed, 0, 100), appClock().today());
    } catch (const std::exception& error) {
        // A failed change is only logged. The selection is not restored and no watcher is told.
        log(log_line(QStringLiteral("Eroare la schimbarea statusului: ") + QString::fromUtf8(error.what())));
        return;
    }
    // Keeps the changed task selected, then tells the watchers of task data.
    host.selectAfterChange(id);
    announce_data_change(DataKind::Tasks);
}

// The selected task's list, one task a line with its status.
void copy_task_list(const ListHost& host)
{
    const ListRow* selected = host.selectedRow();
    if (!selected || selected->id == 0)
        return;
    // The list name heads the text, then one "- name (status)" line per task. Every line ends in
    // CR LF.
    QString text = selected->group + QStringLiteral("\r\n");
    for (const ListRow& row : host.content().rows) {
        // Rows of other lists are skipped, and so are rows without a status cell.
        if (row.group != selected->group || row.cells.size() < 2)
            continue;
        text += QStringLiteral("- ") + row.name + QStringLiteral(" (") + row.cells.at(1).text +
                QStringLiteral(")\r\n");
    }
    QApplication::clipboard()->setText(text);
}

} // namespace

void TaskList::buildMenu(QMenu* menu, ListHost& host) const
{
    const auto key = [](const char* k) { return lang(QString::fromLatin1(k)); };
    host.addMenuCommand(menu, cmd::NewTask, key("mn_adauga_todo"));
    const ListRow* row = host.selectedRow();
    const bool hasRow = row && row->id != 0;
    const QString name = quoted_name(host.selectedName());
    if (hasRow) {
        host.addMenuCommand(menu, cmd::EditTask, key("mn_editeaza") + name);
        // The current status is read from the status cell's sort key, and 0 when the row has no
        // such cell.
        const int status = row->cells.size() > 1 ? row->cells.at(1).sortKey.toInt() : 0;
        QMenu* statuses = menu->addMenu(program_icon(QStringLiteral("s3.ico")), key("mn_schimba_status"));
        statuses->setObjectName(QStringLiteral("mn_schimba_status"));
        const char* const statusKeys[] = {"mn_waiting", "mn_in_progress", "mn_completed", "mn_delayed",
                                          "mn_anulat"};
        // One checkable entry per status, each sending its status number as the parameter. The
        // caption key is found by offset from kWaiting, so statusKeys must follow the status order
        // from kWaiting to kCancelled.
        for (int s = kWaiting; s <= kCancelled; ++s) {
            QAction* action = host.addMenuCommand(statuses, cmd::TaskStatus, key(statusKeys[s - kWaiting]),
                                                  QString::number(s));
            action->setIcon(list_icon(list_icon_index::TaskStatusBase + s));
            action->setCheckable(true);
            action->setChecked(s == status);
        }
        QMenu* percent = menu->addMenu(program_icon(QStringLiteral("procent.ico")), key("mn_completat"));
        percent->setObjectName(QStringLiteral("mn_completat"));
        // The first entry sends 0 under its own caption. Then come 10% to 90% in steps of ten,
        // each sending its number. All of them set the task in progress.
        host.addMenuCommand(percent, cmd::TaskCompleted, key("mn_nespecificat"), QStringLiteral("0"));
        for (int p = 10; p <= 90; p += 10)
            host.addMenuCommand(percent, cmd::TaskCompleted, QString::number(p) + QLatin1Char('%'),
                                QString::number(p));
        menu->addSeparator();
        // Two deletions side by side: this one says that it takes the whole list.
        host.addMenuCommand(menu, cmd::DeleteTaskList, key("mn_sterge_lista_todo") + quoted_name(row->group));
    }
    host.addMenuCommand(menu, cmd::PrintTaskList, key("mn_print_todo"));
    if (hasRow) {
        host.addMenuCommand(menu, cmd::DeleteTask, key("mn_sterge_todo") + name);
        host.addMenuCommand(menu, cmd::CopyTaskList, key("copiaza_in_clipboard"));
    }
    menu->addSeparator();
    host.addMenuCommand(menu, cmd::ExportIcs, key("mn_export_ics_todo"), QStringLiteral("tasks"));
}

QList<Command> TaskList::commands() const
{
    // Declares the commands that execute handles. The status and percentage commands carry no icon
    // here; their menu entries get icons in buildMenu.
    return {{.id = cmd::TaskStatus},
            {.id = cmd::TaskCompleted},
            {.id = cmd::CopyTaskList, .icon = "copy_to_clipboard.ico"},
            {.id = cmd::DeleteTask, .icon = "del_task.ico"},
            {.id = cmd::DeleteTaskList, .icon = "del_task.ico"}};
}

void TaskList::execute(int command, const QString& parameter, ListHost& host) const
{
    switch (command) {
    case cmd::TaskStatus:
        change_status(host, parameter.toInt(), -1);
        return;
    case cmd::TaskCompleted:
        // Any percentage choice moves the task to kInProgress with that percentage.
        change_status(host, kInProgress, parameter.toInt());
        return;
    case cmd::CopyTaskList:
        copy_task_list(host);
        return;
    default:
        break;
    }
    // After the switch, DeleteTask removes the selected task through the host. Other commands,
    // DeleteTaskList among them, remove the whole list of the selected task after a confirmation
    // that names it.
    if (command == cmd::DeleteTask) {
        host.deleteSelected(QStringLiteral("esti_sigur_stergi"), DataKind::Tasks, sterge_todo);
    } else if (host.selectedId() != 0) {
        const QString list = host.selectedRow()->group;
        // The list name is captured by value, so the deletion callback has it whatever is selected
        // when it runs.
        host.deleteAfterAsking({text_cu_numar(QStringLiteral("esti_sigur_stergi"), list), DataKind::Tasks,
                                [list](Database& db) { sterge_lista_todo(db, list); }});
    }
}

} // namespace pinvara
