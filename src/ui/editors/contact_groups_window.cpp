/*
 * A dialog for creating, renaming, recolouring and deleting contact groups, with a preview list
 * showing sample rows in the chosen colour. refill reloads the list from the database after every
 * save or delete, and each row keeps the group's id and stored colour value in its user data.
 * editedId_ and colour_ hold the group being edited. showSelected copies them from the current
 * row, creaza_grup_nou resets them to 0 and black, and salveaza_grup inserts when editedId_ is 0
 * and updates otherwise. Each successful save or delete emits groupsChanged.
 */
#include "ui/editors/contact_groups_window.h"

#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "store/connection.h"
#include "ui/editors/contact_editor_dialogs.h"
#include "ui/main/command_table.h"
#include "ui/main/message_box.h"
#include "ui/main/palette_colours.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pinvara {

// The stored value keeps red in the lowest byte, green in the next and blue in the third. For
// example, 0x0000ff gives pure red and 0xff0000 pure blue.
QColor group_colour(qint64 culoare)
{
    return QColor(int(culoare & 0xff), int((culoare >> 8) & 0xff), int((culoare >> 16) & 0xff));
}

qint64 group_colour_value(const QColor& colour)
{
    // The inverse of group_colour. Alpha is dropped, so only the three colour bytes round-trip.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

ContactGroupsWindow::ContactGroupsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_config_categ"));
    setWindowTitle(lang(QStringLiteral("frm_grup_contacte")));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("gr_grupuri"));
    list_->setAccessibleName(lang(QStringLiteral("frm_grup_contacte")));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(
        {lang(QStringLiteral("lb_nume_grup_titlu")), lang(QStringLiteral("lb_color_titlu"))});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);

    preview_ = new QTreeWidget(this);
    preview_->setObjectName(QStringLiteral("gr_preview"));
    preview_->setRootIsDecorated(false);
    preview_->setHeaderLabels(
        {lang(QStringLiteral("lb_nume_grup_titlu")), lang(QStringLiteral("detcont_acasa"))});
    preview_->setFocusPolicy(Qt::NoFocus);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    // The sample rows are fixed text; only their foreground follows colour_, in showPreview.
    for (const char* sample : {" 1", " 2", " 3"})
        preview_->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::fromLatin1(sample), QStringLiteral("(854) 123-4567")}));
    preview_->setMaximumHeight(100);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("tx_nume_grup"));
    name_->setAccessibleName(lang(QStringLiteral("lb_nume_grup_titlu")));
    auto* colourButton = new QPushButton(lang(QStringLiteral("bt_alege_culoare")), this);
    colourButton->setObjectName(QStringLiteral("bt_alege_culoare"));
    auto* create = new QPushButton(lang(QStringLiteral("bt_creaza_grup_nou")), this);
    create->setObjectName(QStringLiteral("bt_creaza_grup_nou"));
    auto* save = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save->setObjectName(QStringLiteral("bt_salveaza"));
    auto* close = new QPushButton(lang(QStringLiteral("bt_inchide_grupuri")), this);
    close->setObjectName(QStringLiteral("bt_inchide"));
    save->setDefault(true);

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(name_, 1);
    editRow->addWidget(colourButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(create);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(editRow);
    layout->addWidget(preview_);
    layout->addLayout(buttons);
    resize(420, 420);

    // Moving the selection loads that group into the edit box and the preview.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(list_, &QTreeWidget::customContextMenuRequested, this, &ContactGroupsWindow::showMenu);
    connect(colourButton, &QPushButton::clicked, this, &ContactGroupsWindow::chooseColour);
    connect(create, &QPushButton::clicked, this, &ContactGroupsWindow::creaza_grup_nou);
    connect(save, &QPushButton::clicked, this, [this] { salveaza_grup(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Starts with id 0, which selects nothing and leaves the boxes ready for a new group.
    refill(0);
    showPreview();
}

void ContactGroupsWindow::refill(qint64 selectId)
{
    QList<ContactGroup> groups;
    // A read failure is logged and the list is shown empty; the dialog still opens.
    try {
        groups = read_contact_groups(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea grupurilor: ") + QString::fromUtf8(error.what())));
    }
    // Signals stay blocked to the end of this method, through selectGroup and creaza_grup_nou
    // below. This is why selectGroup calls showSelected itself instead of relying on
    // currentItemChanged.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const ContactGroup& group : groups) {
        auto* item = new QTreeWidgetItem(QStringList{group.tx, group_colour(group.culoare).name()});
        item->setData(0, Qt::UserRole, group.id);
        item->setData(1, Qt::UserRole, group.culoare);
        // The name in the group's hue as the lists show it; the swatch with text that reads on it.
        item->setForeground(0, readable_on_base(group_colour(group.culoare), list_->palette()));
        item->setBackground(1, group_colour(group.culoare));
        item->setForeground(1, text_on(group_colour(group.culoare), list_->palette()));
        list_->addTopLevelItem(item);
    }
    // When the group to select is 0 or gone, for example after a delete, the boxes reset for a new
    // group.
    if (!selectGroup(selectId))
        creaza_grup_nou();
}

bool ContactGroupsWindow::selectGroup(qint64 id)
{
    // An id of 0 never matches, so asking for 0 always falls through to false.
    for (int i = 0; id != 0 && i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id) {
            list_->setCurrentItem(list_->topLevelItem(i));
            showSelected();
            return true;
        }
    }
    return false;
}

void ContactGroupsWindow::showSelected()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // The edited group follows the selected row, so the next save updates that group.
    editedId_ = item->data(0, Qt::UserRole).toLongLong();
    name_->setText(item->text(0));
    colour_ = group_colour(item->data(1, Qt::UserRole).toLongLong());
    showPreview();
}

void ContactGroupsWindow::showPreview()
{
    for (int i = 0; i < preview_->topLevelItemCount(); ++i)
        for (int column = 0; column < 2; ++column)
            preview_->topLevelItem(i)->setForeground(column, readable_on_base(colour_, preview_->palette()));
}

void ContactGroupsWindow::creaza_grup_nou()
{
    editedId_ = 0;
    colour_ = Qt::black;
    {
        // Blocked so that clearing the selection emits no currentItemChanged; the edited state is
        // reset here directly.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(nullptr);
        list_->clearSelection();
    }
    name_->clear();
    name_->setFocus();
    showPreview();
}

void ContactGroupsWindow::chooseColour()
{
    const QColor chosen = choose_colour(this, colour_);
    // A cancelled dialog returns an invalid colour, which leaves colour_ as it was. The new colour
    // is stored only when the group is saved.
    if (!chosen.isValid())
        return;
    colour_ = chosen;
    showPreview();
}

bool ContactGroupsWindow::salveaza_grup()
{
    const QString name = name_->text().trimmed();
    // An empty or all-space name is refused with a message, and nothing is stored.
    if (name.isEmpty()) {
        MessageBox::information(this, lang(QStringLiteral("msg_nume_grup_gol")));
        return false;
    }
    ContactGroup group{editedId_, name, group_colour_value(colour_)};
    try {
        Database& db = open_database();
        if (group.id == 0)
            group.id = insert_contact_group(db, group);
        else
            update_contact_group(db, group);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la salvarea grupului: ") + QString::fromUtf8(error.what())));
        return false;
    }
    // Reloading with the saved id reselects that group, so a newly inserted group stays selected
    // and its new id becomes editedId_.
    refill(group.id);
    emit groupsChanged();
    return true;
}

bool ContactGroupsWindow::sterge_grup_contacte()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return false;
    const qint64 id = item->data(0, Qt::UserRole).toLongLong();
    try {
        Database& db = open_database();
        const QStringList users = contact_names_in_group(db, id);
        // A group still used by contacts is not deleted; the message names those contacts, joined
        // with commas.
        if (!users.isEmpty()) {
            MessageBox::information(this, text_cu_numar(QStringLiteral("msg_err_stergere_grup"),
                                                        users.join(QStringLiteral(", "))));
            return false;
        }
        delete_contact_group(db, id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea grupului: ") + QString::fromUtf8(error.what())));
        return false;
    }
    // After a delete nothing is selected, and the boxes reset for a new group.
    refill(0);
    emit groupsChanged();
    return true;
}

bool ContactGroupsWindow::schimba_culoarea()
{
    if (!list_->currentItem())
        return false;
    // The dialog starts from colour_, the colour currently held in the edit state.
    const QColor chosen = choose_colour(this, colour_);
    if (!chosen.isValid())
        return false;
    colour_ = chosen;
    // The name saved is the stored one: only the colour changes.
    name_->setText(list_->currentItem()->text(0));
    // Saves through salveaza_grup, so editedId_, taken from the selected row, decides which group
    // is updated.
    return salveaza_grup();
}

void ContactGroupsWindow::showMenu(const QPoint& pos)
{
    // A click on empty space shows no menu. Right-clicking a row selects it first, so the menu's
    // actions apply to that row.
    if (!list_->itemAt(pos))
        return;
    list_->setCurrentItem(list_->itemAt(pos));
    QMenu menu(this);
    QAction* colour = menu.addAction(lang(QStringLiteral("mn_schimba_culoarea")));
    colour->setData(int(cmd::ContactGroupColour));
    QAction* remove = menu.addAction(lang(QStringLiteral("mn_sterge_grup_contacte")));
    remove->setData(int(cmd::DeleteContactGroup));
    // The chosen action is matched by pointer; the command ids stored in the actions' data are not
    // read here.
    QAction* chosen = menu.exec(list_->viewport()->mapToGlobal(pos));
    if (chosen == colour)
        schimba_culoarea();
    else if (chosen == remove)
        sterge_grup_contacte();
}

} // namespace pinvara
