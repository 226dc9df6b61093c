// The list host's commands: the lists' own commands, context menus, double click and deletions.
#include "ui/main/list_host.h"

#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "store/connection.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/icons.h"
#include "ui/main/list_model.h"
#include "ui/main/message_box.h"

#include <QMenu>
#include <QTableView>

namespace pinvara {

void ListHost::fillCommands()
{
    // A list's command acts on the list on show; on another list it does nothing.
    for (int tab = 0; tab < kTabCount; ++tab) {
        // Each Command is a copy, so replacing its run leaves the list's own definition untouched.
        for (Command command : list_kind(tab).commands()) {
            // The lambda captures the id only; kind() is looked up when the command runs, so it
            // reaches whichever list is on show at that moment, not the one of this loop.
            command.run = [this, id = command.id](const QString& parameter) {
                if (kind().carriesOut(id))
                    kind().execute(id, parameter, *this);
            };
            commands_->add(command);
        }
    }
    // Added after the lists' commands and not tied to any tab, so it works from every list.
    commands_->add({.id = cmd::GoToItem, .icon = "goto.ico", .run = [this](const QString& reference) {
                        focus_obiect(reference);
                    }});
}

bool ListHost::handlesCommand(int id) const
{
    return commands_->contains(id);
}

bool ListHost::executeCommand(int id, const QString& parameter)
{
    // Returns the table's result, which addMenuCommand uses to decide whether to pass the command
    // on to the window.
    return commands_->execute(id, parameter);
}

void ListHost::registerCommands(CommandRegistry& commands)
{
    // Copies each of the host's commands into the outer registry, so the window can reach them by
    // id too.
    for (int id : commands_->ids())
        commands.add(*commands_->find(id));
}

QAction* ListHost::addMenuCommand(QMenu* menu, int command, const QString& caption, const QString& parameter)
{
    QAction* action = menu->addAction(program_icon(command_icon_file(command)), caption);
    action->setData(command);
    // Enabled when either the host or the rest of the program can carry it out.
    action->setEnabled(handlesCommand(command) || command_available(command));
    // The parameter is captured by value when the menu is built, so the action acts on the row
    // selected then.
    connect(action, &QAction::triggered, this, [this, command, parameter] {
        if (!executeCommand(command, parameter))
            emit commandRequested(command, parameter);
    });
    return action;
}

QMenu* ListHost::buildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    kind().buildMenu(menu, *this);
    return menu;
}

void ListHost::showContextMenu(const QPoint& pos)
{
    // The soon list has no menu, and a right click there leaves the selection alone.
    if (tab_ == kTabSoon)
        return;
    // A right click on a row first selects it so buildMenu builds for that row; a click below the
    // rows keeps the current selection.
    const QModelIndex index = table_->indexAt(pos);
    if (index.isValid()) {
        table_->selectRow(index.row());
        table_->setCurrentIndex(model_->index(index.row(), 0));
    }
    QMenu* menu = buildContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An empty menu would never open or close, so WA_DeleteOnClose would not free it; it is
    // deleted here instead.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(table_->viewport()->mapToGlobal(pos));
}

void ListHost::onDoubleClicked(const QModelIndex& index)
{
    const ListRow* row = model_->rowAt(index.row());
    const int command = kind().editCommand();
    // Ignores clicks outside the rows, rows with id 0 that stand for no record, lists without an
    // editor (0) and editors that are not available.
    if (!row || row->id == 0 || command == 0 || !command_available(command))
        return;
    emit commandRequested(command, QString::number(row->id));
}

void ListHost::deleteAfterAsking(const ListDeletion& deletion)
{
    try {
        // The refusal check runs before the question, so the user is never asked about a deletion
        // that the data forbids; a non-empty text blocks it.
        if (deletion.refusal) {
            const QString refused = deletion.refusal(open_database());
            if (!refused.isEmpty()) {
                MessageBox::critical(this, refused);
                return;
            }
        }
        if (MessageBox::show(this, deletion.question + QStringLiteral("  "),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QString(),
                             QStringLiteral("48_trash.ico")) != QMessageBox::Yes)
            return;
        deletion.run(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergere: ") + QString::fromUtf8(error.what())));
        MessageBox::critical(this, lang(QStringLiteral("err_stergere_nereusita")));
        return;
    }
    // Reached only after a confirmed deletion that did not throw, so the lists reload only when
    // data changed.
    announce_data_change(deletion.changes);
}

void ListHost::deleteSelected(const QString& questionKey, DataKinds changes,
                              const std::function<void(Database&, qint64)>& run)
{
    const qint64 id = selectedId();
    // An id of 0 means nothing is selected and no question is asked; run is captured by reference,
    // which holds because deleteAfterAsking calls it before this method returns.
    if (id != 0)
        deleteAfterAsking(
            {text_cu_numar(questionKey, selectedName()), changes, [id, &run](Database& db) { run(db, id); }});
}

} // namespace pinvara
