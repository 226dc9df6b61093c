#pragma once

#include "agenda/agenda_request.h"

#include <optional>
#include <string>

namespace pinvara::plain {
class Connection;
}

namespace pinvara::agenda {

// What the question prints, read from the user's database: one line per item, "date, kind, id,
// name, extra" separated by tabs, in the order of the upcoming list (the year's holidays by date,
// name and id). The agenda holds what is due on the question's day, holidays `holidayNoticeDays`
// ahead; the month what falls in it.
//
// The lists are built in a table of this connection's own, in memory, inside a transaction that is
// rolled back: the user's file is only read. Nothing when a statement fails; `reason` then has the
// database's words.
std::optional<std::string> answer(plain::Connection& db, const Question& question, int holidayNoticeDays,
                                  std::string* reason);

} // namespace pinvara::agenda
