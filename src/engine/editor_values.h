#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace pinvara {

// What the event, holiday and task editors compute from their lists, kept apart from the windows
// so it can be checked without a display.

// The first year every year list of the editors offers.
inline constexpr int kFirstListedYear = 2004;

// A run of years a year list offers, first to last.
struct YearSpan {
    int first = kFirstListedYear;
    int last = kFirstListedYear;
    int count() const { return last - first + 1; }
    bool contains(int year) const { return year >= first && year <= last; }
};
// From the earliest of 2004 and every stored year to the latest of this year + 10 and every stored
// year: a stored date is always offered, so opening and saving a row never moves its year.
YearSpan editor_year_span(const QList<int>& storedYears, int currentYear);

// The end date of an event from its three lists: 1 January of the span's first year plus the
// year-list index in years, the month-list index in months and the day-list index in days. Years
// and months go first so that a real date (29 February of a leap year) comes back exactly whatever
// the first year is; a day the month does not have runs into the next month, which is why the
// editor refuses such a day before it gets here.
QDate until_date_from_lists(int firstYear, int dayIndex, int monthIndex, int yearIndex);

// A date from a day (1..31), a month (1..12) and a year; invalid when there is no such day.
QDate date_from_lists(int day, int month, int year);

// The interval of a repeating event: a whole number from 1 to 365.
bool valid_event_interval(const QString& text, int* value = nullptr);
// The start year of a holiday kept every N years: a whole number from 1900 to 2099.
bool valid_start_year(const QString& text, int* value = nullptr);
// The n of an "n-th" holiday rule. Inside a month (t3 1): the 1st to 5th weekday, or day 1 to 31
// when what is counted is days (t2 8). Before or after an anchor (t3 2 or 3): 0 to 366, where 0 is
// the anchor day itself (Easter Sunday is 0 days after Easter). Outside these a rule could never be
// reached.
bool valid_nth(int t2, int t3, int n);

// The explicit dates of a holiday, one per year; a date of a year already held replaces it.
class HolidayDateTable {
public:
    // Reads the stored `random` text: one compact date per line; "-" and unreadable lines give none.
    static HolidayDateTable fromRandom(const QString& random);
    // The dates in year order as compact dates joined by CR LF, or "-" when there are none.
    QString toRandom() const;

    void add(const QDate& date);
    void removeYear(int year);
    void clear() { dates_.clear(); }
    bool isEmpty() const { return dates_.isEmpty(); }
    // In year order.
    QList<QDate> dates() const { return dates_.values(); }
    QList<int> years() const { return dates_.keys(); }

private:
    QMap<int, QDate> dates_;
};

// The day of a leap year (2000) for the yearly task's detail list: index 0 is 1 January, 365 is
// 31 December.
QDate day_of_leap_year(int index);
int leap_year_index(const QDate& date);

} // namespace pinvara
