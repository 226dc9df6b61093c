#pragma once

#include "store/database.h"

#include <QList>
#include <QString>

namespace pinvara::records {

// The record of the one row that `sql`, whose only parameter is the id, finds, made by `fromRow`;
// a default record when there is none. `found`, when given, says which.
template <typename Record, typename FromRow>
Record read_by_id(Database& db, const QString& sql, qint64 id, bool* found, FromRow fromRow)
{
    Statement row = db.prepare(sql);
    row.bind(1, id);
    const bool exists = row.next();
    if (found)
        *found = exists;
    return exists ? fromRow(row) : Record{};
}

// Every record that the prepared (and bound) statement finds, made by `fromRow`, in its order.
template <typename Record, typename FromRow> QList<Record> read_all(Statement& rows, FromRow fromRow)
{
    QList<Record> records;
    while (rows.next())
        records.append(fromRow(rows));
    return records;
}

} // namespace pinvara::records
