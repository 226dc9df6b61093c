/*
 * Turns Julian day numbers back into year, month and day, steps dates by days and months, and
 * reads and writes the two date texts. parts() inverts julian_from_parts from the header; month
 * stepping goes through both, so they must agree on moving negative years past the missing year 0.
 * Every operation checks valid() first and gives an invalid date or zeros for an invalid one, so
 * an invalid date stays invalid through any chain of steps.
 */
#include "civil_date.h"

namespace pinvara {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal int with an optional sign and spaces around it, as a number box would take it.
bool readInt(std::string_view text, int* value)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
        // Stops once the magnitude passes 2147483648, the largest a signed int can reach, so n
        // cannot overflow on a long run of digits.
        if (n > std::int64_t(INT32_MAX) + 1)
            return false;
    }
    n = negative ? -n : n;
    // A positive 2147483648 is refused here; with a minus sign it fits, as INT32_MIN.
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    *value = int(n);
    return true;
}

// Compile-time checks that kFirstDay and kLastDay in the header are the day numbers the formula
// gives for the two bound years.
static_assert(CivilDate(-CivilDate::kYearBound, 1, 1).julian_day() == -363521074);
static_assert(CivilDate(CivilDate::kYearBound, 12, 31).julian_day() == 366963925);

} // namespace

CivilDate::Parts CivilDate::parts() const
{
    if (!valid())
        return {};
    // Example, day 2451545: a 2483589, b 67, c 36465, d 99, e 306, m 10, so y = 6700 + 99 - 4800 +
    // 1 = 2000, month 10 + 3 - 12 = 1, day 306 - 306 + 1 = 1, giving 1 January 2000; m counts
    // months from March, and floor_div(m, 10) moves January and February into the next year.
    const std::int64_t a = jd_ + 32044;
    const std::int64_t b = floor_div(4 * a + 3, 146097);
    const std::int64_t c = a - floor_div(146097 * b, 4);
    const std::int64_t d = floor_div(4 * c + 3, 1461);
    const std::int64_t e = c - floor_div(1461 * d, 4);
    const std::int64_t m = floor_div(5 * e + 2, 153);
    const std::int64_t y = 100 * b + d - 4800 + floor_div(m, 10);
    Parts parts;
    // y has a year 0; shifting non-positive years down one gives -1 for the year before 1.
    parts.year = int(y > 0 ? y : y - 1);
    parts.month = int(m + 3 - 12 * floor_div(m, 10));
    parts.day = int(e - floor_div(153 * m + 2, 5) + 1);
    return parts;
}

int CivilDate::day_of_week() const
{
    if (!valid())
        return 0;
    // A day number divisible by 7 is a Monday; C++ remainders of negative numbers are negative,
    // hence the shifted form: day -1 gives 0 + 7 = 7, Sunday, and 2451545 gives 5 + 1 = 6,
    // Saturday.
    return int(jd_ >= 0 ? jd_ % 7 + 1 : (jd_ + 1) % 7 + 7);
}

int CivilDate::days_in_month() const
{
    const Parts p = parts();
    // Zero for an invalid date.
    return valid() ? days_in_month(p.year, p.month) : 0;
}

CivilDate CivilDate::add_days(std::int64_t days) const
{
    // Compared before adding: days may be anything a rule field multiplies out to.
    if (!valid() || jd_ < kFirstDay || jd_ > kLastDay || days > kLastDay - jd_ || days < kFirstDay - jd_)
        return {};
    // Reached only when jd_ + days lies within kFirstDay..kLastDay; the tests are written as
    // differences from jd_, which may hold any number from_julian_day was given, so no sum
    // overflows.
    return from_julian_day(jd_ + days);
}

CivilDate CivilDate::add_months(int months) const
{
    if (!valid())
        return {};
    if (months == 0)
        return *this;
    // Years step by months / 12 and months by months % 12, both truncating toward zero, so -14 is
    // one year and two months back, with a carry when the month leaves 1..12.
    Parts p = parts();
    const int oldYear = p.year;
    // A date made by from_julian_day can lie beyond the bound; it is not stepped, which keeps the
    // year arithmetic in int range.
    if (oldYear > kYearBound || oldYear < -kYearBound)
        return {};
    p.year += months / 12; // |months / 12| < 2^28: no overflow from a year within the bound
    p.month += months % 12;
    if (p.month < 1) {
        p.month += 12;
        --p.year;
    } else if (p.month > 12) {
        p.month -= 12;
        ++p.year;
    }
    // Crossing the missing year 0 takes one year more.
    if (oldYear > 0 && p.year <= 0)
        --p.year;
    else if (oldYear < 0 && p.year >= 0)
        ++p.year;
    const int last = days_in_month(p.year, p.month);
    // The day is clamped to the target month's last day: 31 January 2001 plus one month gives 28
    // February 2001; a year past the bound makes the constructor return an invalid date.
    return CivilDate(p.year, p.month, p.day < last ? p.day : last);
}

CivilDate parse_iso_date(std::string_view text)
{
    // No sign is read, so years run 0000 to 9999, and 0000 comes out invalid through the
    // constructor.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return {};
    const auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // -1 is below any field value, so one non-digit rejects the whole text below.
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return CivilDate(year, month, day);
}

bool write_iso_date(const CivilDate& date, char out[10])
{
    const CivilDate::Parts p = date.parts();
    // Four digits fit only years 1000 to 9999; nothing is written before this check, so out is
    // untouched on false.
    if (!date.valid() || p.year < 1000 || p.year > 9999)
        return false;
    const auto put = [out](int at, int value, int width) {
        // Digits go from the right, and leading positions take zeros: month 3 becomes 03.
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
    };
    put(0, p.year, 4);
    out[4] = '-';
    put(5, p.month, 2);
    out[7] = '-';
    put(8, p.day, 2);
    return true;
}

// Example: 31, 4 and 2021 separated by 0x02 read as 31 April 2021, which the constructor rejects
// because April has 30 days.
CivilDate parse_compact_date(std::string_view text)
{
    constexpr char kSeparator = '\x02';
    int values[3];
    for (int part = 0; part < 3; ++part) {
        // The first two parts end at the next separator; the third takes the rest, so a further
        // separator makes the year fail readInt.
        const std::size_t end = part < 2 ? text.find(kSeparator) : text.size();
        if (end == std::string_view::npos || !readInt(text.substr(0, end), &values[part]))
            return {};
        text.remove_prefix(part < 2 ? end + 1 : end);
    }
    // The parts come day, month, year, the reverse of the constructor's order.
    return CivilDate(values[2], values[1], values[0]);
}

} // namespace pinvara
