#pragma once

#include "records/contact.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace pinvara {

// One contact as an address-book server keeps it.
struct ContactCard {
    Contact contact; // id 0 and poza "-": the caller keeps the photo where contacts keep pictures
    QString uid;
    QByteArray photo; // the picture's bytes; empty for none
    bool ok = false;  // false: the text holds no vCard that can be read
};

// The vCard 3.0 of one contact with its UID and photo. The same contact, UID, photo and `now` give
// the same bytes, so that two renderings can be compared.
QByteArray contact_card_text(const Contact& contact, const QString& uid, const QByteArray& photo,
                             const QDateTime& now);

// Reads the first vCard (3.0, 4.0 and 2.1) of the text. Reading what contact_card_text wrote gives
// the same contact back.
ContactCard read_contact_card(const QByteArray& text);

} // namespace pinvara
