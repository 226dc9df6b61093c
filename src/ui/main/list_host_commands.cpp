// The list host's commands: context menus, double click, deletions, clipboard and task status.
#include "ui/main/list_host.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "engine/holidays.h"
#include "engine/tasks.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/connection.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/icons.h"
#include "ui/main/list_model.h"
#include "ui/main/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QTableView>

namespace pinvara {

namespace {

const QString kTrashPicture = QStringLiteral("48_trash.ico");

QString quoted(const QString& name)
{
    return QStringLiteral(" '") + name + QLatin1Char('\'');
}

// The command each list's double click opens (the editor of its record).
int edit_command(int tab)
{
    switch (tab) {
    case kTabContacts:
    case kTabAnniversaries:
        return cmd::EditContact;
    case kTabHolidays:
        return cmd::EditHoliday;
    case kTabEvents:
        return cmd::EditEvent;
    case kTabTasks:
        return cmd::EditTask;
    case kTabNotes:
        return cmd::OpenNote;
    default:
        return 0;
    }
}

// Files and total size of a contact's attachment folder.
void attachment_totals(const QString& folder, int* files, qint64* bytes)
{
    *files = 0;
    *bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++*files;
        *bytes += it.fileInfo().size();
    }
}

// A text with its "*" places filled in order.
QString fill_stars(QString text, const QStringList& values)
{
    int from = 0;
    for (const QString& value : values) {
        const int star = text.indexOf(QLatin1Char('*'), from);
        if (star < 0)
            break;
        text.replace(star, 1, value);
        from = star + int(value.size());
    }
    return text;
}

} // namespace

void ListHost::fillCommands()
{
    const struct {
        int id;
        const char* icon;
    } copies[] = {{cmd::CopyPhone, "fix.ico"},
                  {cmd::CopyMobile, "mobile.ico"},
                  {cmd::CopyWorkPhone, "work.ico"},
                  {cmd::CopyMail, "plic.ico"},
                  {cmd::CopyAddress, "home.ico"},
                  {cmd::CopyContactName, "user32"},
                  {cmd::CopyAllDetails, "all_details.ico"}};
    for (const auto& copy : copies)
        commands_->add(
            {.id = copy.id, .icon = copy.icon, .run = [this, id = copy.id] { copyContactField(id); }});
    commands_->add({
        {.id = cmd::DeleteContact, .icon = "delete_user.ico", .run = [this] { sterge_contact(); }},
        {.id = cmd::DeleteEvent, .icon = "delete_event.ico", .run = [this] { sterge_eveniment(); }},
        {.id = cmd::DeleteHoliday, .icon = "sterge_sarbatoare.ico", .run = [this] { sterge_sarbatoare(); }},
        {.id = cmd::DeleteAllHolidays,
         .icon = "sterge_sarbatoare.ico",
         .run = [this] { sterge_toate_sarb(); }},
        {.id = cmd::DeleteNote, .icon = "del_note.ico", .run = [this] { sterge_nota(); }},
        {.id = cmd::DeleteTask, .icon = "del_task.ico", .run = [this] { sterge_todo(); }},
        {.id = cmd::DeleteTaskList, .icon = "del_task.ico", .run = [this] { sterge_lista_todo(); }},
        {.id = cmd::TaskStatus,
         .run = [this](const QString& parameter) { changeTaskStatus(parameter.toInt(), -1); }},
        {.id = cmd::TaskCompleted,
         .run = [this](const QString& parameter) { changeTaskStatus(kInProgress, parameter.toInt()); }},
        {.id = cmd::CopyTaskList, .icon = "copy_to_clipboard.ico", .run = [this] { copyTaskList(); }},
        {.id = cmd::GoToItem,
         .icon = "goto.ico",
         .run = [this](const QString& reference) { focus_obiect(reference); }},
        // The task menu's status and percentage submenus wear these icons.
        {.id = 3001, .icon = "procent.ico"},
        {.id = 3002, .icon = "s3.ico"},
    });
}

bool ListHost::handlesCommand(int id) const
{
    return commands_->contains(id);
}

bool ListHost::executeCommand(int id, const QString& parameter)
{
    return commands_->execute(id, parameter);
}

void ListHost::registerCommands(CommandRegistry& commands)
{
    for (int id : commands_->ids())
        commands.add(*commands_->find(id));
}

QMenu* ListHost::buildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const qint64 id = selectedId();
    const bool hasRow = id != 0;
    const QString name = selectedName();
    auto add = [this](QMenu* into, int command, const QString& caption,
                      const QString& parameter = QString()) {
        QAction* action = into->addAction(program_icon(command_icon_file(command)), caption);
        action->setData(command);
        action->setEnabled(handlesCommand(command) || command_available(command));
        connect(action, &QAction::triggered, this, [this, command, parameter] {
            if (!executeCommand(command, parameter))
                emit commandRequested(command, parameter);
        });
        return action;
    };
    auto key = [](const char* k) { return lang(QString::fromLatin1(k)); };

    switch (tab_) {
    case kTabContacts:
    case kTabAnniversaries:
        add(menu, cmd::NewContact, key("mn_adauga_contact"));
        if (hasRow) {
            add(menu, cmd::EditContact, key("mn_editeaza") + quoted(name));
            add(menu, cmd::DeleteContact, key("mn_sterge") + quoted(name));
        }
        menu->addSeparator();
        add(menu, tab_ == kTabContacts ? cmd::PrintContacts : cmd::PrintAnniversaries, key("mn_print_todo"));
        break;
    case kTabHolidays:
        add(menu, cmd::NewHoliday, key("mn_adauga_sarbatoare"));
        if (hasRow) {
            add(menu, cmd::EditHoliday, key("mn_editeaza sarbatoare") + quoted(name));
            add(menu, cmd::DeleteHoliday, key("mn_sterge_sarbatoare") + quoted(name));
        }
        add(menu, cmd::DeleteAllHolidays, key("mn_sterge_toate_sarb"))->setEnabled(hasRow);
        menu->addSeparator();
        add(menu, cmd::ExportPvh, key("mn_export_pvh"));
        add(menu, cmd::ImportPvh, key("mn_import_pvh"));
        add(menu, cmd::DownloadPvh, key("mn_download_pvh"));
        add(menu, cmd::ExportIcs, key("mn_export_ics_sarbatori"), QStringLiteral("holidays"));
        break;
    case kTabEvents:
        add(menu, cmd::NewEvent, key("mn_adauga_eveniment"));
        if (hasRow) {
            add(menu, cmd::EditEvent, key("mn_editeaza sarbatoare") + quoted(name));
            add(menu, cmd::DeleteEvent, key("mn_sterge") + quoted(name));
        }
        menu->addSeparator();
        add(menu, cmd::ExportIcs, key("mn_export_ics_evenimente"), QStringLiteral("events"));
        break;
    case kTabTasks: {
        add(menu, cmd::NewTask, key("mn_adauga_todo"));
        if (hasRow) {
            add(menu, cmd::EditTask, key("mn_editeaza") + quoted(name));
            const ListRow* row = model_->rowAt(table_->currentIndex().row());
            const int status = row && row->cells.size() > 1 ? row->cells.at(1).sortKey.toInt() : 0;
            QMenu* statuses = menu->addMenu(program_icon(command_icon_file(3002)), key("mn_schimba_status"));
            statuses->setObjectName(QStringLiteral("mn_schimba_status"));
            const char* const statusKeys[] = {"mn_waiting", "mn_in_progress", "mn_completed", "mn_delayed",
                                              "mn_anulat"};
            for (int s = 1; s <= 5; ++s) {
                QAction* action = add(statuses, cmd::TaskStatus, key(statusKeys[s - 1]), QString::number(s));
                action->setIcon(program_icon(QStringLiteral("s%1.ico").arg(s)));
                action->setCheckable(true);
                action->setChecked(s == status);
            }
            QMenu* percent = menu->addMenu(program_icon(command_icon_file(3001)), key("mn_completat"));
            percent->setObjectName(QStringLiteral("mn_completat"));
            add(percent, cmd::TaskCompleted, key("mn_nespecificat"), QStringLiteral("0"));
            for (int p = 10; p <= 90; p += 10)
                add(percent, cmd::TaskCompleted, QString::number(p) + QLatin1Char('%'), QString::number(p));
            menu->addSeparator();
            // Two deletions side by side: this one says that it takes the whole list.
            add(menu, cmd::DeleteTaskList,
                key("mn_sterge_lista_todo") + quoted(row ? row->group : QString()));
        }
        add(menu, cmd::PrintTaskList, key("mn_print_todo"));
        if (hasRow) {
            add(menu, cmd::DeleteTask, key("mn_sterge_todo") + quoted(name));
            add(menu, cmd::CopyTaskList, key("copiaza_in_clipboard"));
        }
        menu->addSeparator();
        add(menu, cmd::ExportIcs, key("mn_export_ics_todo"), QStringLiteral("tasks"));
        break;
    }
    case kTabNotes:
        add(menu, cmd::NewNote, key("mn_adauga_nota"));
        if (hasRow) {
            add(menu, cmd::OpenNote, key("mn_citeste_nota") + quoted(name));
            add(menu, cmd::DeleteNote, key("mn_sterge_nota") + quoted(name));
            add(menu, cmd::MailNote, key("mn_trimite_nota_mail"));
        }
        menu->addSeparator();
        add(menu, cmd::ExportIcs, key("mn_export_ics_note"), QStringLiteral("notes"));
        break;
    default:
        break;
    }
    return menu;
}

void ListHost::showContextMenu(const QPoint& pos)
{
    if (tab_ == kTabSoon)
        return;
    const QModelIndex index = table_->indexAt(pos);
    if (index.isValid()) {
        table_->selectRow(index.row());
        table_->setCurrentIndex(model_->index(index.row(), 0));
    }
    QMenu* menu = buildContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(table_->viewport()->mapToGlobal(pos));
}

void ListHost::onDoubleClicked(const QModelIndex& index)
{
    const ListRow* row = model_->rowAt(index.row());
    const int command = edit_command(tab_);
    if (!row || row->id == 0 || command == 0 || !command_available(command))
        return;
    emit commandRequested(command, QString::number(row->id));
}

bool ListHost::confirmDelete(const QString& question)
{
    return MessageBox::show(this, question + QStringLiteral("  "), QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Question, QString(), kTrashPicture) == QMessageBox::Yes;
}

void ListHost::sterge_contact()
{
    const qint64 id = selectedId();
    if (id == 0 || (tab_ != kTabContacts && tab_ != kTabAnniversaries))
        return;
    const QString folder = contact_attachment_folder(id);
    int files = 0;
    qint64 bytes = 0;
    attachment_totals(folder, &files, &bytes);
    const QString question =
        files > 0 ? fill_stars(lang(QStringLiteral("msg_stergi_user_atach")),
                               {selectedName(), QString::number(files),
                                QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" kb")})
                  : text_cu_numar(QStringLiteral("esti_sigur_stergi_cont"), selectedName());
    if (!confirmDelete(question))
        return;
    try {
        delete_contact(open_database(), id);
        log(log_line(QStringLiteral("Sters contactul ") + QString::number(id)));
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea contactului: ") + QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Contacts);
}

void ListHost::sterge_eveniment()
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabEvents)
        return;
    if (!confirmDelete(text_cu_numar(QStringLiteral("esti_sigur_stergi_ev"), selectedName())))
        return;
    try {
        delete_event(open_database(), id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea evenimentului: ") +
                     QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Events);
}

void ListHost::sterge_sarbatoare()
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabHolidays)
        return;
    try {
        const QStringList dependants = dependent_holidays(open_database(), id);
        if (!dependants.isEmpty()) {
            MessageBox::critical(this, lang(QStringLiteral("err_dependenta_sarb")) + QStringLiteral("\r\n") +
                                           dependants.join(QStringLiteral(", ")));
            return;
        }
        if (!confirmDelete(text_cu_numar(QStringLiteral("esti_sigur_stergi_sarb"), selectedName())))
            return;
        delete_holiday(open_database(), id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea sarbatorii: ") + QString::fromUtf8(error.what())));
        return;
    }
    announce_data_change(DataKind::Holidays);
}

void ListHost::sterge_toate_sarb()
{
    if (tab_ != kTabHolidays || model_->content().isEmptyMessage())
        return;
    if (!confirmDelete(lang(QStringLiteral("msg_sterge_toate_sarb"))))
        return;
    try {
        delete_all_holidays(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea sarbatorilor: ") + QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Holidays);
}

void ListHost::sterge_nota()
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabNotes)
        return;
    if (!confirmDelete(text_cu_numar(QStringLiteral("esti_sigur_stergi_nota"), selectedName())))
        return;
    try {
        delete_note(open_database(), id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea notei: ") + QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Notes);
}

void ListHost::sterge_todo()
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabTasks)
        return;
    if (!confirmDelete(text_cu_numar(QStringLiteral("esti_sigur_stergi"), selectedName())))
        return;
    try {
        pinvara::sterge_todo(open_database(), id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea taskului: ") + QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Tasks);
}

void ListHost::sterge_lista_todo()
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabTasks)
        return;
    const ListRow* row = model_->rowAt(table_->currentIndex().row());
    const QString list = row ? row->group : QString();
    if (!confirmDelete(text_cu_numar(QStringLiteral("esti_sigur_stergi"), list)))
        return;
    try {
        pinvara::sterge_lista_todo(open_database(), list);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea listei: ") + QString::fromUtf8(error.what())));
    }
    announce_data_change(DataKind::Tasks);
}

QString ListHost::toate_datele_user() const
{
    return tab_ == kTabContacts ? contactPanel_->toate_datele_user() : QString();
}

void ListHost::copyContactField(int id)
{
    if (tab_ != kTabContacts || contactPanel_->contactId() == 0)
        return;
    const QString text = id == cmd::CopyAllDetails ? toate_datele_user() : contactPanel_->field(id);
    if (!text.isEmpty() && text != QLatin1String("-"))
        QApplication::clipboard()->setText(text);
}

void ListHost::copyTaskList()
{
    const ListRow* selected = model_->rowAt(table_->currentIndex().row());
    if (tab_ != kTabTasks || !selected || selected->id == 0)
        return;
    QString text = selected->group + QStringLiteral("\r\n");
    for (const ListRow& row : model_->content().rows) {
        if (row.group != selected->group || row.cells.size() < 2)
            continue;
        text += QStringLiteral("- ") + row.name + QStringLiteral(" (") + row.cells.at(1).text +
                QStringLiteral(")\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void ListHost::changeTaskStatus(int status, int completed)
{
    const qint64 id = selectedId();
    if (id == 0 || tab_ != kTabTasks || status < kWaiting || status > kCancelled)
        return;
    try {
        Database& db = open_database();
        if (completed < 0) {
            // A status of its own keeps the percentage, except the two that say it outright.
            completed = read_task(db, id).completed;
            if (status == kCompleted)
                completed = 100;
            else if (status == kWaiting)
                completed = 0;
        }
        schimba_status(db, id, status, std::clamp(completed, 0, 100), appClock().today());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la schimbarea statusului: ") + QString::fromUtf8(error.what())));
        return;
    }
    selectAfterChange(id);
    announce_data_change(DataKind::Tasks);
}

} // namespace pinvara
