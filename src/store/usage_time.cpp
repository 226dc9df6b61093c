/*
 * Adds one timer interval and the session's active seconds to today's timeonline row, inside one
 * transaction, and creates the row when the update finds none.
 */
#include "usage_time.h"

#include "connection.h"
#include "database.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/session.h"

namespace pinvara {

void log_usage_minute()
{
    try {
        Database& db = open_database();
        const QDate today = appClock().today();
        const int active = session().activeSeconds;
        Transaction transaction(db);
        const int changed = db.run("UPDATE timeonline SET timp = timp + ?1, activ = activ + ?2 WHERE data = ?3",
                                   kUsageSecondsPerCall, active, today);
        if (changed == 0) {
            // The first minute of a day keeps its active seconds too.
            db.run("INSERT INTO timeonline (data, timp, activ) VALUES (?1, ?2, ?3)", today, kUsageSecondsPerCall,
                   active);
        }
        transaction.commit();
        // Cleared only after the commit: when a write fails, the active seconds stay in the
        // session and a later call adds them.
        session().activeSeconds = 0;
    } catch (const DatabaseError& e) {
        log(log_line(QString("Eroare la salvarea timpului de utilizare: ") + e.what()));
    }
}

} // namespace pinvara
