#pragma once

#include <QDate>
#include <QList>

namespace pinvara {

// Column (1..7) of weekday k (Sunday = 1 .. Saturday = 7) when the week starts on weekStart
// (0 Sunday .. 6 Saturday).
int calendar_column(int weekday, int weekStart);

// One cell of a month page: its date and whether it belongs to the month before or after.
struct MonthCell {
    QDate date;
    bool filler = false;
};

// The cells of a month page, row by row, seven per row: the days of the previous month that fill
// the first row, the days of the month, then the first days of the next month to the end of the row.
QList<MonthCell> month_cells(int month, int year, int weekStart);

} // namespace pinvara
