/*
 * Turns dates into the program's texts and back: the compact day-month-year text with 0x02
 * separators, named formats chosen by the date-style setting, ages, zodiac signs, anniversaries
 * and how far a day lies from today. Month, weekday and zodiac names and all phrases come from
 * lang() by key, so the wording follows the loaded language. The compact text is read by the
 * Qt-free parse_compact_date through a Julian day conversion, so the terminal front and the
 * windows read it alike. The anniversary helpers place a stored day and month in a given year,
 * moving 29 February to 28 February in common years.
 */
#include "dates.h"

#include "engine/civil_date_qt.h"

#include "core/language.h"
#include "core/settings.h"
#include "store/database.h"

#include <QStringList>

namespace pinvara {

namespace {

// Must match the separator that parse_compact_date splits on.
const QChar kCompactSeparator(0x02);

// Indexed by month - 1.
const char* const kMonthKeys[] = {"ln_ian", "ln_feb", "ln_mar", "ln_apr", "ln_mai", "ln_iun",
                                  "ln_iul", "ln_aug", "ln_sep", "ln_oct", "ln_nov", "ln_dec"};
// Indexed by weekday_number - 1, so Sunday comes first.
const char* const kWeekdayKeys[] = {"duminica", "luni", "marti", "miercuri", "joi", "vineri", "sambata"};

// An inclusive span of days within one year, the language key of its sign and the number
// index_zodie returns.
struct ZodiacRange {
    int fromMonth, fromDay, toMonth, toDay;
    const char* key;
    int number;
};

// Checked in this order; Capricorn is split at the year end.
const ZodiacRange kZodiac[] = {
    {3, 21, 4, 20, "z_berbec", 1},      {4, 21, 5, 20, "z_taur", 2},
    {5, 21, 6, 20, "z_gemeni", 3},      {6, 21, 7, 20, "z_rac", 4},
    {7, 21, 8, 20, "z_leu", 5},         {8, 21, 9, 20, "z_fecioara", 6},
    {9, 21, 10, 20, "z_balanta", 7},    {10, 21, 11, 20, "z_scorpion", 8},
    {11, 21, 12, 20, "z_sagetator", 9}, {12, 21, 12, 31, "z_capricorn", 10},
    {1, 1, 1, 20, "z_capricorn", 10},   {1, 21, 2, 20, "z_varsator", 11},
    {2, 21, 3, 20, "z_pesti", 12},
};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

const ZodiacRange* zodiacOf(int day, int month)
{
    // A day past the end of its month counts as that month's last day, as the editors' lists allow.
    const QDate placed = QDate(2000, 1, 1).addDays(day - 1).addMonths(month - 1);
    // Example: day 31 of month 4 is 1 January + 30 days = 31 January, + 3 months = 30 April
    // (addMonths clamps), which falls in the 21 April to 20 May span.
    for (const ZodiacRange& range : kZodiac) {
        if (placed >= QDate(2000, range.fromMonth, range.fromDay) &&
            placed <= QDate(2000, range.toMonth, range.toDay))
            return &range;
    }
    // Reached when the placed day leaves 2000, as with month 13 or day 0 of January.
    return nullptr;
}

// English ordinal suffix: 11, 12 and 13 (also 111, 212 ...) take th, otherwise the last digit
// decides: 21 gives st, 22 nd, 103 rd; text that is not an integer takes th.
QString ordinalSuffix(const QString& number)
{
    bool ok = false;
    const qint64 value = number.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("th");
    const qint64 lastTwo = (value < 0 ? -value : value) % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return QStringLiteral("th");
    switch (lastTwo % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace

// No leading zeros: 5 March 2021 becomes 5, 3 and 2021 joined by 0x02; Text2Date reads it back.
QString Date2Text(const QDate& date)
{
    return QString::number(date.day()) + kCompactSeparator + QString::number(date.month()) +
           kCompactSeparator + QString::number(date.year());
}

QDate Text2Date(const QString& text)
{
    return Text2Date(QStringView(text));
}

// The parser works on bytes; 0x02 stays one byte in UTF-8, and any non-ASCII character fails as a
// non-digit.
QDate Text2Date(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return to_qdate(parse_compact_date(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
}

QString iso_date_text(const QDate& date)
{
    return sql_date(date);
}

// Qt counts Monday 1 .. Sunday 7; % 7 + 1 turns that into Sunday 1 .. Saturday 7, matching
// kWeekdayKeys: Sunday 7 gives 1, Monday 1 gives 2.
int weekday_number(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

QString nume_luna(int month)
{
    if (month < 1 || month > 12)
        return {};
    return lang(QLatin1String(kMonthKeys[month - 1]));
}

QString nume_zi(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return {};
    return lang(QLatin1String(kWeekdayKeys[weekday - 1]));
}

// Takes the style from the format_data setting.
QString formateaza_data(const QDate& date, const QString& format)
{
    return formateaza_data(date, format, settings().format_data);
}

QString formateaza_data(const QDate& date, const QString& format, int style)
{
    // Name-only formats ignore the style; the others need style 0, 1 or 2 and give empty text for
    // any other style or unknown format. For 5 March 2021 and dd mmmm yyyy, style 0 gives 05, the
    // lower-case month name and 2021; style 1 puts the name first; style 2 gives 05.03.2021.
    if (!date.isValid())
        return {};
    const QString day = twoDigits(date.day());
    const QString month = nume_luna(date.month());
    const QString monthLower = month.toLower();
    const QString weekday = nume_zi(weekday_number(date));
    // Zero-padded to four digits, as 0987; mmmm yyyy uses the unpadded year instead.
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString numeric = day + '.' + twoDigits(date.month()) + '.' + year;
    const bool styleKnown = style >= 0 && style <= 2;

    if (format == QLatin1String("mmmm"))
        return month;
    if (format == QLatin1String("mmmm yyyy"))
        return month + ' ' + QString::number(date.year());
    if (format == QLatin1String("dddd"))
        return weekday;
    if (format == QLatin1String("nxd"))
        return weekday + QStringLiteral(" (") + day + ')';
    if (!styleKnown)
        return {};
    if (format == QLatin1String("dd mmmm yyyy")) {
        if (style == 0)
            return day + ' ' + monthLower + ' ' + year;
        if (style == 1)
            return month + ' ' + day + QStringLiteral(", ") + year;
        return numeric;
    }
    if (format == QLatin1String("dddd, dd mmmm yyyy")) {
        if (style == 0)
            return weekday + QStringLiteral(", ") + day + ' ' + monthLower + ' ' + year;
        if (style == 1)
            return weekday + QStringLiteral(", ") + month + ' ' + day + QStringLiteral(", ") + year;
        return weekday + QStringLiteral(", ") + numeric;
    }
    if (format == QLatin1String("dd mmmm")) {
        if (style == 0)
            return day + ' ' + monthLower;
        if (style == 1)
            return month + ' ' + day;
        return day + ' ' + month;
    }
    if (format == QLatin1String("nxdddd")) {
        if (style == 0)
            return weekday + QStringLiteral(" (") + day + ' ' + monthLower + ')';
        if (style == 1)
            return weekday + QStringLiteral(" (") + month + ' ' + day + ')';
        return weekday + QStringLiteral(" (") + twoDigits(date.month()) + '.' + day + ')';
    }
    return {};
}

QString text_cu_numar(const QString& key, const QString& value)
{
    QString text = lang(key);
    // A language text may carry *th where an English ordinal goes: with value 2, the *th day
    // becomes the 2nd day.
    const int ordinal = text.indexOf(QLatin1String("*th"));
    if (ordinal >= 0) {
        // The suffix replaces the "th" that the language text carries after the "*".
        text = text.left(ordinal) + value + ordinalSuffix(value) + text.mid(ordinal + 3);
    }
    return with_value(text, value);
}

QString text_cu_numar(const QString& key, qint64 value)
{
    return text_cu_numar(key, QString::number(value));
}

// Counts whole months in either order, one fewer when the later day of month is smaller, then the
// days left after stepping that far. Example: 15 March 2000 to 10 June 2023 is 279 - 1 = 278
// months, so 23 years and 2 months; 15 May 2023 to 10 June is 26 days. Short form gives only the
// years.
QString calcDate(const QDate& datain, bool lung, const QDate& today)
{
    if (!datain.isValid() || !today.isValid())
        return {};
    const QDate earlier = qMin(datain, today);
    const QDate later = qMax(datain, today);
    int months = 12 * (later.year() - earlier.year()) + (later.month() - earlier.month());
    if (earlier.day() > later.day())
        --months;
    const int years = months / 12;
    const int rest = months % 12;
    const QDate anchor = earlier.addMonths(rest).addYears(years);
    const qint64 days = anchor.daysTo(later);
    if (!lung)
        return QString::number(years);
    return QString::number(years) + ' ' + lang(QStringLiteral("ani")) + QStringLiteral(", ") +
           QString::number(rest) + ' ' + lang(QStringLiteral("luni_calendaristice")) + ' ' +
           lang(QStringLiteral("si")) + ' ' + QString::number(days) + ' ' + lang(QStringLiteral("zile"));
}

QString zodie(int day, int month)
{
    const ZodiacRange* range = zodiacOf(day, month);
    return range ? lang(QLatin1String(range->key)) : QString();
}

int index_zodie(int day, int month)
{
    const ZodiacRange* range = zodiacOf(day, month);
    return range ? range->number : 0;
}

// Only 29 February has a fallback; any other day and month missing from that year, or year 0,
// gives an invalid date.
QDate day_month_in_year(const QDate& stored, int year)
{
    if (!stored.isValid())
        return {};
    const QDate placed(year, stored.month(), stored.day());
    if (placed.isValid())
        return placed;
    if (stored.month() == 2 && stored.day() == 29)
        return QDate(year, 2, 28);
    return {};
}

QDate urmatoarea_aniversare(const QDate& stored, const QDate& today)
{
    const QDate thisYear = day_month_in_year(stored, today.year());
    // A date not yet past today counts as this year's; an invalid one passes through unchanged.
    if (!thisYear.isValid() || thisYear >= today)
        return thisYear;
    // Placed afresh in the next year, so that a 29 February birthday read as 28 February in a
    // common year comes back on 29 February in a leap year.
    return day_month_in_year(stored, today.year() + 1);
}

QString urmatoarea_aniversare_text(const QDate& stored, const QDate& today)
{
    const QDate next = urmatoarea_aniversare(stored, today);
    if (!next.isValid())
        return {};
    // Today and tomorrow have their own phrases; larger counts go through the number text.
    const qint64 days = today.daysTo(next);
    if (days == 0)
        return lang(QStringLiteral("urm_aniv_azi"));
    if (days == 1)
        return lang(QStringLiteral("urm_aniv_maine"));
    return text_cu_numar(QStringLiteral("urm_aniv_peste_x_zile"), days);
}

QString relative_day_text(const QDate& date, const QDate& today)
{
    // Past days give a positive count: three days back uses acum_x_zile with 3.
    const qint64 days = today.daysTo(date);
    if (days == 0)
        return lang(QStringLiteral("azi"));
    if (days == 1)
        return lang(QStringLiteral("maine"));
    if (days > 1)
        return text_cu_numar(QStringLiteral("peste_x_zile"), days);
    return text_cu_numar(QStringLiteral("acum_x_zile"), -days);
}

QString date_with_relative_day(const QDate& date, const QDate& today)
{
    QString phrase = relative_day_text(date, today);
    const qint64 days = today.daysTo(date);
    // Only the today and tomorrow words are lower-cased to sit inside the brackets; numbered
    // phrases keep their case.
    if (days == 0 || days == 1)
        phrase = phrase.toLower();
    return formateaza_data(date, QStringLiteral("dd mmmm yyyy")) + QStringLiteral(" (") + phrase + ')';
}

} // namespace pinvara
