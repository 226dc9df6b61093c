#pragma once

#include "store/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pinvara::test {

// Rows for calendar tests, written the way the editors write them: birthdays in the year 2000 with
// their notice day in `alarma` (December 1999 when the notice starts before 1 January).
qint64 add_contact(Database& db, const QString& name, int day, int month, int noticeDays,
                   bool aniversare = true, const QString& year = "0");

// A fixed holiday (kind 1) on a day and month.
qint64 add_fixed_holiday(Database& db, const QString& name, int day, int month);

// A rule holiday (kind 2); n goes to t1 (1-5), or to extra_t1 with t1 = 0 when it is beyond 5.
struct HolidayRule {
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int extra_t1 = 0, extra_t5 = 0;
    qint64 extra_t4_id = 0;
    QDate extra_t4_data = QDate(2000, 1, 1);
};
qint64 add_rule_holiday(Database& db, const QString& name, const HolidayRule& rule);

// A list holiday (kind 3) with one date per line.
qint64 add_list_holiday(Database& db, const QString& name, const QList<QDate>& dates);

// An event: kind 0-6, interval, notice days, optional end date.
qint64 add_event(Database& db, const QString& name, const QDate& first, int tip, int repetare = 0,
                 int alarma = 0, const QDate& end = QDate());

qint64 add_task(Database& db, const QString& name, const QString& list, int status, int alertTask,
                bool repetare = false, int tipRepetare = 0, const QDateTime& datainreg = QDateTime());

} // namespace pinvara::test
