#pragma once

#include "records/calendar_identity.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>

namespace pinvara {

class Database;

// Writes one row at a time as a calendar object resource (one VCALENDAR holding the row's one
// component), as a calendar server keeps it. Reads what every row shares (the holiday rules) once,
// and again when a holiday asked for is new or has changed since.
class IcsItemWriter {
public:
    IcsItemWriter(Database& db, const QDateTime& stamp);
    ~IcsItemWriter();
    IcsItemWriter(const IcsItemWriter&) = delete;
    IcsItemWriter& operator=(const IcsItemWriter&) = delete;

    // The row's text with its UID (given one when it has none) and the properties it came with;
    // empty when the row is gone or has nothing to write. The same row and stamp give the same bytes.
    QByteArray text(CalendarItemKind kind, qint64 rowId);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pinvara
