/*
 * Maps table sarbatori to Holiday records and back. The single lookup selects kHolidayColumns and
 * the full list runs upcoming_sql::kReadHolidays. Both are read by position through
 * holidayFromRow, so both must yield the same fourteen columns in that order. Insert and update
 * share bindColumns for ?1..?13, and the update adds the id as ?14.
 */
#include "holiday.h"

#include "read_by_id.h"
#include "stored_values.h"

#include "records/upcoming_sql.h"
#include "store/database.h"

namespace pinvara {

namespace {

// The readers name their columns and read them by position: looking a column up by name costs a
// search of the result's names for every value read.
using upcoming_sql::kHolidayColumns;

// stored_date writes this when extra_t4_data was never set.
const QDate kNoAnchorDate(2000, 1, 1); // the column's default

Holiday holidayFromRow(const Statement& row)
{
    Holiday h;
    h.id = row.toInt64(0);
    h.denumire = row.toText(1);
    h.data = row.toDate(2);
    // tip is kept as the stored number, even outside 1..3, so a save writes it back unchanged.
    h.tip = row.toInt(3);
    h.t1 = row.toInt(4);
    h.t2 = row.toInt(5);
    h.t3 = row.toInt(6);
    h.t4 = row.toInt(7);
    h.t5 = row.toInt(8);
    h.extra_t1 = row.toInt(9);
    h.extra_t5 = row.toInt(10);
    h.extra_t4_id = row.toInt64(11);
    h.extra_t4_data = row.toDate(12);
    h.random = row.toText(13);
    return h;
}

// Binds every column but the id, in the order of the insert and update statements.
void bindColumns(Statement& statement, const Holiday& h)
{
    // A null random text is stored as "-", while an empty but non-null one stays empty.
    statement.bindAll(records::stored_text(h.denumire), h.data, h.tip, h.t1, h.t2, h.t3, h.t4, h.t5,
                      h.extra_t1, h.extra_t5, h.extra_t4_id,
                      records::stored_date(h.extra_t4_data, kNoAnchorDate),
                      h.random.isNull() ? QString("-") : h.random);
}

} // namespace

Holiday read_holiday(Database& db, qint64 id, bool* found)
{
    return records::read_by_id<Holiday>(
        db, QString::fromLatin1(kHolidayColumns) + " FROM sarbatori WHERE id = ?", id, found, holidayFromRow);
}

QList<Holiday> read_holidays(Database& db)
{
    Statement rows = db.prepare(upcoming_sql::kReadHolidays);
    return records::read_all<Holiday>(rows, holidayFromRow);
}

QString holiday_name(Database& db, qint64 id)
{
    Statement row = db.prepare("SELECT denumire FROM sarbatori WHERE id = ?");
    row.bind(1, id);
    return row.next() ? row.toText(0) : QString();
}

int count_holidays(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM sarbatori"));
}

qint64 insert_holiday(Database& db, const Holiday& holiday)
{
    Statement insert = db.prepare("INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4, t5, extra_t1,"
                                  " extra_t5, extra_t4_id, extra_t4_data, random)"
                                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    bindColumns(insert, holiday);
    insert.exec();
    return db.lastInsertId();
}

bool update_holiday(Database& db, const Holiday& holiday)
{
    Statement update =
        db.prepare("UPDATE sarbatori SET denumire = ?1, data = ?2, tip = ?3, t1 = ?4, t2 = ?5,"
                   " t3 = ?6, t4 = ?7, t5 = ?8, extra_t1 = ?9, extra_t5 = ?10, extra_t4_id = ?11,"
                   " extra_t4_data = ?12, random = ?13 WHERE id = ?14");
    bindColumns(update, holiday);
    update.bind(14, holiday.id);
    return update.exec() > 0;
}

bool delete_holiday(Database& db, qint64 id)
{
    return db.run("DELETE FROM sarbatori WHERE id = ?1", id) > 0;
}

int delete_all_holidays(Database& db)
{
    // exec gives the number of rows the delete removed, for example 0 on an empty table.
    return db.prepare("DELETE FROM sarbatori").exec();
}

} // namespace pinvara
