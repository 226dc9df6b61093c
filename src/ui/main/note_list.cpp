#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/note.h"

namespace pinvara {

ListContent ref_notes(Database& db, const QDate& today)
{
    ListContent content;
    content.tab = kTabNotes;
    content.emptyMessage = QStringLiteral("msg_nu_exista_note");
    content.columns = {ListColumn{QStringLiteral("Data"), lang(QStringLiteral("titlu_titlu")), -1},
                       ListColumn{QStringLiteral("NXV"), lang(QStringLiteral("titlu_creat")), -1},
                       ListColumn{QStringLiteral("SZE"), lang(QStringLiteral("titlu_dimensiune")), -1}};
    for (const NoteListEntry& note : read_note_list(db)) {
        ListRow row;
        row.id = note.id;
        row.name = note.titlu;
        const qint64 length = note.length;
        const QDate created = note.created;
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
