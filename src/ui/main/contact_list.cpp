#include "ui/main/list_fillers.h"

#include "core/language.h"
#include "core/settings.h"
#include "store/database.h"

#include <QHash>

namespace pinvara {

namespace {

struct ContactGroup {
    QString name;
    QColor colour;
};

// Colours are stored as the red byte lowest, then green, then blue.
QColor stored_colour(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QHash<qint64, ContactGroup> read_groups(Database& db)
{
    QHash<qint64, ContactGroup> groups;
    Statement statement = db.prepare(QStringLiteral("SELECT id, tx, culoare FROM categ"));
    while (statement.next())
        groups.insert(statement.toInt64(0),
                      ContactGroup{statement.toText(1), stored_colour(statement.toInt64(2))});
    return groups;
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
    const QHash<qint64, ContactGroup> groups = read_groups(db);
    const int phoneOrder = settings().phone_order;
    const int mailOrder = settings().mail_order;
    Statement statement =
        db.prepare(QStringLiteral("SELECT id, nume, tip_contact, telefon, mobil, tel_servici, mail, adresa "
                                  "FROM nume ORDER BY nume COLLATE NOCASE"));
    while (statement.next()) {
        ListRow row;
        row.id = statement.toInt64(0);
        row.name = statement.toText(1);
        const auto group = groups.constFind(statement.toInt64(2));
        ListCell groupCell;
        if (group != groups.constEnd()) {
            groupCell.text = group->name;
            groupCell.color = group->colour;
        }
        const PhoneChoice phone =
            choose_phone(statement.toText(3), statement.toText(4), statement.toText(5), phoneOrder);
        const AddressChoice address = choose_address(statement.toText(6), statement.toText(7), mailOrder);
        row.cells = {ListCell{row.name, 13, {}, {}}, groupCell,
                     ListCell{phone.number, phone_icon(phone.kind), {}, {}},
                     ListCell{address.text, address.none ? -1 : (address.isMail ? 19 : 18), {}, {}}};
        content.rows.append(row);
    }
    apply_empty_message(content);
    return content;
}

} // namespace pinvara
