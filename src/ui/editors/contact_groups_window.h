#pragma once

#include <QColor>
#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace pinvara {

// frm_config_categ: the contact groups with their colours, a preview of contacts in the chosen
// colour, and the new/save/delete/colour actions.
class ContactGroupsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContactGroupsWindow(QWidget* parent = nullptr);

    // "bt_creaza_grup_nou": empties the boxes for a new group.
    void creaza_grup_nou();
    // Saves the name and colour in the boxes: a new group or the selected one. False when the
    // name is empty or the write failed.
    bool salveaza_grup();
    // Command 42: deletes the selected group unless contacts use it ("msg_err_stergere_grup").
    bool sterge_grup_contacte();
    // Command 43: a new colour for the selected group, saved at once.
    bool schimba_culoarea();
    // "bt_alege_culoare": the colour of the group being edited.
    void chooseColour();

    // The group being edited (0 for a new one) and its colour.
    qint64 editedId() const { return editedId_; }
    QColor colour() const { return colour_; }
    QTreeWidget* groupList() const { return list_; }
    QTreeWidget* preview() const { return preview_; }
    QLineEdit* nameBox() const { return name_; }
    // Selects the group with this id in the list.
    bool selectGroup(qint64 id);

signals:
    // A group was added, changed or deleted: the lists that show groups refill.
    void groupsChanged();

private:
    void refill(qint64 selectId);
    void showSelected();
    void showPreview();
    void showMenu(const QPoint& pos);

    qint64 editedId_ = 0;
    QColor colour_ = Qt::black;
    QTreeWidget* list_ = nullptr;
    QTreeWidget* preview_ = nullptr;
    QLineEdit* name_ = nullptr;
};

// A group's stored colour (red in the lowest byte) and back.
QColor group_colour(qint64 culoare);
qint64 group_colour_value(const QColor& colour);

} // namespace pinvara
