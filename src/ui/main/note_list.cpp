/*
 * Fills the notes tab from the stored note list and supplies its menu and command. fill builds one
 * row per note with title, creation date and size columns. buildMenu adds the commands that need a
 * selection only when one exists. execute deletes the selected note.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/note.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/list_icons.h"

#include <QMenu>

namespace pinvara {

ListContent NoteList::fill(Database& db, const QDate& today) const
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
            createdCell.text = date_with_relative_day(created, today);
            // The sort key is the signed day count from today, negative for notes made before
            // today, so the column sorts by date rather than by its text.
            createdCell.sortKey = int(today.daysTo(created));
        }
        // The size is shown in kilobytes with two decimals; for example, 1536 bytes gives "1.50
        // kb". The byte count itself goes into the cell alongside the text.
        ListCell sizeCell{QString::number(double(length) / 1024.0, 'f', 2) + QStringLiteral(" kb"),
                          list_icon_index::None,
                          length,
                          {}};
        row.cells = {ListCell{row.name, list_icon_index::Note, {}, {}}, createdCell, sizeCell};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

void NoteList::buildMenu(QMenu* menu, ListHost& host) const
{
    host.addMenuCommand(menu, cmd::NewNote, lang(QStringLiteral("mn_adauga_nota")));
    // Opening, deleting and mailing need a selected note; id 0 means none is selected.
    if (host.selectedId() != 0) {
        const QString name = quoted_name(host.selectedName());
        host.addMenuCommand(menu, cmd::OpenNote, lang(QStringLiteral("mn_citeste_nota")) + name);
        host.addMenuCommand(menu, cmd::DeleteNote, lang(QStringLiteral("mn_sterge_nota")) + name);
        host.addMenuCommand(menu, cmd::MailNote, lang(QStringLiteral("mn_trimite_nota_mail")));
    }
    menu->addSeparator();
    host.addMenuCommand(menu, cmd::ExportIcs, lang(QStringLiteral("mn_export_ics_note")),
                        QStringLiteral("notes"));
}

QList<Command> NoteList::commands() const
{
    return {{.id = cmd::DeleteNote, .icon = "del_note.ico"}};
}

// commands offers only DeleteNote, so the id and parameter are ignored. Each call deletes the
// selection through the host, passing the language key of its question, the data kind and
// delete_note.
void NoteList::execute(int, const QString&, ListHost& host) const
{
    host.deleteSelected(QStringLiteral("esti_sigur_stergi_nota"), DataKind::Notes, delete_note);
}

} // namespace pinvara
