#pragma once

#include "records/holiday.h"

#include <QString>

#include <optional>

namespace pinvara {

// Pinvara's own rule of a holiday, carried in iCalendar beside the dates of a rule the standard
// cannot express (counted from another holiday or from a fixed day), so that Pinvara reads it back
// exactly. The value uses letters, digits, '=', '-' and blanks only, so no iCalendar escaping
// touches it: "TIP=2 T1=0 T2=8 T3=3 T4=13 T5=0 EXTRA-T1=39 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01".
// The anchor holiday of T4=13 travels as its UID in a property of its own.
inline constexpr char kHolidayRuleProperty[] = "X-PINVARA-RULE";
inline constexpr char kHolidayAnchorProperty[] = "X-PINVARA-ANCHOR";

// The rule columns of `holiday` (tip, t1..t5, extra_t1, extra_t5, extra_t4_data).
QString holiday_rule_text(const Holiday& holiday);

// The rule columns read back into a holiday (name, id, data, random and extra_t4_id left as they
// are in a default Holiday); nullopt for a text that is not a rule of ours or has a value out of
// range, so a damaged property never becomes a different schedule.
std::optional<Holiday> parse_holiday_rule_text(const QString& text);

} // namespace pinvara
