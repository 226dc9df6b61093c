#pragma once

#include "engine/civil_date.h"

#include <string>
#include <string_view>

// The texts of the agenda's lines as the windows show the same data: the windows read the database
// through Qt, so a date or a name prints here as it is shown there, whatever bytes are stored.
namespace pinvara::agenda {

// "YYYY-MM-DD" with the year in at least four digits (a minus before the years before 1, every
// digit of those after 9999); empty for an invalid date.
std::string date_text(const CivilDate& date);

// A stored text as valid UTF-8: each byte of a sequence that is not UTF-8 becomes U+FFFD, and a byte
// order mark at the very start is dropped.
std::string shown_text(std::string_view stored);

// The date a stored text begins with, read from its shown text.
CivilDate stored_date(std::string_view stored);

// The UTF-16 code units of valid UTF-8: names sort in their order.
std::u16string utf16(std::string_view utf8);

} // namespace pinvara::agenda
