/*
 * Reads and writes table categ, which holds the contact groups with their colours. Every read
 * selects id, tx and culoare in that order, so one row mapper serves both the single lookup and
 * the full list. The writers run one statement each and report success by the number of changed
 * rows or by the new id.
 */
#include "contact_group.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "store/database.h"

namespace pinvara {

namespace {

ContactGroup groupFromRow(const Statement& row)
{
    // Positions 0..2 follow the SELECT lists of both readers below.
    return ContactGroup{row.toInt64(0), row.toText(1), row.toInt64(2)};
}

} // namespace

ContactGroup read_contact_group(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<ContactGroup>(db, "SELECT id, tx, culoare FROM categ WHERE id = ?", id, found,
                                             groupFromRow);
}

QList<ContactGroup> read_contact_groups(Database& db)
{
    Statement rows = db.prepare("SELECT id, tx, culoare FROM categ ORDER BY id");
    return records::read_all<ContactGroup>(rows, groupFromRow);
}

qint64 insert_contact_group(Database& db, const ContactGroup& group)
{
    db.run("INSERT INTO categ (tx, culoare) VALUES (?1, ?2)", records::stored_text(group.tx), group.culoare);
    return db.lastInsertId();
}

bool update_contact_group(Database& db, const ContactGroup& group)
{
    return db.run("UPDATE categ SET tx = ?1, culoare = ?2 WHERE id = ?3", records::stored_text(group.tx),
                  group.culoare, group.id) > 0;
}

bool delete_contact_group(Database& db, qint64 id)
{
    return db.run("DELETE FROM categ WHERE id = ?1", id) > 0;
}

} // namespace pinvara
