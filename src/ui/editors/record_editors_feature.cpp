#include "ui/editors/record_editors_feature.h"

#include "ui/editors/editor_opening.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/task_editor.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/window_feature.h"

#include <QDate>

namespace pinvara {

namespace {

qint64 id_parameter(const QString& parameter)
{
    bool ok = false;
    const qint64 id = parameter.toLongLong(&ok);
    return ok ? id : 0;
}

void open_event_editor(Form0& window, qint64 id, const QDate& preset)
{
    auto* editor = new EventEditor;
    if (id != 0 && !editor->loadEvent(id)) {
        delete editor;
        window.showMainWindow();
        return;
    }
    editor->presetDate(preset);
    QObject::connect(editor, &EventEditor::saved, &window, [&window](qint64 saved) {
        refresh_after_save(window, {kTabSoon, kTabEvents}, saved);
    });
    show_editor_over(window, editor);
}

void open_holiday_editor(Form0& window, qint64 id, const QDate& preset)
{
    auto* editor = new HolidayEditor;
    if (id != 0 && !editor->loadHoliday(id)) {
        delete editor;
        window.showMainWindow();
        return;
    }
    editor->presetFixedDate(preset);
    QObject::connect(editor, &HolidayEditor::saved, &window, [&window](qint64 saved) {
        refresh_after_save(window, {kTabSoon, kTabHolidays}, saved);
    });
    show_editor_over(window, editor);
}

void open_task_editor(Form0& window, qint64 id)
{
    auto* editor = new TaskEditor;
    if (id != 0 && !editor->loadTask(id)) {
        delete editor;
        window.showMainWindow();
        return;
    }
    QObject::connect(editor, &TaskEditor::saved, &window, [&window](qint64 saved) {
        refresh_after_save(window, {kTabSoon, kTabTasks}, saved);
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
                 if (const qint64 id = id_parameter(p))
                     open_event_editor(w, id, {});
             });
         }});
    add_window_feature(
        {{cmd::NewHoliday, cmd::NewHolidayOnDate, cmd::EditHoliday}, [](Form0& w, CommandRegistry& r) {
             r.add(cmd::NewHoliday, [&w] { open_holiday_editor(w, 0, {}); });
             r.add(cmd::NewHolidayOnDate,
                   [&w](const QString& p) { open_holiday_editor(w, 0, QDate::fromString(p, Qt::ISODate)); });
             r.add(cmd::EditHoliday, [&w](const QString& p) {
                 if (const qint64 id = id_parameter(p))
                     open_holiday_editor(w, id, {});
             });
         }});
    add_window_feature({{cmd::NewTask, cmd::EditTask}, [](Form0& w, CommandRegistry& r) {
                            r.add(cmd::NewTask, [&w] { open_task_editor(w, 0); });
                            r.add(cmd::EditTask, [&w](const QString& p) {
                                if (const qint64 id = id_parameter(p))
                                    open_task_editor(w, id);
                            });
                        }});
}

} // namespace pinvara
