#pragma once

#include "engine/holiday_calendar.h"
#include "records/holiday.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace pinvara {

class Database;

QDate western_easter(int year);  // Gregorian computus
QDate orthodox_easter(int year); // Julian computus, given as a Gregorian date

// Every holiday row, read once; computes dates without touching the database again. Lists and
// builders that ask for many holidays use one of these.
class HolidayRules {
public:
    explicit HolidayRules(Database& db);
    explicit HolidayRules(QList<Holiday> rows);
    // The holiday's occurrence in the year of `reference`, kNoDate when it has none, kPlaceholderDate
    // for an in-month rule outside its month, kDayZero for a rule kind other than 1, 2 or 3.
    // Rules that could never end (an n-th of 0 or less, values out of range, anchors in a cycle)
    // and a fixed 29 February in a common year have no date. A chain of holidays anchored on one
    // another may be of any length: it is followed without recursion.
    QDate date(qint64 id, const QDate& reference) const;
    const QList<Holiday>& rows() const { return rows_; }
    const HolidayCalendar& calendar() const { return calendar_; }

private:
    QList<Holiday> rows_;
    HolidayCalendar calendar_;
};

// The holiday's date in the year of reference (reads the rows from db).
QDate calc_urmatoarea_sarb(Database& db, qint64 id, const QDate& reference);

// Names of the holidays anchored on this one (a holiday they depend on cannot be deleted).
QStringList dependent_holidays(Database& db, qint64 id);

} // namespace pinvara
