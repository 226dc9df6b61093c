#pragma once

#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pinvara {

// Row kinds of table curent.
enum CurentType { kCurentContact = 1, kCurentHoliday = 2, kCurentEvent = 3, kCurentTask = 4 };

// One row of table curent: what is due (or what falls in the month shown), rebuilt by the calendar
// builders at every refresh. The rows have no identity of their own: a change rebuilds the table.
struct CurentRow {
    QString nume;
    QDate data;
    qint64 id = 0; // the record's id in its own table
    int tip = 0;   // CurentType
    QString extra; // a task's status

    bool operator==(const CurentRow&) const = default;
};

// Every row, by date, then kind, name and id, so that every reader sees the same order.
QList<CurentRow> read_curent(Database& db);
int count_curent(Database& db);
void insert_curent_row(Database& db, const CurentRow& row);
void clear_curent(Database& db);

// Adds rows one after another through one prepared statement (the builders add hundreds).
class CurentWriter {
public:
    explicit CurentWriter(Database& db);
    void add(const QString& nume, const QDate& data, qint64 id, int tip);

private:
    Statement insert_;
};

// The set-based builders: one statement each, so that the largest table is never walked row by
// row. Birthdays are contacts with aniversare set; their rows are dated in the year asked for by
// keeping the stored month and day.

// Birthdays stored in [from, to] whose notice day is on or before `noticeBy` (when invalid: `from`),
// dated in `year`; those stored on `except` (when valid) are left out.
void insert_curent_birthdays_in_notice(Database& db, const QDate& from, const QDate& to, int year,
                                       const QDate& except = QDate(), const QDate& noticeBy = QDate());
// Birthdays stored on `stored` whose notice day is on or before `noticeBy`, dated `shownOn`.
void insert_curent_birthdays_stored_on(Database& db, const QDate& stored, const QDate& noticeBy,
                                       const QDate& shownOn);
// Birthdays stored in [from, to), dated in `year`; those stored on `leapDay` are dated `leapDayShown`.
void insert_curent_birthdays_stored_between(Database& db, const QDate& from, const QDate& to, int year,
                                            const QDate& leapDay, const QDate& leapDayShown);
// The birthdays insert_curent_birthdays_stored_between puts on one date, read without writing
// them: those stored on `stored` (and on `alsoStored` when valid: 29 February, shown on 28 February
// in a common year), dated `shownOn`, in the order of read_curent.
class BirthdaysOfDay {
public:
    explicit BirthdaysOfDay(Database& db);
    // The first `limit` rows; `count` gets how many there are.
    QList<CurentRow> read(const QDate& stored, const QDate& alsoStored, const QDate& shownOn, int limit,
                          int* count);

private:
    Statement count_;
    Statement rows_;
};
// Tasks with a reminder that are waiting, or in progress with reminder 1, dated `shownOn`, with
// their status as extra.
void insert_curent_task_alerts(Database& db, const QDate& shownOn);

} // namespace pinvara
