#pragma once

namespace pinvara {

// How a holiday gives its date, stored in sarbatori.tip as 1..3.
enum class HolidayKind : int {
    kUnknown = 0,
    kFixedDay = 1, // the same day and month every year (column data)
    kRule = 2,     // t1..t5 and the extra_ columns
    kDateList = 3  // one date per year (column random)
};

// The kind of a stored number. A number outside 1..3 is read as kUnknown: such a holiday has no
// date of its own (the calendar gives it day zero), and its number is kept as it was stored.
constexpr HolidayKind holiday_kind_from_stored(int value)
{
    return value >= 1 && value <= 3 ? static_cast<HolidayKind>(value) : HolidayKind::kUnknown;
}

constexpr int stored_holiday_kind(HolidayKind kind)
{
    return static_cast<int>(kind);
}

// The kind of a holiday row (the record or the calendar's rule), from its stored tip.
template <typename Row> constexpr HolidayKind holiday_kind(const Row& row)
{
    return holiday_kind_from_stored(row.tip);
}

} // namespace pinvara
