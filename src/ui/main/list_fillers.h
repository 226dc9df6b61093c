#pragma once

#include "list_content.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinvara {

class Database;

// The columns and rows of a tab's list, with the settings the lists read.
ListContent fill_list(int tab, Database& db, const QDate& today);
// How many rows the events list shows (the side panel counts what the list shows).
int shown_event_count(Database& db, const QDate& today, bool hidePastOneOff);

// Which phone a contact row shows: the first of the three numbers that is not "-", in the order
// of the setting phone_order (0..5). Empty kind when all three are "-".
struct PhoneChoice {
    QString number;
    QString kind; // "fix", "mobil" or "work"
};
PhoneChoice choose_phone(const QString& telefon, const QString& mobil, const QString& work, int phoneOrder);
// The phone kinds in the order a phone_order position tries them; the options list names its
// entries from the same table. A position out of range counts as 0.
constexpr int kPhoneOrderCount = 6;
QStringList phone_order_kinds(int phoneOrder);
// Whether a mail_order position shows the e-mail before the postal address (0 yes, 1 no).
constexpr int kMailOrderCount = 2;
bool mail_order_mail_first(int mailOrder);
// The list icon of a phone kind: home, mobile or work phone; none for another kind.
int phone_icon(const QString& kind);

// Which address a contact row shows (setting mail_order); isMail tells the icon (mail or postal).
struct AddressChoice {
    QString text;
    bool isMail = false;
    bool none = true;
};
AddressChoice choose_address(const QString& mail, const QString& adresa, int mailOrder);

// Sorts the rows by a column's item data (its text when it has none), stable, and marks the column's
// header with the direction (the sort arrow up or down).
void sort_list_content(ListContent& content, int column, bool descending);

// A record's name quoted after a menu entry's caption: " 'name'".
QString quoted_name(const QString& name);

// Replaces a list without rows by its message row.
void apply_empty_message(ListContent& content);

} // namespace pinvara
