/*
 * Maps table notes to Note records and back. Full reads take the text and the timestamp. The list
 * instead asks the database for the text's length and keeps only the date, so large texts are
 * never loaded for it. The writers run one statement each and report by changed rows or by the new
 * id.
 */
#include "note.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "store/database.h"

namespace pinvara {

Note read_note(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<Note>(
        db, "SELECT id, titlu, textnota, datainreg FROM notes WHERE id = ?", id, found,
        [](const Statement& row) {
            // Uses the same column positions as read_all_notes below.
            return Note{row.toInt64(0), row.toText(1), row.toText(2), row.toDateTime(3)};
        });
}

QList<NoteListEntry> read_note_list(Database& db)
{
    QList<NoteListEntry> entries;
    // The length comes from the database: the list never needs the texts themselves.
    Statement row = db.prepare("SELECT id, titlu, length(textnota), datainreg FROM notes ORDER BY id");
    while (row.next())
        entries.append(NoteListEntry{row.toInt64(0), row.toText(1), row.toInt64(2), row.toDate(3)});
    return entries;
}

int count_notes(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM notes"));
}

QList<Note> read_all_notes(Database& db)
{
    QList<Note> notes;
    Statement row = db.prepare("SELECT id, titlu, textnota, datainreg FROM notes ORDER BY id");
    while (row.next())
        notes.append(Note{row.toInt64(0), row.toText(1), row.toText(2), row.toDateTime(3)});
    return notes;
}

qint64 insert_note(Database& db, const Note& note)
{
    db.run("INSERT INTO notes (titlu, textnota, datainreg) VALUES (?1, ?2, ?3)",
           records::stored_text(note.titlu), records::stored_text(note.textnota), note.datainreg);
    return db.lastInsertId();
}

bool update_note(Database& db, const Note& note)
{
    return db.run("UPDATE notes SET titlu = ?1, textnota = ?2, datainreg = ?3 WHERE id = ?4",
                  records::stored_text(note.titlu), records::stored_text(note.textnota), note.datainreg,
                  note.id) > 0;
}

bool delete_note(Database& db, qint64 id)
{
    return db.run("DELETE FROM notes WHERE id = ?1", id) > 0;
}

bool note_title_taken(Database& db, const QString& title, qint64 exceptId)
{
    Statement row = db.prepare("SELECT 1 FROM notes WHERE titlu = ?1 AND id <> ?2 LIMIT 1");
    // When editing, pass the note's own id so that its unchanged title does not count against it;
    // with an id that no note has, every note is checked.
    row.bind(1, title).bind(2, exceptId);
    // Returns true on the first matching row, since LIMIT 1 stops the search there.
    return row.next();
}

} // namespace pinvara
