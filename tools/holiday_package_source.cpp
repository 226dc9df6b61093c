/*
 * Reads the text source of a holiday package into a title, a code page and a list of Holiday
 * records. Each line is blank, a '#' comment, a "title =" or "code_page =" setting, or a
 * semicolon-separated holiday of kind fixed, nth or easter. The first line that is not understood
 * or is out of range ends parsing with no result and an error naming its 1-based line. Holidays
 * get ids in line order from 1, and a source without a title fails after all lines are read.
 */
#include "holiday_package_source.h"

#include "engine/holidays.h"
#include "records/holiday_kind.h"

#include <QStringList>

namespace pinvara {

namespace {

constexpr int kOfMonth = 1;
constexpr int kBefore = 2;
constexpr int kAfter = 3;
constexpr int kCountDays = 8;

// Trims, parses and checks the inclusive range; *value is written even on failure, e.g. " 13 "
// against 1..12 stores 13 and returns false.
bool toInt(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

} // namespace

std::optional<HolidayPackageSource> read_holiday_package_source(const QString& text, QString* error)
{
    HolidayPackageSource source;
    const QStringList lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        // n is 0-based, so the message reports n + 1; returning the lambda's nullopt leaves the
        // function with no result.
        const auto bad = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return std::nullopt;
        };
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Everything after the first '=' is the title, so "title = A=B" gives "A=B".
        if (line.startsWith(QLatin1String("title")) && line.contains('=')) {
            source.title = line.section('=', 1).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("code_page")) && line.contains('=')) {
            // The code page must fall within 1..65535; otherwise the default 1252 is kept.
            if (!toInt(line.section('=', 1), 1, 65535, &source.codePage))
                return bad("code page");
            continue;
        }
        // Field counts are checked exactly, so a name holding ';' makes the line not understood.
        const QStringList f = line.split(';');
        Holiday h;
        h.random = QStringLiteral("-");
        h.extra_t4_data = QDate(2000, 1, 1);
        const QString kind = f.value(0).trimmed();
        if (kind == QLatin1String("fixed") && f.size() == 4) {
            int day = 0, month = 0;
            // Year 2000 is a leap year, so 29 February is accepted while 31 April is refused.
            if (!toInt(f[1], 1, 31, &day) || !toInt(f[2], 1, 12, &month) ||
                !QDate(2000, month, day).isValid())
                return bad("day and month");
            h.tip = stored_holiday_kind(HolidayKind::kFixedDay);
            h.data = QDate(2000, month, day);
            h.denumire = f[3].trimmed();
        } else if (kind == QLatin1String("nth") && f.size() == 5) {
            h.tip = stored_holiday_kind(HolidayKind::kRule);
            h.t3 = kOfMonth;
            h.data = QDate(2000, 1, 1);
            // Occurrence 1..5, weekday 1..7 and month 1..12 go to t1, t2 and t4, with t3 fixed at
            // kOfMonth.
            if (!toInt(f[1], 1, 5, &h.t1) || !toInt(f[2], 1, 7, &h.t2) || !toInt(f[3], 1, 12, &h.t4))
                return bad("which, weekday and month");
            h.denumire = f[4].trimmed();
        } else if (kind == QLatin1String("easter") && f.size() == 4) {
            const QString calendar = f[1].trimmed();
            if (calendar != QLatin1String("western") && calendar != QLatin1String("orthodox"))
                return bad("western or orthodox");
            int days = 0;
            if (!toInt(f[2], -366, 366, &days))
                return bad("days");
            h.tip = stored_holiday_kind(HolidayKind::kRule);
            h.data = QDate(2000, 1, 1);
            // The count in extra_t1 (t1 0), so that any number of days can be carried.
            h.t1 = 0;
            // For example "easter;orthodox;-2;Name" gives extra_t1 2, t3 kBefore and t4
            // kAnchorOrthodoxEaster; 0 days is stored as kAfter with a count of 0.
            h.extra_t1 = qAbs(days);
            h.t2 = kCountDays;
            h.t3 = days < 0 ? kBefore : kAfter;
            h.t4 = calendar == QLatin1String("western") ? kAnchorWesternEaster : kAnchorOrthodoxEaster;
            h.denumire = f[3].trimmed();
        } else {
            return bad("not understood: " + line);
        }
        // A name that is only spaces is empty after trimming and refused.
        if (h.denumire.isEmpty())
            return bad("no name");
        // The id is the position after appending, giving 1, 2, 3 in line order.
        h.id = source.holidays.size() + 1;
        source.holidays.append(h);
    }
    // The title is checked only at the end, so a bad line is reported before a missing title.
    if (source.title.isEmpty()) {
        if (error)
            *error = QStringLiteral("no title");
        return std::nullopt;
    }
    return source;
}

} // namespace pinvara
