#pragma once

#include "records/event.h"
#include "records/holiday.h"
#include "records/task.h"

#include <QDate>
#include <QString>

namespace pinvara {

// The rhythms of Pinvara's rows as iCalendar recurrence rules (the value of RRULE, without the
// property name). An empty text means the row does not repeat in iCalendar terms.
//
// A month step in Pinvara is counted from the first date and clamped to the last day of a short
// month (31 January, 28 February, 31 March). A plain BYMONTHDAY=31 would skip the short months, so
// a day from the 29th on is written as "the last of the days 28..d that the month has":
// BYMONTHDAY=28,29,30,31;BYSETPOS=-1.

// Kinds 0-5 with their interval; UNTIL from the end date of a repeating event.
QString event_rrule(const Event& event);

// A yearly birthday on the stored day and month; 29 February falls on 28 February in common years.
QString birthday_rrule(const QDate& birthday);

// A holiday whose rule the standard can say: a fixed day, the n-th or last weekday of a month, a
// day of a month, every N years. Empty for the rules it cannot (counted from another holiday, a
// fixed day or Easter; date lists; values that never give a date).
QString holiday_rrule(const Holiday& holiday);

// The period of a recurring task; empty when the task does not recur.
QString task_rrule(const Task& task);

} // namespace pinvara
