#include "ui/editors/record_editors_feature.h"

#include "core/log.h"
#include "ui/editors/editor_opening.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/task_editor.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/one_window.h"
#include "ui/main/window_feature.h"

#include <QApplication>
#include <QDate>

namespace pinvara {

namespace {

// Runs an editor's load; a database that fails to answer counts as a row not found, logged.
template <typename Load> bool loaded(Load load)
{
    try {
        return load();
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citire: ") + QString::fromUtf8(error.what())));
        return false;
    }
}

// The row a command is about: the id it carries (a double click), or the row selected in the list
// (a context menu entry carries none).
qint64 target_id(Form0& window, const QString& parameter)
{
    bool ok = false;
    const qint64 id = parameter.toLongLong(&ok);
    if (ok)
        return id;
    return window.listHost() ? window.listHost()->selectedId() : 0;
}

void open_event_editor(Form0& window, qint64 id, const QDate& preset)
{
    auto* editor = new EventEditor;
    if (id != 0 && !loaded([&] { return editor->loadEvent(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    editor->presetDate(preset);
    QObject::connect(editor, &EventEditor::saved, &window, [&window](qint64 saved) {
        announce_saved(window, DataKind::Events, {kTabSoon, kTabEvents}, saved);
    });
    show_editor_over(window, editor);
}

void open_holiday_editor(Form0& window, qint64 id, const QDate& preset)
{
    auto* editor = new HolidayEditor;
    if (id != 0 && !loaded([&] { return editor->loadHoliday(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    editor->presetFixedDate(preset);
    QObject::connect(editor, &HolidayEditor::saved, &window, [&window](qint64 saved) {
        announce_saved(window, DataKind::Holidays, {kTabSoon, kTabHolidays}, saved);
    });
    show_editor_over(window, editor);
}

void open_task_editor(Form0& window, qint64 id)
{
    auto* editor = new TaskEditor;
    if (id != 0 && !loaded([&] { return editor->loadTask(id); })) {
        delete editor;
        window.showMainWindow();
        return;
    }
    QObject::connect(editor, &TaskEditor::saved, &window, [&window](qint64 saved) {
        announce_saved(window, DataKind::Tasks, {kTabSoon, kTabTasks}, saved);
    });
    show_editor_over(window, editor);
}

// The note editors that are open now (the details editors of contacts are the contact editor's).
QList<NoteEditor*> open_notes()
{
    QList<NoteEditor*> notes;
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
    return notes.value(0);
}

void open_note_editor(Form0& window, qint64 id)
{
    // One editor per note: a note already open (or the new note being written) comes forward;
    // any other note opens an editor of its own.
    for (NoteEditor* open : open_notes()) {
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
    QObject::connect(editor, &NoteEditor::saved, &window, [&window](qint64 saved) {
        announce_saved(window, DataKind::Notes, {kTabNotes}, saved);
    });
    show_editor_over(window, editor);
}

} // namespace

void install_record_editors()
{
    add_window_feature(
        {{cmd::NewEvent, cmd::NewEventOnDate, cmd::EditEvent}, [](Form0& w, CommandRegistry& r) {
             r.add(cmd::NewEvent, [&w] { open_event_editor(w, 0, {}); });
             r.add(cmd::NewEventOnDate,
                   [&w](const QString& p) { open_event_editor(w, 0, QDate::fromString(p, Qt::ISODate)); });
             r.add(cmd::EditEvent, [&w](const QString& p) {
                 if (const qint64 id = target_id(w, p))
                     open_event_editor(w, id, {});
             });
         }});
    add_window_feature(
        {{cmd::NewHoliday, cmd::NewHolidayOnDate, cmd::EditHoliday}, [](Form0& w, CommandRegistry& r) {
             r.add(cmd::NewHoliday, [&w] { open_holiday_editor(w, 0, {}); });
             r.add(cmd::NewHolidayOnDate,
                   [&w](const QString& p) { open_holiday_editor(w, 0, QDate::fromString(p, Qt::ISODate)); });
             r.add(cmd::EditHoliday, [&w](const QString& p) {
                 if (const qint64 id = target_id(w, p))
                     open_holiday_editor(w, id, {});
             });
         }});
    add_window_feature({{cmd::NewTask, cmd::EditTask}, [](Form0& w, CommandRegistry& r) {
                            r.add(cmd::NewTask, [&w] { open_task_editor(w, 0); });
                            r.add(cmd::EditTask, [&w](const QString& p) {
                                if (const qint64 id = target_id(w, p))
                                    open_task_editor(w, id);
                            });
                        }});
    add_window_feature(
        {{cmd::NewNote, cmd::OpenNote, cmd::OpenNoteTray, cmd::MailNote, cmd::NoteCut, cmd::NoteCopy,
          cmd::NotePaste, cmd::NoteDelete, cmd::NoteSelectAll, cmd::NoteInsertDate, cmd::PrintNote},
         [](Form0& w, CommandRegistry& r) {
             r.add(cmd::NewNote, [&w] { open_note_editor(w, 0); });
             for (int open : {int(cmd::OpenNote), int(cmd::OpenNoteTray)}) {
                 r.add(open, [&w](const QString& p) {
                     if (const qint64 id = target_id(w, p))
                         open_note_editor(w, id);
                 });
             }
             r.add(cmd::MailNote, [&w](const QString& p) {
                 if (const qint64 id = target_id(w, p))
                     mail_note(id);
             });
             // The text commands act on the open note.
             for (int id : {int(cmd::NoteCut), int(cmd::NoteCopy), int(cmd::NotePaste), int(cmd::NoteDelete),
                            int(cmd::NoteSelectAll), int(cmd::NoteInsertDate), int(cmd::PrintNote)}) {
                 r.add(
                     id,
                     [id] {
                         if (NoteEditor* note = open_note())
                             note->runTextCommand(id);
                     },
                     [id] {
                         NoteEditor* note = open_note();
                         return note && note->textCommandEnabled(id);
                     });
             }
         }});
}

} // namespace pinvara
