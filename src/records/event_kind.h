#pragma once

namespace pinvara {

// The rhythm of an event, stored in eveniment_tx.tip as 0..6.
enum class EventKind : int {
    kWeekly = 0,
    kMonthly = 1,
    kYearly = 2,
    kEveryNDays = 3,
    kEveryNWeeks = 4,
    kEveryNMonths = 5,
    kOnce = 6
};

// The kind of a stored number. A number outside 0..6 is read as a one-off event: it never repeats,
// which is how such a row has always been treated.
constexpr EventKind event_kind_from_stored(int value)
{
    return value >= 0 && value <= 6 ? static_cast<EventKind>(value) : EventKind::kOnce;
}

} // namespace pinvara
