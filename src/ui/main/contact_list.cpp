/*
 * Supplies the contacts tab: fill turns each contact into a row with its group's name and colour,
 * one phone and one address picked by the user's order settings, and the other methods give the
 * tab's menu, its command icons and how those commands run. Copy commands take their values from
 * the host's ContactDetailsPanel, so they act on the contact that panel shows. Deleting asks
 * first, naming any attachments that go with the contact, and hands the host a callback that
 * deletes and logs.
 */
#include "ui/main/list_kinds.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/list_icons.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QMenu>

namespace pinvara {

namespace {

// Colours are stored as the red byte lowest, then green, then blue.
QColor stored_colour(qint64 value)
{
    // Example: 255 gives pure red, 65280 pure green and 16711680 pure blue; bits above the blue
    // byte are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Files and total size of a contact's attachment folder.
void attachment_totals(const QString& folder, int* files, qint64* bytes)
{
    *files = 0;
    *bytes = 0;
    // Hidden files and files in subfolders count too; a folder that does not exist yields no
    // entries, so both totals stay 0.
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
    // The search resumes after the inserted value, so a "*" inside a value is not replaced in
    // turn. Example: "Delete * (* files)?" with {"A", "3"} gives "Delete A (3 files)?"; surplus
    // values are dropped and surplus stars stay.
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

ListContent ContactList::fill(Database& db, const QDate&) const
{
    ListContent content;
    content.tab = kTabContacts;
    content.emptyMessage = QStringLiteral("msg_nu_exista_contacte_in_db");
    content.columns = {ListColumn{QStringLiteral("nume"), lang(QStringLiteral("nume_titlu")), -1},
                       ListColumn{QStringLiteral("tc"), lang(QStringLiteral("tip_cont_titlu")), -1},
                       ListColumn{QStringLiteral("tel"), lang(QStringLiteral("telefon_titlu")), -1},
                       ListColumn{QStringLiteral("mail"), lang(QStringLiteral("adresa_titlu")), -1}};
    // Groups are hashed by id once; a contact whose tip_contact matches no group gets an empty
    // group cell with no colour.
    QHash<qint64, ContactGroup> groups;
    for (const ContactGroup& group : read_contact_groups(db))
        groups.insert(group.id, group);
    // The order settings are read once for the whole list.
    const int phoneOrder = settings().phone_order;
    const int mailOrder = settings().mail_order;
    ContactListReader contacts(db);
    ContactListEntry contact;
    while (contacts.next(contact)) {
        ListRow row;
        row.id = contact.id;
        row.name = contact.nume;
        const auto group = groups.constFind(contact.tip_contact);
        ListCell groupCell;
        if (group != groups.constEnd()) {
            groupCell.text = group->tx;
            groupCell.color = stored_colour(group->culoare);
        }
        const PhoneChoice phone =
            choose_phone(contact.telefon, contact.mobil, contact.tel_servici, phoneOrder);
        const AddressChoice address = choose_address(contact.mail, contact.adresa, mailOrder);
        // The address cell's icon tells which kind of value choose_address picked: nothing, an
        // e-mail address or a postal address.
        const int addressIcon = address.none     ? list_icon_index::None
                                : address.isMail ? list_icon_index::Mail
                                                 : list_icon_index::Address;
        row.cells = {ListCell{row.name, list_icon_index::Contact, {}, {}}, groupCell,
                     ListCell{phone.number, phone_icon(phone.kind), {}, {}},
                     ListCell{address.text, addressIcon, {}, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

int ContactList::printCommand() const
{
    return cmd::PrintContacts;
}

void ContactList::buildMenu(QMenu* menu, ListHost& host) const
{
    host.addMenuCommand(menu, cmd::NewContact, lang(QStringLiteral("mn_adauga_contact")));
    if (host.selectedId() != 0) {
        const QString name = quoted_name(host.selectedName());
        host.addMenuCommand(menu, cmd::EditContact, lang(QStringLiteral("mn_editeaza")) + name);
        host.addMenuCommand(menu, cmd::DeleteContact, lang(QStringLiteral("mn_sterge")) + name);
    }
    menu->addSeparator();
    host.addMenuCommand(menu, printCommand(), lang(QStringLiteral("mn_print_todo")));
}

QList<Command> ContactList::commands() const
{
    return {{.id = cmd::DeleteContact, .icon = "delete_user.ico"},
            {.id = cmd::CopyPhone, .icon = "fix.ico"},
            {.id = cmd::CopyMobile, .icon = "mobile.ico"},
            {.id = cmd::CopyWorkPhone, .icon = "work.ico"},
            {.id = cmd::CopyMail, .icon = "plic.ico"},
            {.id = cmd::CopyAddress, .icon = "home.ico"},
            {.id = cmd::CopyContactName, .icon = "user32"},
            {.id = cmd::CopyAllDetails, .icon = "all_details.ico"}};
}

void ContactList::execute(int command, const QString&, ListHost& host) const
{
    // Delete works on the selected row; every other command copies from the details panel and does
    // nothing when that panel shows no contact.
    if (command == cmd::DeleteContact) {
        deleteContact(host);
        return;
    }
    const ContactDetailsPanel* panel = host.contactDetails();
    if (panel->contactId() == 0)
        return;
    const QString text = command == cmd::CopyAllDetails ? host.toate_datele_user() : panel->field(command);
    // Empty values and the panel's "-" placeholder are not copied, so the clipboard keeps what it
    // had.
    if (!text.isEmpty() && text != QLatin1String("-"))
        QApplication::clipboard()->setText(text);
}

void ContactList::deleteContact(ListHost& host)
{
    const qint64 id = host.selectedId();
    if (id == 0)
        return;
    int files = 0;
    qint64 bytes = 0;
    attachment_totals(contact_attachment_folder(id), &files, &bytes);
    const QString name = host.selectedName();
    // With attachments the question names their count and their size in kilobytes with two
    // decimals, e.g. 2560 bytes shows as "2.50 kb"; otherwise it names only the contact.
    const QString question =
        files > 0 ? fill_stars(lang(QStringLiteral("msg_stergi_user_atach")),
                               {name, QString::number(files),
                                QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" kb")})
                  : text_cu_numar(QStringLiteral("esti_sigur_stergi_cont"), name);
    // The callback deletes the contact, then logs its id; the id is captured by value, so it does
    // not depend on the selection at the time the callback runs.
    host.deleteAfterAsking({question, DataKind::Contacts, [id](Database& db) {
                                delete_contact(db, id);
                                log(log_line(QStringLiteral("Sters contactul ") + QString::number(id)));
                            }});
}

} // namespace pinvara
