#include "event_recurrence.h"

#include <algorithm>

namespace pinvara {

namespace {

using enum EventKind;

bool repeats(const EventRule& event)
{
    return event.tip >= kWeekly && event.tip <= kEveryNMonths;
}

// Days between two occurrences for the kinds that step by days; 0 when the event does not move.
std::int64_t dayStep(const EventRule& event)
{
    switch (event.tip) {
    case kWeekly:
        return 7;
    case kEveryNDays:
        return event.repetare > 0 ? event.repetare : 0;
    case kEveryNWeeks:
        return event.repetare > 0 ? 7LL * event.repetare : 0;
    default:
        return 0;
    }
}

// Months between two occurrences for the kinds that step by months; 0 when the event does not move.
int monthStep(const EventRule& event)
{
    switch (event.tip) {
    case kMonthly:
        return 1;
    case kYearly:
        return 12; // a year step clamps 29 February like twelve month steps do
    case kEveryNMonths:
        return event.repetare > 0 ? event.repetare : 0;
    default:
        return 0;
    }
}

// A date as months counted from year 0 and a day of month; one conversion instead of three.
struct MonthAndDay {
    std::int64_t month = 0;
    int day = 0;
};

MonthAndDay monthAndDay(const CivilDate& date)
{
    const CivilDate::Parts p = date.parts();
    return {12LL * p.year + (p.month - 1), p.day};
}

int yearOfIndex(std::int64_t index)
{
    return int(index / 12);
}

int monthOfIndex(std::int64_t index)
{
    return int(index % 12) + 1;
}

// The k-th occurrence (k >= 0) of an event stepped by `step` months from `first`: counted from the
// first date and clamped to the target month's last day, so a day cut short by one month comes
// back in the next (31 January, 28 February, 31 March).
CivilDate monthOccurrence(const MonthAndDay& first, int step, std::int64_t k)
{
    const std::int64_t target = first.month + k * step;
    const int year = yearOfIndex(target), month = monthOfIndex(target);
    return CivilDate(year, month, std::min(first.day, CivilDate::days_in_month(year, month)));
}

// The occurrence after `date`, which is itself an occurrence. Month steps are counted again from
// the first date: stepping from a clamped occurrence would carry the shorter day on.
CivilDate occurrenceAfter(const EventRule& event, const CivilDate& date)
{
    if (const std::int64_t days = dayStep(event))
        return date.add_days(days);
    if (monthStep(event))
        return next_occurrence(event, date.add_days(1));
    return {};
}

CivilDate effectiveEnd(const EventRule& event)
{
    return repeats(event) && event.hasEnd ? event.end : CivilDate();
}

} // namespace

CivilDate next_occurrence(const EventRule& event, const CivilDate& from)
{
    if (!event.first.valid() || !from.valid())
        return {};
    if (event.first >= from)
        return event.first;
    if (!repeats(event))
        return {};
    if (const std::int64_t step = dayStep(event)) {
        const std::int64_t behind = event.first.days_to(from);
        const std::int64_t steps = (behind + step - 1) / step;
        return event.first.add_days(steps * step);
    }
    if (const int step = monthStep(event)) {
        const MonthAndDay first = monthAndDay(event.first);
        const std::int64_t behind = monthAndDay(from).month - first.month;
        std::int64_t k = std::max<std::int64_t>(1, (behind + step - 1) / step);
        CivilDate candidate = monthOccurrence(first, step, k);
        if (candidate < from)
            candidate = monthOccurrence(first, step, ++k);
        return candidate;
    }
    return {}; // kinds 3-5 without a positive interval stay on their first date
}

bool is_current_event(const EventRule& event, const CivilDate& today, CivilDate* occurrence)
{
    const CivilDate end = effectiveEnd(event);
    if (end.valid() && end < today)
        return false;
    const CivilDate next = next_occurrence(event, today);
    if (!next.valid() || (end.valid() && next > end))
        return false;
    // Compared as a distance in 64 bits: negating an alarm of INT_MIN would overflow.
    if (today.days_to(next) > event.alarma)
        return false;
    if (occurrence)
        *occurrence = next;
    return true;
}

std::vector<CivilDate> occurrences_between(const EventRule& event, const CivilDate& from, const CivilDate& to)
{
    std::vector<CivilDate> dates;
    CivilDate last = to;
    const CivilDate end = effectiveEnd(event);
    if (end.valid() && end < last)
        last = end;
    for (CivilDate date = next_occurrence(event, from); date.valid() && date <= last;
         date = repeats(event) ? occurrenceAfter(event, date) : CivilDate())
        dates.push_back(date);
    return dates;
}

std::vector<CivilDate> coming_occurrences(const EventRule& event, const CivilDate& from, int count)
{
    std::vector<CivilDate> dates;
    const CivilDate end = effectiveEnd(event);
    for (CivilDate date = next_occurrence(event, from); date.valid() && int(dates.size()) < count;
         date = repeats(event) ? occurrenceAfter(event, date) : CivilDate()) {
        if (end.valid() && date > end)
            break;
        dates.push_back(date);
    }
    return dates;
}

} // namespace pinvara
