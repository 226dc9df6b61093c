#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "core/settings.h"
#include "records/contact.h"
#include "records/contact_group.h"

#include <QHash>

namespace pinvara {

namespace {

// Colours are stored as the red byte lowest, then green, then blue.
QColor stored_colour(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

ListContent ref_agenda(Database& db, const QDate&)
{
    ListContent content;
    content.tab = kTabContacts;
    content.emptyMessage = QStringLiteral("msg_nu_exista_contacte_in_db");
    content.columns = {ListColumn{QStringLiteral("nume"), lang(QStringLiteral("nume_titlu")), -1},
                       ListColumn{QStringLiteral("tc"), lang(QStringLiteral("tip_cont_titlu")), -1},
                       ListColumn{QStringLiteral("tel"), lang(QStringLiteral("telefon_titlu")), -1},
                       ListColumn{QStringLiteral("mail"), lang(QStringLiteral("adresa_titlu")), -1}};
    QHash<qint64, ContactGroup> groups;
    for (const ContactGroup& group : read_contact_groups(db))
        groups.insert(group.id, group);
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
        row.cells = {ListCell{row.name, 13, {}, {}}, groupCell,
                     ListCell{phone.number, phone_icon(phone.kind), {}, {}},
                     ListCell{address.text, address.none ? -1 : (address.isMail ? 19 : 18), {}, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
