#pragma once

#include "engine/civil_date.h"

#include <QDate>

namespace pinvara {

// Both hold a Julian day number, so the conversions are exact.
inline CivilDate to_civil(const QDate& date)
{
    return date.isValid() ? CivilDate::from_julian_day(date.toJulianDay()) : CivilDate();
}

inline QDate to_qdate(const CivilDate& date)
{
    return date.valid() ? QDate::fromJulianDay(date.julian_day()) : QDate();
}

} // namespace pinvara
