#pragma once

#include "store/database.h"

#include <QStringList>

namespace pinvara::test {

// The columns of `table` whose value in the row `rowid` is still the column's default or NULL. A
// fixture that gives every field a value of its own finds here each column a record leaves out of
// its insert or update, including a column added to the table later.
inline QStringList columns_left_default(Database& db, const QString& table, qint64 rowid)
{
    struct Column {
        QString name;
        QString dflt;
        bool key;
    };
    QList<Column> columns;
    {
        // Columns: cid, name, type, notnull, dflt_value, pk.
        Statement info = db.prepare("PRAGMA table_info(\"" + table + "\")");
        while (info.next())
            columns.append({info.toText(1), info.isNull(4) ? QString() : info.toText(4), info.toInt(5) != 0});
    }
    QStringList left;
    for (const Column& column : columns) {
        if (column.key)
            continue;
        Statement value =
            db.prepare("SELECT quote(\"" + column.name + "\") FROM \"" + table + "\" WHERE rowid = ?1");
        value.bind(1, rowid);
        if (!value.next())
            return {"no row"};
        const QString quoted = value.toText(0);
        if (quoted == "NULL" || quoted == column.dflt)
            left << column.name;
    }
    return left;
}

} // namespace pinvara::test
