#pragma once

#include <QList>
#include <QString>

namespace pinvara {

class Database;

// One row of table categ: a group of contacts (nume.tip_contact) with its colour.
struct ContactGroup {
    qint64 id = 0;
    QString tx;
    qint64 culoare = 0; // red in the lowest byte, then green, then blue

    bool operator==(const ContactGroup&) const = default;
};

// An unknown id gives an empty record and *found false.
ContactGroup read_contact_group(Database& db, qint64 id, bool* found = nullptr);
// Every group, by id.
QList<ContactGroup> read_contact_groups(Database& db);

// Writes every column but the id and returns the new id.
qint64 insert_contact_group(Database& db, const ContactGroup& group);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_contact_group(Database& db, const ContactGroup& group);
// The group's contacts keep their group number; the lists show them without a group.
bool delete_contact_group(Database& db, qint64 id);

} // namespace pinvara
