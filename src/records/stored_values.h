#pragma once

#include <QDate>
#include <QString>

namespace pinvara::records {

// A text column that cannot be empty gets "" for a text never set: a null text would be bound as
// NULL and refused.
inline QString stored_text(const QString& value)
{
    return value.isNull() ? QString("") : value;
}

// A date column that cannot be empty keeps its default when the record's date was never set.
inline QDate stored_date(const QDate& value, const QDate& columnDefault)
{
    return value.isValid() ? value : columnDefault;
}

} // namespace pinvara::records
