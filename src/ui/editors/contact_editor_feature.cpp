/*
 * Registers the contact editor's commands on the main window and wires the editor, the groups
 * window and drops onto the contact details to the rest of the program. Two static QPointers hold
 * the one open editor and the one open groups window. A QPointer turns null when its object is
 * destroyed, and the editor's finished handler clears it sooner. Each command therefore reaches
 * the open window or makes a new one. Every path that stores contacts or groups ends by announcing
 * a data change so that other views reload.
 */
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
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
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

void show_groups_window(FeatureWindow& window, QWidget* parent)
{
    // A second request raises the groups window already shown instead of opening another.
    if (open_groups()) {
        bring_forward(open_groups());
        return;
    }
    // The window lives on this stack frame and exec runs modally. When exec returns, the window is
    // destroyed and open_groups() becomes null by itself.
    ContactGroupsWindow groups(parent);
    open_groups() = &groups;
    QObject::connect(&groups, &ContactGroupsWindow::groupsChanged, &window.widget(), [] {
        if (open_editor())
            open_editor()->fillGroups();
        // The lists show the groups' colours.
        announce_data_change(DataKind::Contacts);
    });
    groups.exec();
}

void show_editor(FeatureWindow& window, const std::function<bool(Form3&)>& load)
{
    // The factory builds and loads an editor. When load fails, the half-made editor is deleted and
    // nullptr is returned.
    show_one(open_editor(), [&]() -> Form3* {
        auto* editor = new Form3;
        if (!load(*editor)) {
            delete editor;
            return nullptr;
        }
        QObject* context = &window.widget();
        // Saving and storing attachments both report the contact's id as changed. These
        // connections last as long as the main window's widget.
        const auto announce = [&window](qint64 id) { window.announceChange(DataKind::Contacts, id); };
        QObject::connect(editor, &Form3::saved, context, announce);
        QObject::connect(editor, &Form3::attachmentsStored, context, announce);
        QObject::connect(editor, &QDialog::finished, context, [editor] {
            // Closed editors are deleted later; the next command opens a fresh one.
            if (open_editor() == editor)
                open_editor() = nullptr;
        });
        // The editor steps aside while the modal groups window runs. It then reloads its groups
        // list, which may have gained, lost or recoloured groups, before showing again.
        QObject::connect(editor, &Form3::groupsRequested, context, [&window, editor] {
            editor->hide();
            show_groups_window(window, nullptr);
            editor->fillGroups();
            editor->show();
        });
        // The editor takes the main window's place while it is open.
        window.showOver(editor);
        return editor;
    });
}

// Unlike the attachments window's filter, this also drops URLs that are not existing regular
// files, such as folders.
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
    // Parented to the panel, so the filter is deleted along with it.
    explicit DetailsDropTarget(ContactDetailsPanel* panel) : QObject(panel), panel_(panel)
    {
        panel->setAcceptDrops(true);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != panel_)
            return false;
        // Drag moves are answered as well as drag enters, and both are consumed, so the panel's
        // own handling never sees them. With no contact selected (id 0), the drop is refused.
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
            // The drop is accepted before attach asks for confirmation, so a declined question
            // still ends the drag as done.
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
            // The field is rebuilt from the folder's whole listing, not just the dropped names.
            // Files already there, and renamed copies such as a (2).txt, are therefore kept.
            contact.fisiere = attachments_field(folder.files());
            update_contact(db, contact);
        } catch (const std::exception& error) {
            log(log_line(QStringLiteral("Eroare la atasarea fisierelor: ") +
                         QString::fromUtf8(error.what())));
            return;
        }
        announce_data_change(DataKind::Contacts);
    }

    ContactDetailsPanel* panel_;
};

QList<Command> contact_editor_commands(FeatureWindow& window)
{
    // The drop target is made here, once for each window built, and bound to that window's details
    // panel.
    new DetailsDropTarget(&window.contactDetails());
    FeatureWindow* w = &window;
    return {
        {.id = cmd::NewContact,
         .caption = "mn_adauga_contact",
         .icon = "user32.ico",
         .menu = {Menu::Records, 100},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_C),
         .run =
             [w] {
                 show_editor(*w, [](Form3& editor) {
                     editor.adauga_contact_nou();
                     return true;
                 });
             }},
        {.id = cmd::NewContactOnDate,
         .icon = "user32.ico",
         .run =
             [w](const QString& parameter) {
                 // An unparsable parameter gives an invalid QDate, which is passed on as it is.
                 const QDate day = QDate::fromString(parameter, Qt::ISODate);
                 show_editor(*w, [day](Form3& editor) {
                     editor.adauga_contact_nou(day);
                     return true;
                 });
             }},
        {.id = cmd::EditContact,
         .icon = "edit.ico",
         .run =
             [w](const QString& parameter) {
                 // When commandRecord gives 0 there is no contact to edit, and nothing opens.
                 if (const qint64 id = w->commandRecord(DataKind::Contacts, parameter))
                     show_editor(*w, [id](Form3& editor) { return editor.editeaza_contact(id); });
             }},
        {.id = cmd::ContactGroups,
         .caption = "mn_config_cont",
         .icon = "user_groups.ico",
         .menu = {Menu::Settings, 110},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_G),
         .run = [w] { show_groups_window(*w, &w->widget()); }},
        {.id = cmd::DeleteContactGroup,
         .run =
             [] {
                 // The delete and colour commands act only while the groups window is open.
                 if (open_groups())
                     open_groups()->sterge_grup_contacte();
             }},
        {.id = cmd::ContactGroupColour,
         .run =
             [] {
                 if (open_groups())
                     open_groups()->schimba_culoarea();
             }},
    };
}

} // namespace

void install_contact_editor_feature()
{
    add_window_feature(contact_editor_commands);
}

} // namespace pinvara
