/*
 * Reads and writes the one-per-day rows of timeonline, and adds timer ticks to today's row.
 * log_usage_minute passes the fixed tick length to log_usage_seconds, which adds it with the
 * session's active seconds through add_usage.
 */
#include "usage_time.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/session.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/savepoint.h"

#include <algorithm>

namespace pinvara {

UsageDay read_usage_day(Database& db, const QDate& day, bool* found)
{
    Statement row = db.prepare("SELECT timp, activ FROM timeonline WHERE data = ?1");
    row.bind(1, day);
    const bool exists = row.next();
    if (found)
        *found = exists;
    return exists ? UsageDay{day, row.toInt(0), row.toInt(1)} : UsageDay{day, 0, 0};
}

QList<UsageDay> read_usage_days(Database& db)
{
    QList<UsageDay> days;
    Statement row = db.prepare("SELECT data, timp, activ FROM timeonline ORDER BY data");
    while (row.next())
        days.append(UsageDay{row.toDate(0), row.toInt(1), row.toInt(2)});
    return days;
}

void insert_usage_day(Database& db, const UsageDay& usage)
{
    db.run("INSERT INTO timeonline (data, timp, activ) VALUES (?1, ?2, ?3)", usage.data, usage.timp,
           usage.activ);
}

bool update_usage_day(Database& db, const UsageDay& usage)
{
    return db.run("UPDATE timeonline SET timp = ?1, activ = ?2 WHERE data = ?3", usage.timp, usage.activ,
                  usage.data) > 0;
}

bool delete_usage_day(Database& db, const QDate& day)
{
    return db.run("DELETE FROM timeonline WHERE data = ?1", day) > 0;
}

// Updates first and inserts only when no row matched. The savepoint makes both one unit. Example:
// a row of 61/30 plus (61, 20) becomes 122/50.
void add_usage(Database& db, const QDate& day, int seconds, int activeSeconds)
{
    Savepoint work(db);
    const int changed = db.run("UPDATE timeonline SET timp = timp + ?1, activ = activ + ?2 WHERE data = ?3",
                               seconds, activeSeconds, day);
    if (changed == 0) {
        // The first minute of a day keeps its active seconds too.
        insert_usage_day(db, UsageDay{day, seconds, activeSeconds});
    }
    work.release();
}

void log_usage_minute()
{
    log_usage_seconds(kUsageSecondsPerCall);
}

void log_usage_seconds(int seconds)
{
    // Nothing to add: no write. Negative seconds are clamped to 0 below, so only the active
    // seconds count.
    if (seconds <= 0 && session().activeSeconds <= 0)
        return;
    try {
        add_usage(open_database(), appClock().today(), std::max(seconds, 0), session().activeSeconds);
        // Cleared only after a successful write; on a DatabaseError the active seconds stay for
        // the next call.
        session().activeSeconds = 0;
    } catch (const DatabaseError& e) {
        log(log_line(QString("Eroare la salvarea timpului de utilizare: ") + e.what()));
    }
}

} // namespace pinvara
