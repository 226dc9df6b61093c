#pragma once

#include <QDate>

namespace pinvara {

class Database;

// The day the sample's events and tasks were written for (assets/sample/sample_database.sql).
inline const QDate kSampleWrittenOn(2026, 1, 5);

// Moves the dates of the sample's events and tasks by the days from kSampleWrittenOn to today, so
// that a new user sees them coming up rather than long past, and puts the birthday of the sample's
// first reminded contact on tomorrow with its notice begun two days ago, so that the upcoming list,
// the notice and the tray show something at once. The other birthdays and the holidays stay.
// One transaction; throws DatabaseError.
void bring_sample_dates_near(Database& db, const QDate& today);

} // namespace pinvara
