#pragma once

#include "records/upcoming_row.h"

#include <QDate>
#include <QList>

#include <array>

namespace pinvara {

class Database;

// What the month calendar needs to mark a day: how many birthdays, holidays and events fall on it
// and the first of them, in the order the month list (lista_luna, read back with read_curent) has
// them. A busy day keeps only its first rows; lista_zi gives all of them when they are wanted.
struct DaySummary {
    int contacts = 0;
    int holidays = 0;
    int events = 0;
    QList<CurentRow> first;

    int count() const { return contacts + holidays + events; }
    bool complete() const { return first.size() == count(); }
};

struct MonthSummary {
    int month = 0;
    int year = 0;
    std::array<DaySummary, 32> days; // by day of the month; 0 is unused
};

// Rows a day keeps in the summary: a tooltip seldom shows more.
constexpr int kDaySummaryRows = 8;

// The summary of a month, built without writing the month list.
MonthSummary sumar_luna(Database& db, int month, int year, int rowsPerDay = kDaySummaryRows);
// Every row the month list holds for one date, in its order.
QList<CurentRow> lista_zi(Database& db, const QDate& date);

} // namespace pinvara
