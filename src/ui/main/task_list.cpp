#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "engine/dates.h"
#include "store/database.h"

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
    // Grouped by list; within a list by status, as the tasks were always read.
    Statement statement = db.prepare(QStringLiteral(
        "SELECT id, nume, status, completed, ultima_data, alert_task, repetare, nume_lista FROM todo "
        "WHERE afiseaza<>0 ORDER BY nume_lista COLLATE NOCASE, status, id"));
    while (statement.next()) {
        ListRow row;
        row.id = statement.toInt64(0);
        row.name = statement.toText(1);
        row.group = statement.toText(7);
        const int status = statement.toInt(2);
        const int completed = statement.toInt(3);
        const QDate last = statement.toDate(4);
        const bool alert = statement.toInt(5) != 0;
        const bool recurring = statement.toInt(6) != 0;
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
