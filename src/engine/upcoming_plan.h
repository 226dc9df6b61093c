#pragma once

#include "engine/civil_date.h"
#include "engine/holiday_calendar.h"

#include <optional>
#include <vector>

namespace pinvara {

// What the upcoming lists ask of the stored rows, worked out without Qt so that the windows and the
// terminal front build the same lists. Birthdays are stored in the leap year 2000.

// Birthdays stored in [from, to] whose notice day is on or before noticeBy, dated in `year`; those
// stored on `except` (when valid) are left out.
struct BirthdaysInNotice {
    CivilDate from, to;
    int year = 0;
    CivilDate except;
    CivilDate noticeBy;
};
// Birthdays stored on `stored` whose notice day is on or before noticeBy, dated shownOn.
struct BirthdaysStoredOn {
    CivilDate stored, noticeBy, shownOn;
};
struct BirthdaysDue {
    std::vector<BirthdaysInNotice> inNotice;
    std::optional<BirthdaysStoredOn> leapDay; // 29 February in a common year
};
// The birthdays whose notice window holds today.
BirthdaysDue birthdays_due(const CivilDate& today);

// The holiday's dates within `noticeDays` from today: this year's, and on 23-31 December next year's.
std::vector<CivilDate> holiday_dates_due(const HolidayCalendar& holidays, std::int64_t id,
                                         const CivilDate& today, int noticeDays);

// The date task reminders are listed on: the first 1 January on or after today, so they sort after
// nearly everything.
CivilDate task_alert_date(const CivilDate& today);

// Birthdays stored in [from, to), dated in `year`; those stored on leapDay are dated leapDayShown.
struct BirthdaysOfMonth {
    CivilDate from, to;
    int year = 0;
    CivilDate leapDay, leapDayShown;
};
BirthdaysOfMonth birthdays_of_month(int month, int year);

// The holiday's date in the month that begins on `first`, or an invalid date.
CivilDate holiday_date_in_month(const HolidayCalendar& holidays, std::int64_t id, const CivilDate& first);

// The holiday's date in `year` as the list of the year's holidays shows it, or an invalid date: none
// that year, before 1900, or an in-month rule that falls outside its month (but in 2000, whose 1
// January stands for it).
CivilDate holiday_date_of_year(const HolidayCalendar& holidays, const HolidayRule& holiday, int year);

} // namespace pinvara
