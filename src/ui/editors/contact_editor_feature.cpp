#include "ui/editors/contact_editor_feature.h"

#include "app/data_changes.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "store/connection.h"
#include "ui/editors/contact_attachment_folder.h"
#include "ui/editors/contact_editor_rules.h"
#include "ui/editors/contact_groups_window.h"
#include "ui/editors/form3.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/one_window.h"
#include "ui/main/window_feature.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

#include <functional>

namespace pinvara {

namespace {

// One contact editor and one groups window at a time.
QPointer<Form3>& open_editor()
{
    static QPointer<Form3> editor;
    return editor;
}
QPointer<ContactGroupsWindow>& open_groups()
{
    static QPointer<ContactGroupsWindow> groups;
    return groups;
}

// A contact was written: the lists that show contacts select it when they follow the change.
void announce_contact_change(Form0& window, qint64 selectId)
{
    ListHost* list = window.listHost();
    if (list && (list->currentTab() == kTabContacts || list->currentTab() == kTabAnniversaries))
        list->selectAfterChange(selectId);
    announce_data_change(DataKind::Contacts);
}

void show_groups_window(Form0& window, QWidget* parent)
{
    if (open_groups()) {
        bring_forward(open_groups());
        return;
    }
    ContactGroupsWindow groups(parent);
    open_groups() = &groups;
    QObject::connect(&groups, &ContactGroupsWindow::groupsChanged, &window, [] {
        if (open_editor())
            open_editor()->fillGroups();
        // The lists show the groups' colours.
        announce_data_change(DataKind::Contacts);
    });
    groups.exec();
}

// What an open contact editor tells the main window.
void connect_editor(Form0& window, Form3* editor)
{
    QObject::connect(editor, &Form3::saved, &window,
                     [&window](qint64 id) { announce_contact_change(window, id); });
    QObject::connect(editor, &QDialog::finished, &window, [&window, editor] {
        // Closed editors are deleted later; the next command opens a fresh one.
        if (open_editor() == editor)
            open_editor() = nullptr;
        window.showMainWindow();
    });
    QObject::connect(editor, &Form3::attachmentsStored, &window,
                     [&window](qint64 id) { announce_contact_change(window, id); });
    QObject::connect(editor, &Form3::groupsRequested, &window, [&window, editor] {
        editor->hide();
        show_groups_window(window, nullptr);
        editor->fillGroups();
        editor->show();
    });
}

void show_editor(Form0& window, const std::function<bool(Form3&)>& load)
{
    show_one(open_editor(), [&]() -> Form3* {
        auto* editor = new Form3;
        editor->setAttribute(Qt::WA_DeleteOnClose);
        if (!load(*editor)) {
            delete editor;
            return nullptr;
        }
        connect_editor(window, editor);
        // The editor takes the main window's place while it is open.
        window.hide();
        return editor;
    });
}

qint64 contact_id(Form0& window, const QString& parameter)
{
    bool ok = false;
    const qint64 id = parameter.toLongLong(&ok);
    if (ok && id > 0)
        return id;
    ListHost* list = window.listHost();
    if (!list || (list->currentTab() != kTabContacts && list->currentTab() != kTabAnniversaries))
        return 0;
    return list->selectedId();
}

QStringList dropped_files(const QMimeData* data)
{
    QStringList paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                paths << url.toLocalFile();
    return paths;
}

// Files dropped onto the details of the selected contact become its attachments.
class DetailsDropTarget : public QObject {
public:
    DetailsDropTarget(Form0& window, ContactDetailsPanel* panel)
        : QObject(panel), window_(window), panel_(panel)
    {
        panel->setAcceptDrops(true);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != panel_)
            return false;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (panel_->contactId() != 0 && !dropped_files(drag->mimeData()).isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = dropped_files(drop->mimeData());
            drop->acceptProposedAction();
            attach(panel_->contactId(), files);
            return true;
        }
        return false;
    }

private:
    void attach(qint64 id, const QStringList& files)
    {
        if (id == 0 || files.isEmpty())
            return;
        try {
            Database& db = open_database();
            bool found = false;
            Contact contact = read_contact(db, id, &found);
            if (!found || !MessageBox::question(
                              panel_, text_cu_numar(QStringLiteral("msg_atasez_fis_dragdrop"), contact.nume)))
                return;
            ContactAttachmentFolder folder(id);
            for (const QString& file : files)
                folder.add(file);
            contact.fisiere = attachments_field(folder.files());
            update_contact(db, contact);
        } catch (const std::exception& error) {
            log(log_line(QStringLiteral("Eroare la atasarea fisierelor: ") +
                         QString::fromUtf8(error.what())));
            return;
        }
        announce_data_change(DataKind::Contacts);
    }

    Form0& window_;
    ContactDetailsPanel* panel_;
};

void install(Form0& window, CommandRegistry& registry)
{
    Form0* w = &window;
    registry.add(cmd::NewContact, [w] {
        show_editor(*w, [](Form3& editor) {
            editor.adauga_contact_nou();
            return true;
        });
    });
    registry.add(cmd::NewContactOnDate, CommandRegistry::Handler([w](const QString& parameter) {
                     const QDate day = QDate::fromString(parameter, Qt::ISODate);
                     show_editor(*w, [day](Form3& editor) {
                         editor.adauga_contact_nou(day);
                         return true;
                     });
                 }));
    registry.add(cmd::EditContact, CommandRegistry::Handler([w](const QString& parameter) {
                     const qint64 id = contact_id(*w, parameter);
                     if (id == 0)
                         return;
                     show_editor(*w, [id](Form3& editor) { return editor.editeaza_contact(id); });
                 }));
    registry.add(cmd::ContactGroups, [w] { show_groups_window(*w, w); });
    registry.add(cmd::DeleteContactGroup, [] {
        if (open_groups())
            open_groups()->sterge_grup_contacte();
    });
    registry.add(cmd::ContactGroupColour, [] {
        if (open_groups())
            open_groups()->schimba_culoarea();
    });
    if (ListHost* list = window.listHost())
        if (ContactDetailsPanel* panel = list->contactDetails())
            new DetailsDropTarget(window, panel);
}

} // namespace

void install_contact_editor_feature()
{
    add_window_feature({{cmd::ContactGroups, cmd::NewContact, cmd::EditContact, cmd::DeleteContactGroup,
                         cmd::ContactGroupColour, cmd::NewContactOnDate},
                        install});
}

} // namespace pinvara
