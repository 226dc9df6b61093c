#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "engine/dates.h"
#include "store/database.h"

namespace pinvara {

ListContent ref_notes(Database& db, const QDate& today)
{
    ListContent content;
    content.tab = kTabNotes;
    content.emptyMessage = QStringLiteral("msg_nu_exista_note");
    content.columns = {ListColumn{QStringLiteral("Data"), lang(QStringLiteral("titlu_titlu")), -1},
                       ListColumn{QStringLiteral("NXV"), lang(QStringLiteral("titlu_creat")), -1},
                       ListColumn{QStringLiteral("SZE"), lang(QStringLiteral("titlu_dimensiune")), -1}};
    Statement statement =
        db.prepare(QStringLiteral("SELECT id, titlu, length(textnota), datainreg FROM notes ORDER BY id"));
    while (statement.next()) {
        ListRow row;
        row.id = statement.toInt64(0);
        row.name = statement.toText(1);
        const qint64 length = statement.toInt64(2);
        const QDate created = statement.toDate(3);
        ListCell createdCell;
        if (created.isValid()) {
            createdCell.text = date_with_distance(created, today);
            createdCell.sortKey = int(today.daysTo(created));
        }
        ListCell sizeCell{
            QString::number(double(length) / 1024.0, 'f', 2) + QStringLiteral(" kb"), -1, length, {}};
        row.cells = {ListCell{row.name, 28, {}, {}}, createdCell, sizeCell};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
