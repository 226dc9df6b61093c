#pragma once

#include "records/event_kind.h"
#include "records/holiday.h"

#include <libical/ical.h>

#include <QDate>
#include <QList>

#include <optional>

namespace pinvara {

// An RRULE read as Pinvara's rhythms: one event per entry of `firsts`, all with the same kind and
// interval. Several firsts stand for a weekly rule on several days (one weekly event per day).
struct IcsRhythm {
    EventKind tip = EventKind::kOnce;
    int repetare = 0; // the n of kinds 3-5
    QList<QDate> firsts;

    bool operator==(const IcsRhythm&) const = default;
};

// The rhythm that gives exactly the dates of `rule` from `first` (its COUNT and UNTIL left to the
// caller, which turns them into an end date); nullopt when no rhythm can, so the caller picks
// another faithful form rather than a different schedule. Months clamp in Pinvara (an event on the
// 31st falls on the 30th in April), which is what BYMONTHDAY=28,29,30,31;BYSETPOS=-1 says.
std::optional<IcsRhythm> rhythm_of_rule(const icalrecurrencetype& rule, const QDate& first);

// The holiday rule (kind 1, or kind 2 in a month, every N years from `first`'s year) that gives
// exactly the yearly dates of `rule`; nullopt otherwise. The name, id and date list are left empty.
std::optional<Holiday> holiday_of_rule(const icalrecurrencetype& rule, const QDate& first);

// The dates of a MONTHLY rule on one weekday of the month (BYDAY=2MO, -1FR, or TH;BYSETPOS=3), every
// INTERVAL months, with its COUNT or UNTIL, computed directly: libical's iterator costs a calendar
// computation per date. At most `cap` dates and none after `horizon`; *complete is false when a
// bound cut the list short. nullopt for any other rule, or when `first` is not one of its dates.
std::optional<QList<QDate>> monthly_weekday_dates(const icalrecurrencetype& rule, const QDate& first,
                                                  const QDate& horizon, int cap, bool* complete);

// The rule of an RRULE value ("FREQ=WEEKLY;BYDAY=MO"); freq ICAL_NO_RECURRENCE when unreadable.
icalrecurrencetype parse_rrule(const char* text);

} // namespace pinvara
