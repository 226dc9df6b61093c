#pragma once

#include "engine/civil_date.h"
#include "records/event_kind.h"

#include <cstdint>
#include <vector>

namespace pinvara {

// An event without an occurrence on or after the day asked for.
inline constexpr CivilDate kEventNoOccurrence{1981, 1, 1};

// The columns of an event row that its occurrences depend on.
struct EventRule {
    CivilDate first; // data
    EventKind tip = EventKind::kOnce;
    int repetare = 0; // the n of kinds 3-5
    int alarma = 0;   // days of notice
    CivilDate end;    // data_sf, used when hasEnd (are_sf) is set
    bool hasEnd = false;
};

// The first occurrence on or after `from` in the event's rhythm (computed directly, not stepped
// one occurrence at a time); kind 6 gives its date when that is on or after `from`, else an
// invalid date. Kinds 3-5 with repetare <= 0 do not move. End dates are not applied here.
CivilDate next_occurrence(const EventRule& event, const CivilDate& from);
// Current today: alarm day <= today <= next occurrence, and within the end date (kinds 0-5).
bool is_current_event(const EventRule& event, const CivilDate& today, CivilDate* occurrence = nullptr);
// Every occurrence in [from, to], within the end date; for the month list and calendars.
std::vector<CivilDate> occurrences_between(const EventRule& event, const CivilDate& from,
                                           const CivilDate& to);
// Up to `count` coming occurrences from `from`, stopping at the end date (details panel).
std::vector<CivilDate> coming_occurrences(const EventRule& event, const CivilDate& from, int count);

} // namespace pinvara
