#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace pinvara {

// A day of the proleptic Gregorian calendar held as its Julian day number, with the rules of
// QDate (there is no year 0, a month step keeps the day when it can and else takes the month's
// last day). The date rules are written over it so that the terminal front, which loads no Qt,
// computes exactly what the windows show.
class CivilDate {
public:
    // Beyond a million years either way there is no date: a rule stepping by huge counts ends there
    // instead of running its arithmetic out of range.
    static constexpr int kYearBound = 1'000'000;

    constexpr CivilDate() = default; // invalid
    // Invalid when there is no such day (year 0, 31 April, 29 February of a common year, a year
    // beyond kYearBound either way).
    constexpr CivilDate(int year, int month, int day)
    {
        if (year == 0 || year > kYearBound || year < -kYearBound || month < 1 || month > 12 || day < 1 ||
            day > days_in_month(year, month))
            return;
        jd_ = julian_from_parts(year, month, day);
    }

    static constexpr CivilDate from_julian_day(std::int64_t julianDay)
    {
        CivilDate date;
        date.jd_ = julianDay;
        return date;
    }
    constexpr bool valid() const { return jd_ != kInvalid; }
    constexpr std::int64_t julian_day() const { return jd_; }

    struct Parts {
        int year = 0, month = 0, day = 0;
    };
    Parts parts() const; // zeros when invalid
    int year() const { return parts().year; }
    int month() const { return parts().month; }
    int day() const { return parts().day; }
    // Monday = 1 .. Sunday = 7; 0 when invalid.
    int day_of_week() const;
    int days_in_month() const;

    // Invalid when the result would lie beyond kYearBound.
    CivilDate add_days(std::int64_t days) const;
    CivilDate add_months(int months) const;
    std::int64_t days_to(const CivilDate& later) const { return later.jd_ - jd_; }

    static constexpr bool is_leap_year(int year)
    {
        if (year < 1)
            ++year; // -1, -5, -9 ... are leap years
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }
    static constexpr int days_in_month(int year, int month)
    {
        constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (month < 1 || month > 12 || year == 0)
            return 0;
        return month == 2 && is_leap_year(year) ? 29 : kLengths[month - 1];
    }

    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
    friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;

private:
    // Division rounding towards negative infinity, as the day-number formulas need.
    static constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b)
    {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
    }
    static constexpr std::int64_t julian_from_parts(int year, int month, int day)
    {
        const std::int64_t y0 = year < 0 ? year + 1 : year; // no year 0: -1 is the year before 1
        const int a = month < 3 ? 1 : 0;
        const std::int64_t y = y0 + 4800 - a;
        const int m = month + 12 * a - 3;
        return day + floor_div(153 * m + 2, 5) - 32045 + 365 * y + floor_div(y, 4) - floor_div(y, 100) +
               floor_div(y, 400);
    }

    static constexpr std::int64_t kInvalid = std::numeric_limits<std::int64_t>::min();
    // The day numbers of 1 January of year -kYearBound and 31 December of year kYearBound.
    static constexpr std::int64_t kFirstDay = -363521074;
    static constexpr std::int64_t kLastDay = 366963925;
    std::int64_t jd_ = kInvalid;
};

// "YYYY-MM-DD" (what the database stores; a longer text gives its first ten characters' date).
// Invalid for anything else.
CivilDate parse_iso_date(std::string_view text);
// Ten characters "YYYY-MM-DD" into out; false (out untouched) for years outside 1000-9999 and invalid
// dates, which the callers with Qt format themselves.
bool write_iso_date(const CivilDate& date, char out[10]);

// A compact date text: day, 0x02, month, 0x02, year in decimal. Invalid when it is not three parts
// forming a valid date (each part may have spaces around it and a sign).
CivilDate parse_compact_date(std::string_view text);

} // namespace pinvara
