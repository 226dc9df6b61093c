#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pinvara {

class Database;

// One row of table notes.
struct Note {
    qint64 id = 0;
    QString titlu;
    QString textnota;
    QDateTime datainreg; // when it was written

    bool operator==(const Note&) const = default;
};

// The columns of the notes list: the text's length instead of the text.
struct NoteListEntry {
    qint64 id = 0;
    QString titlu;
    qint64 length = 0; // characters of the text
    QDate created;

    bool operator==(const NoteListEntry&) const = default;
};

// An unknown id gives an empty record and *found false.
Note read_note(Database& db, qint64 id, bool* found = nullptr);
// Every note, by id.
QList<NoteListEntry> read_note_list(Database& db);
int count_notes(Database& db);
// Every note with its text, by id (the calendar export).
QList<Note> read_all_notes(Database& db);

// Writes every column but the id and returns the new id.
qint64 insert_note(Database& db, const Note& note);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_note(Database& db, const Note& note);
bool delete_note(Database& db, qint64 id);

// Whether a note other than `exceptId` has exactly this title.
bool note_title_taken(Database& db, const QString& title, qint64 exceptId);

} // namespace pinvara
