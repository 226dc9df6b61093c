#include "schema_indexes.h"

#include "database.h"

#include "core/log.h"

#include <QSet>

#include <optional>

namespace pinvara {

namespace {

constexpr SchemaIndex kIndexes[] = {
    // The upcoming list selects birthdays by reminder window and the month list by day and month.
    {"nume_alarma", "CREATE INDEX IF NOT EXISTS nume_alarma ON nume (alarma, data)"},
    {"nume_data", "CREATE INDEX IF NOT EXISTS nume_data ON nume (data)"},
    // Covering index of the birthday builders: the notice window and the month are read from the
    // index alone, so the contacts table is never walked.
    {"nume_birthdays", "CREATE INDEX IF NOT EXISTS nume_birthdays ON nume (data, alarma, aniversare, nume)"},
    // The count of anniversaries.
    {"nume_aniversare", "CREATE INDEX IF NOT EXISTS nume_aniversare ON nume (aniversare)"},
    // One usage row per day.
    {"timeonline_data", "CREATE UNIQUE INDEX IF NOT EXISTS timeonline_data ON timeonline (data)"},
};

} // namespace

std::span<const SchemaIndex> schema_indexes()
{
    return kIndexes;
}

int add_missing_indexes(Database& db)
{
    QSet<QString> present;
    Statement existing = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index'");
    while (existing.next())
        present.insert(existing.toText(0).toLower());
    int created = 0;
    std::optional<Transaction> transaction;
    for (const SchemaIndex& index : kIndexes) {
        if (present.contains(QString::fromLatin1(index.name).toLower()))
            continue;
        if (!transaction)
            transaction.emplace(db);
        try {
            db.execute("SAVEPOINT add_index");
            db.execute(QString::fromLatin1(index.definition));
            db.execute("RELEASE add_index");
            ++created;
        } catch (const DatabaseError& e) {
            db.execute("ROLLBACK TO add_index");
            db.execute("RELEASE add_index");
            log(log_line(QString("Indexul ") + index.name + " nu poate fi creat: " + e.what()));
        }
    }
    if (transaction)
        transaction->commit();
    return created;
}

} // namespace pinvara
