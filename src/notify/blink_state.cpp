/*
 * Turns the rows of the upcoming list into the tray icon's blink decision. One pass skips tasks,
 * counts every other row, keeps the formatted dates of the first kSoonDatesCapacity of them, and
 * picks Today or Soon. The settings record then gives the timer interval for the state that was
 * chosen.
 */
#include "blink_state.h"

#include "core/settings.h"
#include "engine/dates.h"

namespace pinvara {

namespace {

// "dddd, dd mmmm" in the user's language.
QString soonDateText(const QDate& date)
{
    return nume_zi(weekday_number(date)) + ", " + QString::number(date.day()).rightJustified(2, '0') + " " +
           nume_luna(date.month());
}

} // namespace

BlinkDecision decide_blink(const QList<CurentRow>& rows, const QDate& today)
{
    BlinkDecision decision;
    for (const CurentRow& row : rows) {
        if (row.tip == kCurentTask)
            continue;
        // The row's day and month in the current year, as the upcoming list keeps birthdays.
        const QDate date = day_month_in_year(row.data, today.year());
        // The list stops growing at its capacity, but itemCount still counts every row after that.
        if (decision.soonDates.size() < kSoonDatesCapacity)
            decision.soonDates.append(soonDateText(date));
        ++decision.itemCount;
        // Today is never lowered again: for rows [soon, today, soon] the state ends as Today.
        if (date == today)
            decision.state = BlinkState::Today;
        else if (decision.state != BlinkState::Today)
            decision.state = BlinkState::Soon;
    }
    const Settings& s = settings();
    switch (decision.state) {
    case BlinkState::Today:
        // A negative time counts as 0 seconds, and a switch that is off also gives 0, which means
        // no blinking.
        decision.intervalMs = s.clip_azi ? qMax(0, s.clip_azi_timp) * 1000 : 0;
        break;
    case BlinkState::Soon:
        decision.intervalMs = s.clip_soon ? qMax(0, s.clip_soon_timp) * 1000 : 0;
        break;
    case BlinkState::Nothing:
        decision.intervalMs = 0;
        break;
    }
    return decision;
}

} // namespace pinvara
