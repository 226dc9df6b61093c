#pragma once

#include <string_view>

// The statements of the upcoming list, shared by the records of the windows and by the terminal front,
// which runs them without Qt. Dates are bound as "YYYY-MM-DD" text, years as four digits.
namespace pinvara::upcoming_sql {

inline constexpr const char* kReadCurent =
    "SELECT nume, data, id, tip, extra FROM curent ORDER BY data, tip, nume, id";
inline constexpr const char* kInsertCurent =
    "INSERT INTO curent (nume, data, id, tip, extra) VALUES (?1, ?2, ?3, ?4, '')";

// ?1 from, ?2 year, ?3 the stored date left out ("" for none), ?4 to, ?5 notice day reached by.
inline constexpr const char* kInsertBirthdaysInNotice =
    "INSERT INTO curent (nume, data, id, tip) SELECT nume, ?2 || substr(data, 5), id, 1 FROM nume"
    " WHERE aniversare <> 0 AND alarma <= ?5 AND data >= ?1 AND data <= ?4 AND data <> ?3";
// ?1 notice day reached by, ?2 shown on, ?3 stored on.
inline constexpr const char* kInsertBirthdaysStoredOn =
    "INSERT INTO curent (nume, data, id, tip) SELECT nume, ?2, id, 1 FROM nume"
    " WHERE aniversare <> 0 AND data = ?3 AND alarma <= ?1";
// ?1 from, ?2 to (excluded), ?3 year, ?4 the leap day, ?5 the date it is shown on.
inline constexpr const char* kInsertBirthdaysStoredBetween =
    "INSERT INTO curent (nume, data, id, tip) SELECT nume,"
    " CASE WHEN data = ?4 THEN ?5 ELSE ?3 || substr(data, 5) END, id, 1 FROM nume"
    " WHERE aniversare <> 0 AND data >= ?1 AND data < ?2";
// ?1 shown on.
inline constexpr const char* kInsertTaskAlerts =
    "INSERT INTO curent (nume, data, id, tip, extra) SELECT nume, ?1, id, 4, CAST(status AS TEXT)"
    " FROM todo WHERE alert_task <> 0 AND (status = 1 OR (status = 2 AND alert_task = 1))";

// The readers of the rules, by column position.
inline constexpr const char* kHolidayColumns =
    "SELECT id, denumire, data, tip, t1, t2, t3, t4, t5, extra_t1, "
    "extra_t5, extra_t4_id, extra_t4_data, random";
inline constexpr const char* kReadHolidays = "SELECT id, denumire, data, tip, t1, t2, t3, t4, t5, extra_t1, "
                                             "extra_t5, extra_t4_id, extra_t4_data, random"
                                             " FROM sarbatori ORDER BY id";
// The list reads exactly the columns a single row is read with.
static_assert(std::string_view(kReadHolidays).starts_with(kHolidayColumns) &&
              std::string_view(kReadHolidays).substr(std::string_view(kHolidayColumns).size()) ==
                  " FROM sarbatori ORDER BY id");
inline constexpr const char* kReadEventRhythms =
    "SELECT id, data, tip, repetare, alarma, data_sf, are_sf, denumire FROM eveniment_tx";

// A list of one's own in memory, in front of the user's: the terminal front builds there and leaves
// the user's file untouched.
inline constexpr const char* kCreateOwnCurent =
    "CREATE TEMP TABLE curent AS SELECT nume, data, id, tip, extra FROM main.curent WHERE 0";

} // namespace pinvara::upcoming_sql
