#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/task.h"

namespace pinvara {

ListContent ref_todo(Database& db, const QDate& today)
{
    ListContent content;
    content.tab = kTabTasks;
    content.emptyMessage = QStringLiteral("msg_nu_exista_taskuri");
    content.columns = {
        ListColumn{QStringLiteral("Data"), lang(QStringLiteral("titlu_titlu")), -1},
        ListColumn{QStringLiteral("NXV"), lang(QStringLiteral("task_status")), -1},
        ListColumn{QStringLiteral("SZE"), lang(QStringLiteral("titlu_ultima_data_terminat")), -1},
        ListColumn{QStringLiteral("LST"), QString(), -1}};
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
        if (status == 2)
            statusText += QStringLiteral(" (") + QString::number(completed) + QStringLiteral("%)");
        QString lastText;
        int days = 0;
        if (!last.isValid() || last == never) {
            lastText = lang(QStringLiteral("niciodata"));
            days = -1000000;
        } else {
            days = int(today.daysTo(last));
            QString phrase = days == -1 ? lang(QStringLiteral("ieri")) : relative_day_text(last, today);
            if (days >= -1 && days <= 1)
                phrase = phrase.toLower();
            lastText = formateaza_data(last, QStringLiteral("dd mmmm yyyy")) + QStringLiteral(" (") + phrase +
                       QLatin1Char(')');
        }
        const int nameIcon = alert ? 40 : (recurring ? 39 : 37);
        const int statusIcon = status >= 1 && status <= 5 ? 31 + status : -1;
        row.cells = {ListCell{row.name, nameIcon, {}, {}}, ListCell{statusText, statusIcon, status, {}},
                     ListCell{lastText, -1, days, {}}, ListCell{row.group, -1, {}, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
