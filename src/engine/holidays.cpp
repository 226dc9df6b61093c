/*
 * Adapts holiday rows read from the database to HolidayCalendar. rulesOf turns each row into a
 * HolidayRule, and HolidayRules keeps the rows beside a calendar built from them, so later date
 * calls use only memory. calc_urmatoarea_sarb and dependent_holidays each read every row again on
 * every call.
 */
#include "holidays.h"

#include "dates.h"
#include "engine/civil_date_qt.h"
#include "records/holiday_kind.h"

namespace pinvara {

namespace {

std::vector<HolidayRule> rulesOf(const QList<Holiday>& rows)
{
    std::vector<HolidayRule> rules;
    rules.reserve(std::size_t(rows.size()));
    for (const Holiday& h : rows) {
        HolidayRule rule{h.id,
                         to_civil(h.data),
                         h.tip,
                         h.t1,
                         h.t2,
                         h.t3,
                         h.t4,
                         h.t5,
                         h.extra_t1,
                         h.extra_t5,
                         h.extra_t4_id,
                         to_civil(h.extra_t4_data),
                         {}};
        // A date list is read once here rather than at every year asked for.
        if (holiday_kind(h) == HolidayKind::kDateList)
            rule.listed = listed_holiday_dates(h.random.toStdString());
        rules.push_back(std::move(rule));
    }
    return rules;
}

} // namespace

QDate western_easter(int year)
{
    return to_qdate(western_easter_date(year));
}

QDate orthodox_easter(int year)
{
    return to_qdate(orthodox_easter_date(year));
}

HolidayRules::HolidayRules(Database& db) : HolidayRules(read_holidays(db)) {}

// rows_ is declared before calendar_, so it is filled first; rulesOf reads the member, not the
// moved-from parameter, and swapping the declarations would build an empty calendar.
HolidayRules::HolidayRules(QList<Holiday> rows) : rows_(std::move(rows)), calendar_(rulesOf(rows_)) {}

QDate HolidayRules::date(qint64 id, const QDate& reference) const
{
    if (!reference.isValid())
        return kNoDate;
    return to_qdate(calendar_.date(id, reference.year()));
}

QDate calc_urmatoarea_sarb(Database& db, qint64 id, const QDate& reference)
{
    // A new HolidayRules per call reads every row for one date; callers needing several dates keep
    // one instance.
    return HolidayRules(db).date(id, reference);
}

QStringList dependent_holidays(Database& db, qint64 id)
{
    QStringList names;
    for (const Holiday& holiday : read_holidays(db)) {
        // Only rule-kind rows anchored on another holiday count; an Easter or fixed-date anchor
        // never ties a row to this id.
        if (holiday_kind(holiday) == HolidayKind::kRule && holiday.t4 == kAnchorHoliday &&
            holiday.extra_t4_id == id)
            names << holiday.denumire;
    }
    return names;
}

} // namespace pinvara
