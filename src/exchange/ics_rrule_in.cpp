#include "ics_rrule_in.h"

#include "records/holiday_kind.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pinvara {

namespace {

// The values of one BY list, which libical ends with ICAL_RECURRENCE_ARRAY_MAX unless it is full.
template <std::size_t N> std::vector<int> listOf(const short (&values)[N])
{
    std::vector<int> list;
    for (std::size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list.push_back(values[i]);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Sunday = 1 to Saturday = 7, as both libical and the holiday rules count.
int weekdayOf(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

struct Parts {
    std::vector<int> days;      // encoded BYDAY values
    std::vector<int> monthDays; // BYMONTHDAY
    std::vector<int> months;    // BYMONTH
    std::vector<int> setPos;    // BYSETPOS
    bool other = false;         // BYYEARDAY, BYWEEKNO or RSCALE: never a rhythm here
    int interval = 1;
};

Parts partsOf(const icalrecurrencetype& rule)
{
    Parts p;
    p.days = listOf(rule.by_day);
    p.monthDays = listOf(rule.by_month_day);
    p.months = listOf(rule.by_month);
    p.setPos = listOf(rule.by_set_pos);
    p.other = !listOf(rule.by_year_day).empty() || !listOf(rule.by_week_no).empty() || rule.rscale != nullptr;
    p.interval = rule.interval > 0 ? rule.interval : 1;
    return p;
}

// BYDAY values without a position (MO, not 2MO), as weekdays; nullopt when one has a position.
std::optional<std::vector<int>> plainWeekdays(const std::vector<int>& days)
{
    std::vector<int> weekdays;
    for (int day : days) {
        if (icalrecurrencetype_day_position(short(day)) != 0)
            return std::nullopt;
        weekdays.push_back(int(icalrecurrencetype_day_day_of_week(short(day))));
    }
    std::sort(weekdays.begin(), weekdays.end());
    weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
    return weekdays;
}

// The "last of 28..d" form that says "day d, or the month's last day when shorter".
bool isClampedDay(const Parts& p, int day)
{
    if (p.setPos != std::vector<int>{-1} || day < 29 || day > 31)
        return false;
    std::vector<int> expected;
    for (int d = 28; d <= day; ++d)
        expected.push_back(d);
    return p.monthDays == expected;
}

// Weekly events for each weekday of a WEEKLY rule: the first date of each weekday on or after
// `first` in a week the interval keeps (weeks begin on `weekStart`).
QList<QDate> weeklyFirsts(const std::vector<int>& weekdays, const QDate& first, int interval, int weekStart)
{
    const int startOffset = (weekdayOf(first) - weekStart + 7) % 7;
    const QDate weekBegins = first.addDays(-startOffset);
    QList<QDate> firsts;
    for (int weekday : weekdays) {
        QDate date = weekBegins.addDays((weekday - weekStart + 7) % 7);
        if (date < first)
            date = date.addDays(7LL * interval);
        firsts.append(date);
    }
    std::sort(firsts.begin(), firsts.end());
    return firsts;
}

std::optional<IcsRhythm> weekly(const Parts& p, const QDate& first, int weekStart)
{
    if (!p.monthDays.empty() || !p.months.empty() || !p.setPos.empty())
        return std::nullopt;
    const std::optional<std::vector<int>> weekdays = plainWeekdays(p.days);
    if (!weekdays)
        return std::nullopt;
    const EventKind tip = p.interval == 1 ? EventKind::kWeekly : EventKind::kEveryNWeeks;
    const int n = p.interval == 1 ? 0 : p.interval;
    if (weekdays->empty())
        return IcsRhythm{tip, n, {first}};
    // The first date itself must be one of the rule's dates, else the rule and the event disagree.
    if (!std::binary_search(weekdays->begin(), weekdays->end(), weekdayOf(first)))
        return std::nullopt;
    return IcsRhythm{tip, n, weeklyFirsts(*weekdays, first, p.interval, weekStart)};
}

std::optional<IcsRhythm> monthly(const Parts& p, const QDate& first)
{
    if (!p.days.empty() || !p.months.empty())
        return std::nullopt;
    const int day = first.day();
    bool same = false;
    if (p.monthDays.empty() && p.setPos.empty())
        same = day <= 28; // later days are skipped by months without them, which no rhythm does
    else if (p.setPos.empty() && p.monthDays.size() == 1)
        same = (p.monthDays[0] == day && day <= 28) || (p.monthDays[0] == -1 && day == 31);
    else
        same = isClampedDay(p, day);
    if (!same)
        return std::nullopt;
    if (p.interval == 1)
        return IcsRhythm{EventKind::kMonthly, 0, {first}};
    return IcsRhythm{EventKind::kEveryNMonths, p.interval, {first}};
}

std::optional<IcsRhythm> yearly(const Parts& p, const QDate& first)
{
    if (!p.days.empty())
        return std::nullopt;
    const bool leapDay = first.month() == 2 && first.day() == 29;
    bool same = false;
    if (p.setPos.empty())
        same = !leapDay && (p.months.empty() || p.months == std::vector<int>{first.month()}) &&
               (p.monthDays.empty() || p.monthDays == std::vector<int>{first.day()});
    else
        same = leapDay && p.months == std::vector<int>{2} && isClampedDay(p, 29);
    if (!same)
        return std::nullopt;
    if (p.interval == 1)
        return IcsRhythm{EventKind::kYearly, 0, {first}};
    // Twelve months clamp 29 February exactly as a yearly step does.
    return IcsRhythm{EventKind::kEveryNMonths, 12 * p.interval, {first}};
}

} // namespace

std::optional<IcsRhythm> rhythm_of_rule(const icalrecurrencetype& rule, const QDate& first)
{
    if (!first.isValid())
        return std::nullopt;
    const Parts p = partsOf(rule);
    if (p.other)
        return std::nullopt;
    const int weekStart = rule.week_start >= ICAL_SUNDAY_WEEKDAY && rule.week_start <= ICAL_SATURDAY_WEEKDAY
                              ? int(rule.week_start)
                              : int(ICAL_MONDAY_WEEKDAY);
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        if (p.days.empty() && p.monthDays.empty() && p.months.empty() && p.setPos.empty())
            return IcsRhythm{EventKind::kEveryNDays, p.interval, {first}};
        // Every day of some weekdays is those weekdays every week.
        if (p.interval == 1)
            return weekly(p, first, weekStart);
        return std::nullopt;
    case ICAL_WEEKLY_RECURRENCE:
        return weekly(p, first, weekStart);
    case ICAL_MONTHLY_RECURRENCE:
        return monthly(p, first);
    case ICAL_YEARLY_RECURRENCE:
        return yearly(p, first);
    default:
        return std::nullopt;
    }
}

std::optional<Holiday> holiday_of_rule(const icalrecurrencetype& rule, const QDate& first)
{
    if (!first.isValid() || rule.freq != ICAL_YEARLY_RECURRENCE || rule.count > 0 ||
        !icaltime_is_null_time(rule.until))
        return std::nullopt;
    const Parts p = partsOf(rule);
    if (p.other)
        return std::nullopt;
    const std::vector<int> month = p.months.empty() ? std::vector<int>{first.month()} : p.months;
    if (month.size() != 1 || month[0] != first.month())
        return std::nullopt;
    Holiday h;
    h.t3 = 1;
    h.t4 = month[0];
    if (p.interval > 1) {
        h.t5 = p.interval;
        h.extra_t5 = first.year();
    }
    const bool fixedDay = p.days.empty() && p.setPos.empty() &&
                          (p.monthDays.empty() || p.monthDays == std::vector<int>{first.day()});
    if (fixedDay) {
        if (first.month() == 2 && first.day() == 29)
            return std::nullopt; // a day that most years lack: the caller keeps its dates
        if (p.interval == 1) {
            Holiday fixed;
            fixed.tip = stored_holiday_kind(HolidayKind::kFixedDay);
            fixed.data = QDate(2000, first.month(), first.day());
            return fixed;
        }
        h.tip = stored_holiday_kind(HolidayKind::kRule);
        h.t1 = 0;
        h.extra_t1 = first.day();
        h.t2 = 8;
        return h;
    }
    h.tip = stored_holiday_kind(HolidayKind::kRule);
    if (p.days.empty() && p.setPos.empty() && p.monthDays == std::vector<int>{-1}) {
        h.t1 = 5; // the last day of the month
        h.t2 = 8;
        return h;
    }
    if (!p.monthDays.empty() || p.days.size() != 1)
        return std::nullopt;
    int position = icalrecurrencetype_day_position(short(p.days[0]));
    const int weekday = int(icalrecurrencetype_day_day_of_week(short(p.days[0])));
    if (position == 0 && p.setPos.size() == 1)
        position = p.setPos[0]; // BYDAY=TH;BYSETPOS=4 says the fourth Thursday too
    else if (!p.setPos.empty())
        return std::nullopt;
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    h.t2 = weekday;
    if (position >= 1 && position <= 4)
        h.t1 = position;
    else if (position == 5) {
        // A fifth weekday that a month lacks gives no date that year, in both.
        h.t1 = 0;
        h.extra_t1 = 5;
    } else if (position == -1)
        h.t1 = 5;
    else
        return std::nullopt;
    return h;
}

namespace {

// The n-th (n > 0) or n-th from the end (n < 0) weekday of a month; invalid when the month has none.
QDate nthWeekday(int year, int month, int weekday, int n)
{
    const QDate firstDay(year, month, 1);
    const int days = firstDay.daysInMonth();
    if (n > 0) {
        const int offset = (weekday - weekdayOf(firstDay) + 7) % 7;
        const int day = 1 + offset + 7 * (n - 1);
        return day <= days ? QDate(year, month, day) : QDate();
    }
    const QDate lastDay(year, month, days);
    const int offset = (weekdayOf(lastDay) - weekday + 7) % 7;
    const int day = days - offset - 7 * (-n - 1);
    return day >= 1 ? QDate(year, month, day) : QDate();
}

} // namespace

std::optional<QList<QDate>> monthly_weekday_dates(const icalrecurrencetype& rule, const QDate& first,
                                                  const QDate& horizon, int cap, bool* complete)
{
    if (rule.freq != ICAL_MONTHLY_RECURRENCE || !first.isValid())
        return std::nullopt;
    const Parts p = partsOf(rule);
    if (p.other || !p.monthDays.empty() || !p.months.empty() || p.days.size() != 1 ||
        !listOf(rule.by_hour).empty() || !listOf(rule.by_minute).empty() || !listOf(rule.by_second).empty())
        return std::nullopt;
    int position = icalrecurrencetype_day_position(short(p.days[0]));
    const int weekday = int(icalrecurrencetype_day_day_of_week(short(p.days[0])));
    if (position == 0 && p.setPos.size() == 1)
        position = p.setPos[0];
    else if (!p.setPos.empty())
        return std::nullopt;
    if (position == 0 || position > 5 || position < -5 || weekday < 1 || weekday > 7)
        return std::nullopt;
    // The first date must be one of the rule's: COUNT counts from it.
    if (nthWeekday(first.year(), first.month(), weekday, position) != first)
        return std::nullopt;
    const bool hasUntil = !icaltime_is_null_time(rule.until);
    const QDate until = hasUntil ? QDate(rule.until.year, rule.until.month, rule.until.day) : QDate();
    QList<QDate> dates;
    *complete = true;
    for (std::int64_t k = 0;; k += p.interval) {
        const std::int64_t month = first.year() * 12LL + (first.month() - 1) + k;
        const QDate date = nthWeekday(int(month / 12), int(month % 12) + 1, weekday, position);
        if (hasUntil && QDate(int(month / 12), int(month % 12) + 1, 1) > until)
            break;
        if (!date.isValid())
            continue; // a fifth weekday the month lacks
        if (hasUntil && date > until)
            break;
        if (date > horizon || int(dates.size()) >= cap) {
            *complete = false;
            break;
        }
        dates.append(date);
        if (rule.count > 0 && dates.size() >= rule.count)
            break;
    }
    return dates;
}

icalrecurrencetype parse_rrule(const char* text)
{
    icalrecurrencetype rule = icalrecurrencetype_from_string(text);
    if (rule.rscale) {
        // Another calendar system: no rhythm of ours counts in it.
        icalmemory_free_buffer(rule.rscale);
        rule.rscale = nullptr;
        rule.freq = ICAL_NO_RECURRENCE;
    }
    return rule;
}

} // namespace pinvara
