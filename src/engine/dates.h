#pragma once

#include "engine/event_recurrence.h"
#include "engine/holiday_calendar.h"

#include <QDate>
#include <QString>

namespace pinvara {

// A holiday without an occurrence in the year asked for.
inline const QDate kNoDate = QDate::fromJulianDay(kHolidayNoDate.julian_day());
// An in-month holiday rule that falls outside its month; the placeholder date of task rows.
inline const QDate kPlaceholderDate = QDate::fromJulianDay(kHolidayPlaceholder.julian_day());
// An event without an occurrence on or after today.
inline const QDate kEventNoDate = QDate::fromJulianDay(kEventNoOccurrence.julian_day());
// What a rule kind other than 1, 2 or 3 yields: day 0 of the automation calendar.
inline const QDate kDayZero = QDate::fromJulianDay(kHolidayDayZero.julian_day());

// Compact date text: day, 0x02, month, 0x02, year, decimal without leading zeros.
QString Date2Text(const QDate& date);
// Invalid QDate when the text is not three parts forming a valid date.
QDate Text2Date(const QString& text);
// The same, for a piece of a longer text (one line of a holiday's date list) without copying it.
QDate Text2Date(QStringView text);

// "yyyy-MM-dd", the form dates are stored and printed in; empty for an invalid date.
QString iso_date_text(const QDate& date);

// Sunday = 1 .. Saturday = 7.
int weekday_number(const QDate& date);
QString nume_luna(int month);
QString nume_zi(int weekday);

// Display text of a date in the style of the setting format_data (0, 1 or 2).
QString formateaza_data(const QDate& date, const QString& format);
QString formateaza_data(const QDate& date, const QString& format, int style);

// The language text of key with the value at its "*" (ordinal suffix for "*th").
QString text_cu_numar(const QString& key, const QString& value);
QString text_cu_numar(const QString& key, qint64 value);

// Age between datain and today: whole years, or years, months and days.
QString calcDate(const QDate& datain, bool lung, const QDate& today);

QString zodie(int day, int month);
int index_zodie(int day, int month);

// The date as it falls in `year` for a stored day-and-month date (29 February -> 28 in common years).
QDate day_month_in_year(const QDate& stored, int year);
// Next birthday, today included.
QDate urmatoarea_aniversare(const QDate& stored, const QDate& today);
// "urm_aniv_azi" / "urm_aniv_maine" / "urm_aniv_peste_x_zile" for the days until the next birthday.
QString urmatoarea_aniversare_text(const QDate& stored, const QDate& today);

// "azi", "maine", "peste_x_zile" (n), "acum_x_zile" (-n) for date - today.
QString relative_day_text(const QDate& date, const QDate& today);
// formateaza_data(date, "dd mmmm yyyy") + " (" + relative phrase, azi/maine in lower case + ")".
QString date_with_relative_day(const QDate& date, const QDate& today);

} // namespace pinvara
