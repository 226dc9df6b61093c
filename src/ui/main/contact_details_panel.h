#pragma once

#include "records/contact.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;

namespace pinvara {

// The details of the selected contact beside the contacts list: phones, addresses, messenger
// ids, the custom field, details, attachments, birthday, age, next birthday and picture.
class ContactDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ContactDetailsPanel(QWidget* parent = nullptr);

    // af_det: fills the panel from the contact's row; 0 or an unknown id clears it.
    void af_det(qint64 id, const QDate& today);
    qint64 contactId() const { return id_; }

    // The value a copy command takes: 44 name, 22 home, 23 mobile, 24 work, 25 e-mail, 26 address.
    QString field(int commandId) const;
    // The text of a label by its name ("lb_varsta", "lb_urm_aniv", ...), for tests and copying.
    QString labelText(const QString& name) const;
    // Everything about the contact as text, with section titles (commands 27 and 30).
    QString toate_datele_user() const;
    // The plain card copied by a double click on the picture.
    QString cardText() const;
    QString mailAddress() const { return contact_.mail; }

    // The panel's menu (copy entries with their values, profile and mail commands).
    QMenu* buildMenu(QWidget* parent);

signals:
    // An entry of the panel's menu was chosen.
    void commandTriggered(int id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addRow(const QString& name, const QString& caption);
    void setValue(const QString& name, const QString& value);

    qint64 id_ = 0;
    QLabel* title_ = nullptr;
    QLabel* picture_ = nullptr;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QLabel*> captions_;
    Contact contact_;
};

} // namespace pinvara
