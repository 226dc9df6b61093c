#pragma once

#include <QString>

namespace pinvara {

class Database;

// The single row of table custom: a field of the user's own naming, kept in nume.custom1 and shown
// in place of one of the four messenger rows.
struct ContactCustomField {
    bool custom1_enable = false;
    QString custom1;         // the field's caption
    int custom1_replace = 0; // the messenger row it takes: 0 MSN, 1 Yahoo, 2 ICQ, 3 AIM
    int custom1_afis = 0;
    bool custom1_show_nn = false; // shown even when the contact has no value

    bool operator==(const ContactCustomField&) const = default;
};

// The row; the defaults when the table is empty.
ContactCustomField read_contact_custom_field(Database& db);
// Writes every column of the row (adds the row when the table is empty).
void save_contact_custom_field(Database& db, const ContactCustomField& field);

} // namespace pinvara
