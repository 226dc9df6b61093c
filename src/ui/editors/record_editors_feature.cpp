/*
 * Registers the record editors' commands with the main window: new and edit commands for events,
 * holidays, tasks and notes, a mail command for notes, and the note text commands. Each open_*
 * function builds an editor, loads the record when the id is not zero, wires its saved signal to
 * announceChange for that record kind, and shows it over the main window. A failed load deletes
 * the editor and shows the main window. Note editors are found among the top-level widgets, so one
 * note opens in one editor only, and text commands act on the active one.
 */
#include "ui/editors/record_editors_feature.h"

#include "core/log.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/task_editor.h"
#include "ui/main/command_table.h"
#include "ui/main/one_window.h"
#include "ui/main/window_feature.h"

#include <QApplication>
#include <QDate>

namespace pinvara {

namespace {

// Runs an editor's load; a database that fails to answer counts as a row not found, logged.
template <typename Load> bool loaded(Load load)
{
    // Any std::exception from the load is logged and treated like a missing row.
    try {
        return load();
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citire: ") + QString::fromUtf8(error.what())));
        return false;
    }
}

void open_event_editor(FeatureWindow& window, qint64 id, const QDate& preset)
{
    auto* editor = new EventEditor;
    // Id 0 means a new record and skips loading.
    if (id != 0 && !loaded([&] { return editor->loadEvent(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    editor->presetDate(preset);
    // The main widget is the connection's context, so the change is no longer announced once that
    // widget is gone.
    QObject::connect(editor, &EventEditor::saved, &window.widget(),
                     [&window](qint64 saved) { window.announceChange(DataKind::Events, saved); });
    window.showOver(editor);
}

void open_holiday_editor(FeatureWindow& window, qint64 id, const QDate& preset)
{
    auto* editor = new HolidayEditor;
    if (id != 0 && !loaded([&] { return editor->loadHoliday(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    // Called for new and loaded holidays alike, with an empty date when the command gave none.
    editor->presetFixedDate(preset);
    QObject::connect(editor, &HolidayEditor::saved, &window.widget(),
                     [&window](qint64 saved) { window.announceChange(DataKind::Holidays, saved); });
    window.showOver(editor);
}

void open_task_editor(FeatureWindow& window, qint64 id)
{
    auto* editor = new TaskEditor;
    if (id != 0 && !loaded([&] { return editor->loadTask(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    QObject::connect(editor, &TaskEditor::saved, &window.widget(),
                     [&window](qint64 saved) { window.announceChange(DataKind::Tasks, saved); });
    window.showOver(editor);
}

// The note editors that are open now (the details editors of contacts are the contact editor's).
QList<NoteEditor*> open_notes()
{
    QList<NoteEditor*> notes;
    // Hidden editors and contact-details editors are skipped, so only visible note editors count.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* note = qobject_cast<NoteEditor*>(widget);
        if (note && note->isVisible() && note->mode() != NoteEditor::Mode::ContactDetails)
            notes << note;
    }
    return notes;
}

// The note the text commands act on: the active note editor, else the first one open.
NoteEditor* open_note()
{
    const QList<NoteEditor*> notes = open_notes();
    for (NoteEditor* note : notes)
        if (note->isActiveWindow())
            return note;
    // Null when no note editor is open, which disables every note text command.
    return notes.value(0);
}

void open_note_editor(FeatureWindow& window, qint64 id)
{
    // One editor per note: a note already open (or the new note being written) comes forward;
    // any other note opens an editor of its own.
    for (NoteEditor* open : open_notes()) {
        // Id 0 matches the editor of the new note; any other id matches an edit editor holding
        // that record.
        const bool same = id == 0 ? open->mode() == NoteEditor::Mode::NewNote
                                  : open->mode() == NoteEditor::Mode::EditNote && open->recordId() == id;
        if (same) {
            bring_forward(open);
            return;
        }
    }
    auto* editor = new NoteEditor;
    if (id != 0 && !loaded([&] { return editor->loadNote(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    QObject::connect(editor, &NoteEditor::saved, &window.widget(),
                     [&window](qint64 saved) { window.announceChange(DataKind::Notes, saved); });
    window.showOver(editor);
}

// The note editor's text commands act on the open note.
Command note_text_command(int id, const char* icon)
{
    // The note is looked up each time the command runs or is checked, so it follows whichever
    // editor is active then.
    return {.id = id,
            .icon = icon,
            .run =
                [id] {
                    if (NoteEditor* note = open_note())
                        note->runTextCommand(id);
                },
            .enabled =
                [id] {
                    NoteEditor* note = open_note();
                    return note && note->textCommandEnabled(id);
                }};
}

QList<Command> record_editor_commands(FeatureWindow& window)
{
    FeatureWindow* w = &window;
    // Turns a command parameter into a record id through commandRecord; an id of 0 opens nothing.
    const auto edit = [w](DataKind kind, void (*open)(FeatureWindow&, qint64)) {
        return [w, kind, open](const QString& parameter) {
            if (const qint64 id = w->commandRecord(kind, parameter))
                open(*w, id);
        };
    };
    // Captureless lambdas convert to the plain function pointer edit expects; open_task_editor and
    // open_note_editor already fit that type.
    const auto openEvent = [](FeatureWindow& w, qint64 id) { open_event_editor(w, id, {}); };
    const auto openHoliday = [](FeatureWindow& w, qint64 id) { open_holiday_editor(w, id, {}); };
    // The mail needs only the note id, so the window is ignored.
    const auto mailNote = [](FeatureWindow&, qint64 id) { mail_note(id); };
    return {
        {.id = cmd::NewEvent,
         .caption = "mn_adauga_eveniment",
         .icon = "event32.ico",
         .menu = {Menu::Records, 110},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_E),
         .run = [w] { open_event_editor(*w, 0, {}); }},
        {.id = cmd::NewEventOnDate,
         .icon = "event32.ico",
         .run = [w](const QString& p) { open_event_editor(*w, 0, QDate::fromString(p, Qt::ISODate)); }},
        {.id = cmd::EditEvent, .run = edit(DataKind::Events, openEvent)},
        {.id = cmd::NewHoliday,
         .caption = "mn_adauga_sarbatoare",
         .icon = "clopotei32.ico",
         .menu = {Menu::Records, 120},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_H),
         .run = [w] { open_holiday_editor(*w, 0, {}); }},
        {.id = cmd::NewHolidayOnDate,
         .icon = "clopotei32.ico",
         .run = [w](const QString& p) { open_holiday_editor(*w, 0, QDate::fromString(p, Qt::ISODate)); }},
        {.id = cmd::EditHoliday, .icon = "edit.ico", .run = edit(DataKind::Holidays, openHoliday)},
        {.id = cmd::NewTask,
         .caption = "mn_adauga_todo",
         .icon = "task32.ico",
         .menu = {Menu::Records, 130},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_T),
         .run = [w] { open_task_editor(*w, 0); }},
        {.id = cmd::EditTask, .icon = "edit.ico", .run = edit(DataKind::Tasks, open_task_editor)},
        {.id = cmd::NewNote,
         .caption = "mn_adauga_nota",
         .icon = "note32.ico",
         .menu = {Menu::Records, 140},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_N),
         .run = [w] { open_note_editor(*w, 0); }},
        {.id = cmd::OpenNote, .icon = "note32.ico", .run = edit(DataKind::Notes, open_note_editor)},
        {.id = cmd::OpenNoteTray, .icon = "note32.ico", .run = edit(DataKind::Notes, open_note_editor)},
        {.id = cmd::MailNote, .icon = "plic.ico", .run = edit(DataKind::Notes, mailNote)},
        note_text_command(cmd::NoteCut, "cut.ico"),
        note_text_command(cmd::NoteCopy, "copy_to_clipboard.ico"),
        note_text_command(cmd::NotePaste, "paste.ico"),
        note_text_command(cmd::NoteDelete, "delete.ico"),
        note_text_command(cmd::NoteSelectAll, ""),
        note_text_command(cmd::NoteInsertDate, "calendar.ico"),
        note_text_command(cmd::PrintNote, "print.ico"),
    };
}

} // namespace

void install_record_editors()
{
    // Registers the command list with the window features.
    add_window_feature(record_editor_commands);
}

} // namespace pinvara
