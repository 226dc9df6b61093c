/*
 * Reads and writes the one settings row of table custom behind the contact field of the user's own
 * naming. Reading maps five columns by position and keeps the struct's defaults when there is no
 * row. Saving updates first and inserts only when nothing changed, all inside one savepoint that
 * is released after both steps.
 */
#include "contact_custom_field.h"

#include "stored_values.h"

#include "store/database.h"
#include "store/savepoint.h"

namespace pinvara {

ContactCustomField read_contact_custom_field(Database& db)
{
    ContactCustomField field;
    Statement row = db.prepare(
        "SELECT custom1_enable, custom1, custom1_replace, custom1_afis, custom1_show_nn FROM custom LIMIT 1");
    if (row.next()) {
        field.custom1_enable = row.toBool(0);
        field.custom1 = row.toText(1);
        field.custom1_replace = row.toInt(2);
        field.custom1_afis = row.toInt(3);
        field.custom1_show_nn = row.toBool(4);
    }
    return field;
}

void save_contact_custom_field(Database& db, const ContactCustomField& field)
{
    Savepoint work(db);
    // Both statements bind the same five values as ?1..?5, so one binder keeps their order in
    // step.
    const auto values = [&field](Statement& statement) {
        statement.bindAll(field.custom1_enable, records::stored_text(field.custom1), field.custom1_replace,
                          field.custom1_afis, field.custom1_show_nn);
    };
    Statement update = db.prepare("UPDATE custom SET custom1_enable = ?1, custom1 = ?2, custom1_replace = ?3,"
                                  " custom1_afis = ?4, custom1_show_nn = ?5");
    values(update);
    // The update has no WHERE, so zero changed rows means an empty table, and only then is the row
    // added.
    if (update.exec() == 0) {
        Statement insert =
            db.prepare("INSERT INTO custom (custom1_enable, custom1, custom1_replace, custom1_afis,"
                       " custom1_show_nn) VALUES (?1, ?2, ?3, ?4, ?5)");
        values(insert);
        insert.exec();
    }
    work.release();
}

} // namespace pinvara
