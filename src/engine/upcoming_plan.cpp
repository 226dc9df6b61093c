#include "upcoming_plan.h"

#include "records/holiday_kind.h"

namespace pinvara {

namespace {

constexpr int kBirthdayYear = 2000;
constexpr CivilDate kLeapDay(kBirthdayYear, 2, 29);
// A contact's notice starts 0 to 7 days before the birthday. Bounding the birthday by it turns the
// window test into a short range of the birthday index instead of a walk over half the contacts.
constexpr int kMaxNoticeDays = 7;

bool inNotice(const CivilDate& date, const CivilDate& today, int noticeDays)
{
    if (!date.valid() || date == kHolidayNoDate)
        return false;
    const std::int64_t days = today.days_to(date);
    return days >= 0 && days <= noticeDays;
}

} // namespace

BirthdaysDue birthdays_due(const CivilDate& today)
{
    BirthdaysDue due;
    const CivilDate::Parts t = today.parts();
    const CivilDate t00(kBirthdayYear, t.month, t.day);
    const bool commonYear = !CivilDate::is_leap_year(t.year);
    const CivilDate feb28(kBirthdayYear, 2, 28);
    // In a common year a notice day of 29 February (a 1 March birthday with a day's notice) is read
    // as 28 February, as the birthday itself is: on 28 February it has begun.
    const CivilDate noticeBegun = commonYear && t00 == feb28 ? t00.add_days(1) : t00;
    // In a common year a 29 February birthday is kept on 28 February, notice day included: it is
    // left to its own pass.
    due.inNotice.push_back(
        {t00, t00.add_days(kMaxNoticeDays), t.year, commonYear ? kLeapDay : CivilDate(), noticeBegun});
    if (commonYear && t00 <= feb28) {
        // Read as 28 February, its notice day moves back with it: alarma - 1 <= today.
        due.leapDay = BirthdaysStoredOn{kLeapDay, t00.add_days(1), CivilDate(t.year, 2, 28)};
    }
    // 23-31 December: early-January birthdays whose notice starts in December keep their notice
    // day in 1999.
    if (t.month == 12 && t.day > 22) {
        const CivilDate t99(kBirthdayYear - 1, 12, t.day);
        due.inNotice.push_back({t99, t99.add_days(kMaxNoticeDays), t.year + 1, CivilDate(), t99});
    }
    return due;
}

std::vector<CivilDate> holiday_dates_due(const HolidayCalendar& holidays, std::int64_t id,
                                         const CivilDate& today, int noticeDays)
{
    std::vector<CivilDate> dates;
    const CivilDate::Parts t = today.parts();
    const CivilDate date = holidays.date(id, t.year);
    if (inNotice(date, today, noticeDays))
        dates.push_back(date);
    // On 23-31 December the notice window reaches into next year, whose dates are computed too.
    if (t.month == 12 && t.day > 22) {
        const CivilDate next = holidays.date(id, t.year + 1);
        if (next != date && inNotice(next, today, noticeDays))
            dates.push_back(next);
    }
    return dates;
}

CivilDate task_alert_date(const CivilDate& today)
{
    const CivilDate::Parts t = today.parts();
    return t.month == 1 && t.day == 1 ? today : CivilDate(t.year + 1, 1, 1);
}

BirthdaysOfMonth birthdays_of_month(int month, int year)
{
    const CivilDate first(kBirthdayYear, month, 1);
    const CivilDate leapDayShown =
        CivilDate::is_leap_year(year) ? CivilDate(year, 2, 29) : CivilDate(year, 2, 28);
    return {first, first.add_months(1), year, kLeapDay, leapDayShown};
}

CivilDate holiday_date_in_month(const HolidayCalendar& holidays, std::int64_t id, const CivilDate& first)
{
    const CivilDate::Parts month = first.parts();
    const CivilDate date = holidays.date(id, month.year);
    const CivilDate::Parts p = date.parts();
    if (date.valid() && date != kHolidayNoDate && p.year == month.year && p.month == month.month)
        return date;
    return {};
}

CivilDate holiday_date_of_year(const HolidayCalendar& holidays, const HolidayRule& holiday, int year)
{
    const CivilDate date = holidays.date(holiday.id, year);
    if (!date.valid() || date == kHolidayNoDate || date < CivilDate(1900, 1, 1))
        return {};
    // An in-month rule that falls outside its month has no date this year.
    if (date == kHolidayPlaceholder && holiday_kind(holiday) == HolidayKind::kRule && holiday.t3 == 1 &&
        year != 2000)
        return {};
    return date;
}

} // namespace pinvara
