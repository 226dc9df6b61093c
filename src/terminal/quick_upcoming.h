#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pinvara {

// The agenda (--agenda [--date D]), month (--month YYYY-MM) and holidays (--holidays YYYY) commands
// answered without Qt, from the user's settings file and database, with the answers the terminal
// tool gives. Every start it is not sure of is left to the terminal tool: other options, a mistake
// (said in the user's language), a setting it cannot read exactly, a database it cannot open with the
// cached key.
//
// The standard output text, or nullopt when the terminal tool must answer.
std::optional<std::string> quick_upcoming_answer(const std::vector<std::string>& arguments);

} // namespace pinvara
