/*
 * Lays out a month page as cells, seven per row. calendar_column places a Sunday-based weekday for
 * the chosen week start. month_cells pads the month with the neighbouring months' days to whole
 * rows.
 */
#include "ui/main/month_layout.h"

namespace pinvara {

namespace {
// Sunday = 1 .. Saturday = 7.
int sunday_based_weekday(const QDate& date)
{
    // dayOfWeek runs Monday 1 .. Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}
} // namespace

int calendar_column(int weekday, int weekStart)
{
    // With a Monday start, shift is 6, so Monday (2) becomes 8 and wraps to column 1; zero or an
    // out-of-range start keeps Sunday first.
    const int shift = weekStart <= 0 || weekStart > 6 ? 0 : 7 - weekStart;
    const int column = weekday + shift;
    return column > 7 ? column - 7 : column;
}

QList<MonthCell> month_cells(int month, int year, int weekStart)
{
    QList<MonthCell> cells;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return cells;
    QDate start = first;
    // At most six steps back reach the first column.
    while (calendar_column(sunday_based_weekday(start), weekStart) != 1)
        start = start.addDays(-1);
    for (QDate day = start; day < first; day = day.addDays(1))
        cells.append({day, true});
    for (int d = 1; d <= first.daysInMonth(); ++d)
        cells.append({QDate(year, month, d), false});
    QDate after = first.addMonths(1);
    while (cells.size() % 7 != 0) {
        cells.append({after, true});
        after = after.addDays(1);
    }
    return cells;
}

} // namespace pinvara
