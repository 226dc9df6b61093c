#include "holiday_calendar.h"

#include "records/holiday_kind.h"

namespace pinvara {

namespace {

constexpr int kLast = 5;
constexpr int kDays = 8;
constexpr int kWeeks = 9;
constexpr int kMonths = 10;

constexpr int kOfMonth = 1;
constexpr int kBefore = 2;
constexpr int kAfter = 3;

bool isWeekday(int t2)
{
    return t2 >= 1 && t2 <= 7;
}

// Sunday = 1 .. Saturday = 7, the numbering of the rules' weekdays.
int weekdayNumber(const CivilDate& date)
{
    return date.day_of_week() % 7 + 1;
}

// A fixed day and month in `year`; no date when the day does not exist that year (29 February).
CivilDate fixedInYear(const CivilDate& stored, int year)
{
    if (!stored.valid())
        return kHolidayNoDate;
    const CivilDate placed(year, stored.month(), stored.day());
    return placed.valid() ? placed : kHolidayNoDate;
}

// The n-th day of weekday `weekday` strictly before (direction -1) or after (+1) `anchor`.
CivilDate nthWeekdayFrom(const CivilDate& anchor, int weekday, int n, int direction)
{
    const int current = weekdayNumber(anchor);
    int distance = direction > 0 ? (weekday - current + 7) % 7 : (current - weekday + 7) % 7;
    if (distance == 0)
        distance = 7;
    return anchor.add_days(direction * (distance + 7LL * (n - 1)));
}

CivilDate inMonth(const HolidayRule& h, int year)
{
    if (h.t4 < 1 || h.t4 > 12)
        return kHolidayNoDate;
    const CivilDate first(year, h.t4, 1);
    if (h.t1 == kLast) {
        const CivilDate last(year, h.t4, first.days_in_month());
        if (h.t2 == kDays)
            return last;
        if (!isWeekday(h.t2))
            return kHolidayNoDate;
        return last.add_days(-((weekdayNumber(last) - h.t2 + 7) % 7));
    }
    if (h.t1 < 0 || h.t1 > kLast)
        return kHolidayNoDate;
    const int n = h.t1 == 0 ? h.extra_t1 : h.t1;
    // A 0th or negative occurrence never comes: such a rule has no date rather than a search
    // without end.
    if (n <= 0)
        return kHolidayNoDate;
    CivilDate result;
    if (isWeekday(h.t2)) {
        const int offset = (h.t2 - weekdayNumber(first) + 7) % 7;
        result = first.add_days(offset + 7LL * (n - 1));
    } else if (h.t2 == kDays) {
        result = first.add_days(n - 1LL);
    } else {
        return kHolidayNoDate;
    }
    const CivilDate::Parts parts = result.parts();
    return parts.month == h.t4 && parts.year == year ? result : kHolidayPlaceholder;
}

// Kind 2, every N years from extra_t5, judged by the year of the result.
CivilDate yearlyFilter(const HolidayRule& h, const CivilDate& result, int year)
{
    if (h.t5 == 0 || result == kHolidayNoDate)
        return result;
    if (h.t5 < 0)
        return kHolidayNoDate;
    // The in-month placeholder carries no year of its own; the year asked for decides.
    const int judged = result == kHolidayPlaceholder ? year : result.year();
    if (h.extra_t5 > judged)
        return kHolidayNoDate;
    // In 64 bits: a start year read from a package may be any int.
    return (std::int64_t(judged) - h.extra_t5) % h.t5 == 0 ? result : kHolidayNoDate;
}

// The rule's days, weeks, months or weekdays before or after its anchor.
CivilDate countedFrom(const HolidayRule& h, const CivilDate& anchor)
{
    if (h.t1 < 0)
        return kHolidayNoDate;
    const int n = h.t1 == 0 ? h.extra_t1 : h.t1;
    const int direction = h.t3 == kBefore ? -1 : 1;
    if (isWeekday(h.t2)) {
        // A 0th or negative weekday would never be reached.
        if (n <= 0)
            return kHolidayNoDate;
        return nthWeekdayFrom(anchor, h.t2, n, direction);
    }
    // Counted days, weeks and months: 0 means the anchor itself (Easter Sunday is "0 days after").
    if (n < 0)
        return kHolidayNoDate;
    switch (h.t2) {
    case kDays:
        return anchor.add_days(std::int64_t(direction) * n);
    case kWeeks:
        return anchor.add_days(std::int64_t(direction) * 7 * n);
    case kMonths:
        return anchor.add_months(direction * n);
    default:
        return kHolidayNoDate;
    }
}

// A count that runs past the last (or before the first) day there is gives no date.
CivilDate countFrom(const HolidayRule& h, const CivilDate& anchor)
{
    const CivilDate result = countedFrom(h, anchor);
    return result.valid() ? result : kHolidayNoDate;
}

// A rule that is not counted from another holiday.
CivilDate ruleDate(const HolidayRule& h, int year)
{
    if (h.t3 == kOfMonth)
        return inMonth(h, year);
    if (h.t3 != kBefore && h.t3 != kAfter)
        return kHolidayNoDate;

    CivilDate anchor;
    switch (h.t4) {
    case kAnchorFixedDate:
        anchor = fixedInYear(h.extra_t4_data, year);
        if (anchor == kHolidayNoDate)
            return kHolidayNoDate;
        break;
    case kAnchorWesternEaster:
        anchor = western_easter_date(year);
        break;
    case kAnchorOrthodoxEaster:
        anchor = orthodox_easter_date(year);
        break;
    default:
        return kHolidayNoDate;
    }
    return countFrom(h, anchor);
}

bool isAnchoredOnHoliday(const HolidayRule& h)
{
    return holiday_kind(h) == HolidayKind::kRule && (h.t3 == kBefore || h.t3 == kAfter) &&
           h.t4 == kAnchorHoliday;
}

} // namespace

CivilDate western_easter_date(int year)
{
    // Anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return CivilDate(year, month, day);
}

CivilDate orthodox_easter_date(int year)
{
    // Meeus' Julian computus gives a date of the Julian calendar in March or April.
    const int a = year % 4;
    const int b = year % 7;
    const int c = year % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    // From March on, the Julian calendar lags the Gregorian by the century leap days it keeps:
    // 13 days from 1900 to 2099.
    const int lag = year / 100 - year / 400 - 2;
    return CivilDate(year, month, 1).add_days(day - 1 + lag);
}

std::vector<CivilDate> listed_holiday_dates(std::string_view random)
{
    std::vector<CivilDate> dates;
    std::string cleaned;
    while (!random.empty()) {
        const std::size_t end = random.find('\n');
        std::string_view line = random.substr(0, end);
        random.remove_prefix(end == std::string_view::npos ? random.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) {
            cleaned.assign(line);
            std::erase(cleaned, '\r');
            line = cleaned;
        }
        const CivilDate listed = parse_compact_date(line);
        if (listed.valid())
            dates.push_back(listed);
    }
    return dates;
}

HolidayCalendar::HolidayCalendar(std::vector<HolidayRule> rules) : rules_(std::move(rules))
{
    index_.reserve(rules_.size());
    for (std::size_t i = 0; i < rules_.size(); ++i)
        index_.emplace(rules_[i].id, i);
}

CivilDate HolidayCalendar::date(std::int64_t id, int year) const
{
    const auto it = index_.find(id);
    if (it == index_.end() || year > CivilDate::kYearBound || year < -CivilDate::kYearBound)
        return kHolidayNoDate;
    return compute(it->second, year);
}

CivilDate HolidayCalendar::compute(std::size_t row, int year) const
{
    // A chain of holidays each counted from the next is followed with a list, not by recursion, so
    // that its length is bounded by memory rather than by the stack: first down the chain to a
    // holiday whose date stands on its own (or is known), then back up, each from its anchor.
    std::vector<std::size_t> waiting;
    CivilDate anchor;
    for (std::size_t current = row;;) {
        const HolidayRule& h = rules_[current];
        const Key key{h.id, year};
        if (const auto known = memo_.find(key); known != memo_.end()) {
            anchor = known->second;
            break;
        }
        // Marked as dateless while it is being worked out: a chain of anchors that comes back to this
        // holiday (a cycle) then ends here with no date.
        memo_[key] = kHolidayNoDate;
        if (!isAnchoredOnHoliday(h)) {
            anchor = ownDate(h, year);
            memo_[key] = anchor;
            break;
        }
        waiting.push_back(current);
        const auto next = index_.find(h.extra_t4_id);
        if (next == index_.end()) {
            anchor = kHolidayNoDate; // the anchor holiday is gone
            break;
        }
        current = next->second;
    }
    while (!waiting.empty()) {
        const HolidayRule& h = rules_[waiting.back()];
        waiting.pop_back();
        // The placeholder of an in-month rule and the day-zero of an unknown kind are no dates either.
        const bool dated = anchor.valid() && anchor != kHolidayNoDate && anchor != kHolidayPlaceholder &&
                           anchor != kHolidayDayZero;
        anchor = yearlyFilter(h, dated ? countFrom(h, anchor) : kHolidayNoDate, year);
        memo_[Key{h.id, year}] = anchor;
    }
    return anchor;
}

CivilDate HolidayCalendar::ownDate(const HolidayRule& h, int year) const
{
    switch (holiday_kind(h)) {
    case HolidayKind::kFixedDay:
        return fixedInYear(h.data, year);
    case HolidayKind::kDateList: {
        CivilDate result = kHolidayNoDate;
        for (const CivilDate& listed : h.listed) {
            if (listed.year() == year)
                result = listed; // the last line of the year wins
        }
        return result;
    }
    case HolidayKind::kRule:
        return yearlyFilter(h, ruleDate(h, year), year);
    case HolidayKind::kUnknown:
        break;
    }
    return kHolidayDayZero;
}

} // namespace pinvara
