#pragma once

#include "engine/civil_date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pinvara {

// What a holiday's date comes out as when it has none: no occurrence in the year asked for; an
// in-month rule that falls outside its month; a rule kind other than 1, 2 or 3 (day 0 of the
// automation calendar).
inline constexpr CivilDate kHolidayNoDate{1981, 2, 2};
inline constexpr CivilDate kHolidayPlaceholder{2000, 1, 1};
inline constexpr CivilDate kHolidayDayZero{1899, 12, 30};

// Anchors beyond the two of the rule editor: Easter Sunday, usable with relations 2 and 3.
inline constexpr int kAnchorHoliday = 13;
inline constexpr int kAnchorFixedDate = 14;
inline constexpr int kAnchorWesternEaster = 15;
inline constexpr int kAnchorOrthodoxEaster = 16;

CivilDate western_easter_date(int year);  // Gregorian computus
CivilDate orthodox_easter_date(int year); // Julian computus, given as a Gregorian date

// The columns of a holiday row that its date depends on.
struct HolidayRule {
    std::int64_t id = 0;
    CivilDate data;
    int tip = 1;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int extra_t1 = 0;
    int extra_t5 = 0;
    std::int64_t extra_t4_id = 0;
    CivilDate extra_t4_data;
    std::vector<CivilDate> listed; // kind 3: the valid dates of its list, in line order
};

// The valid dates of a date list (column random): one compact date text per line, lines ending in
// CR LF; a carriage return anywhere else is dropped as well.
std::vector<CivilDate> listed_holiday_dates(std::string_view random);

// Every holiday's rule, given once; computes dates without reading anything again.
class HolidayCalendar {
public:
    explicit HolidayCalendar(std::vector<HolidayRule> rules);

    // The holiday's occurrence in `year`, kHolidayNoDate when it has none, kHolidayPlaceholder for an
    // in-month rule outside its month, kHolidayDayZero for a rule kind other than 1, 2 or 3. Rules
    // that could never end (an n-th of 0 or less, values out of range, anchors in a cycle) and a fixed
    // 29 February in a common year have no date. A chain of holidays anchored on one another may be
    // of any length: it is followed without recursion.
    CivilDate date(std::int64_t id, int year) const;
    const std::vector<HolidayRule>& rules() const { return rules_; }

private:
    CivilDate compute(std::size_t row, int year) const;
    CivilDate ownDate(const HolidayRule& rule, int year) const;

    std::vector<HolidayRule> rules_;
    std::unordered_map<std::int64_t, std::size_t> index_;
    // Dates already worked out, by (id, year): a holiday's date depends only on the year, and
    // anchored holidays ask for their anchor again and again. Not for use from several threads.
    struct Key {
        std::int64_t id;
        int year;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            // Unsigned: ids may be any 64-bit value, and signed arithmetic must not wrap.
            return std::hash<std::uint64_t>()(std::uint64_t(key.id) * 16411u + std::uint64_t(key.year));
        }
    };
    mutable std::unordered_map<Key, CivilDate, KeyHash> memo_;
};

} // namespace pinvara
