#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace pinvara {

class Database;

// One row of table sarbatori. tip 1 is a fixed day (data), 2 a rule (t1..t5 and the extra_
// columns), 3 a list of dates (random, one "day<2>month<2>year" per line).
struct Holiday {
    qint64 id = 0;
    QString denumire;
    QDate data;
    int tip = 1;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int extra_t1 = 0;
    int extra_t5 = 0;
    qint64 extra_t4_id = 0;
    QDate extra_t4_data;
    QString random;

    bool operator==(const Holiday&) const = default;
};

// An unknown id gives an empty record and *found false.
Holiday read_holiday(Database& db, qint64 id, bool* found = nullptr);
// Every holiday, by id.
QList<Holiday> read_holidays(Database& db);
// The holiday's name; empty when the record is gone.
QString holiday_name(Database& db, qint64 id);
int count_holidays(Database& db);

// Writes every column but the id and returns the new id. A text never set is stored as "-" (random)
// or "" (denumire), an anchor date never set as the column's default (1 January 2000).
qint64 insert_holiday(Database& db, const Holiday& holiday);
// Writes every column of the row with the record's id; false when there is no such row.
bool update_holiday(Database& db, const Holiday& holiday);
bool delete_holiday(Database& db, qint64 id);
// Empties the table; returns how many holidays were deleted.
int delete_all_holidays(Database& db);

} // namespace pinvara
