#pragma once

#include <QDate>
#include <QList>

namespace pinvara {

class Database;

// One row of table timeonline: the seconds the program ran on a day, and how many of them the user
// was active.
struct UsageDay {
    QDate data;
    int timp = 0;
    int activ = 0;

    bool operator==(const UsageDay&) const = default;
};

// An unknown day gives a record of that day with no seconds and *found false.
UsageDay read_usage_day(Database& db, const QDate& day, bool* found = nullptr);
// Every day, by date.
QList<UsageDay> read_usage_days(Database& db);
void insert_usage_day(Database& db, const UsageDay& usage);
// Writes the seconds of the record's day; false when the day has no row.
bool update_usage_day(Database& db, const UsageDay& usage);
bool delete_usage_day(Database& db, const QDate& day);
// Adds seconds to a day's row, adding the row at the day's first call (one unit of work).
void add_usage(Database& db, const QDate& day, int seconds, int activeSeconds);

// Seconds added to today's usage row per call: the timer calls every 61 seconds.
inline constexpr int kUsageSecondsPerCall = 61;

// Adds 61 seconds of running time and the active seconds counted since the last call to today's
// row of timeonline (one row per day), then clears the active seconds. Errors are logged.
void log_usage_minute();
// The same for the seconds of a part of a minute (the end of the session).
void log_usage_seconds(int seconds);

} // namespace pinvara
