/*
 * Checks the RRULE text built for events, birthdays, holidays and tasks against exact expected
 * strings, one table of cases per kind. Month days 29 to 31 are expected as a BYMONTHDAY list from
 * 28 upward with BYSETPOS=-1, so short months fall on their last day. An empty string marks items
 * expected to get no rule: one-off events, non-positive intervals, impossible days, holidays
 * counted from another date, and date lists. The helpers build bare records holding only the
 * fields these cases set.
 */
#include "exchange/ics_rrule_out.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// An invalid end, the default, leaves are_sf false, so only the "with an end date" and "once"
// cases carry an end.
Event event(QDate first, EventKind kind, int n = 0, QDate end = {})
{
    Event e;
    e.data = first;
    e.tip = kind;
    e.repetare = n;
    e.are_sf = end.isValid();
    e.data_sf = end;
    return e;
}

Holiday rule(int t1, int t2, int t3, int t4, int t5 = 0, int extraT1 = 0)
{
    Holiday h;
    h.tip = 2;
    h.t1 = t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.t5 = t5;
    h.extra_t1 = extraT1;
    return h;
}

Holiday fixed(QDate day)
{
    Holiday h;
    h.tip = 1;
    h.data = day;
    return h;
}

} // namespace

TEST(IcsRruleOut, EventRhythms)
{
    // Each case pairs a name, printed on failure, with an event and the exact rule expected.
    const struct {
        const char* name;
        Event event;
        const char* rule;
    } cases[] = {
        {"weekly", event(QDate(2021, 1, 4), EventKind::kWeekly), "FREQ=WEEKLY"},
        {"monthly on the 28th", event(QDate(2021, 1, 28), EventKind::kMonthly), "FREQ=MONTHLY"},
        {"monthly on the 29th", event(QDate(2021, 1, 29), EventKind::kMonthly),
         "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"monthly on the 30th", event(QDate(2021, 1, 30), EventKind::kMonthly),
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"},
        {"monthly on the 31st", event(QDate(2021, 1, 31), EventKind::kMonthly),
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {"yearly", event(QDate(2021, 1, 31), EventKind::kYearly), "FREQ=YEARLY"},
        {"yearly on 29 February", event(QDate(2020, 2, 29), EventKind::kYearly),
         "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"every day", event(QDate(2021, 1, 1), EventKind::kEveryNDays, 1), "FREQ=DAILY"},
        {"every 3 days", event(QDate(2021, 1, 1), EventKind::kEveryNDays, 3), "FREQ=DAILY;INTERVAL=3"},
        {"every 2 weeks", event(QDate(2021, 1, 1), EventKind::kEveryNWeeks, 2), "FREQ=WEEKLY;INTERVAL=2"},
        {"every 4 months on the 31st", event(QDate(2021, 1, 31), EventKind::kEveryNMonths, 4),
         "FREQ=MONTHLY;INTERVAL=4;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {"every 2 months on the 15th", event(QDate(2021, 1, 15), EventKind::kEveryNMonths, 2),
         "FREQ=MONTHLY;INTERVAL=2"},
        {"with an end date", event(QDate(2021, 1, 4), EventKind::kWeekly, 0, QDate(2022, 3, 9)),
         "FREQ=WEEKLY;UNTIL=20220309"},
        {"once", event(QDate(2021, 1, 4), EventKind::kOnce, 0, QDate(2022, 3, 9)), ""},
        {"every 0 days is held once", event(QDate(2021, 1, 4), EventKind::kEveryNDays, 0), ""},
        {"every -2 months is held once", event(QDate(2021, 1, 4), EventKind::kEveryNMonths, -2), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(event_rrule(c.event).toStdString(), c.rule) << c.name;
}

TEST(IcsRruleOut, Birthdays)
{
    EXPECT_EQ(birthday_rrule(QDate(2000, 3, 5)).toStdString(), "FREQ=YEARLY");
    EXPECT_EQ(birthday_rrule(QDate(2000, 2, 29)).toStdString(),
              "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1");
    // An invalid date gives an empty rule.
    EXPECT_TRUE(birthday_rrule(QDate()).isEmpty());
}

TEST(IcsRruleOut, HolidayRules)
{
    // Points at id 7, with no database behind it; the expected empty rule depends only on the
    // row's own fields.
    Holiday anchored = rule(0, 8, 3, 13, 0, 49);
    anchored.extra_t4_id = 7;
    Holiday list;
    list.tip = 3;
    // Unlike the 29 February birthday and yearly event, the fixed 29 February holiday keeps
    // BYMONTHDAY=29 without 28, so a standard reader yields it in leap years only.
    const struct {
        const char* name;
        Holiday holiday;
        const char* rule;
    } cases[] = {
        {"fixed day", fixed(QDate(2000, 12, 25)), "FREQ=YEARLY"},
        {"fixed 29 February", fixed(QDate(2000, 2, 29)), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"},
        {"second Monday of January", rule(2, 2, 1, 1), "FREQ=YEARLY;BYMONTH=1;BYDAY=2MO"},
        {"fifth Friday (the n-th)", rule(0, 6, 1, 2, 0, 5), "FREQ=YEARLY;BYMONTH=2;BYDAY=5FR"},
        {"last Monday of May", rule(5, 2, 1, 5), "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO"},
        {"last day of February", rule(5, 8, 1, 2), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1"},
        {"day 3 of March", rule(3, 8, 1, 3), "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3"},
        {"day 30 (the n-th) of April", rule(0, 8, 1, 4, 0, 30), "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=30"},
        {"every 4 years", rule(1, 3, 1, 11, 4), "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=1TU"},
        {"sixth Sunday never comes", rule(0, 1, 1, 3, 0, 6), ""},
        {"32nd day never comes", rule(0, 8, 1, 3, 0, 32), ""},
        {"weeks of a month are no rule", rule(1, 9, 1, 3), ""},
        {"month 13", rule(1, 2, 1, 13), ""},
        {"counted from another holiday", anchored, ""},
        {"counted from a fixed day", rule(1, 1, 3, 14), ""},
        {"counted from Easter", rule(0, 8, 3, 15, 0, 49), ""},
        {"date list", list, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holiday_rrule(c.holiday).toStdString(), c.rule) << c.name;
}

TEST(IcsRruleOut, TaskPeriods)
{
    Task task;
    task.repetare = true;
    // Indexed by tip_repetare: kinds 0 and 5 give no rule, 1 to 4 map to daily through yearly.
    const char* const rules[] = {"", "FREQ=DAILY", "FREQ=WEEKLY", "FREQ=MONTHLY", "FREQ=YEARLY", ""};
    for (int kind = 0; kind <= 5; ++kind) {
        task.tip_repetare = kind;
        EXPECT_EQ(task_rrule(task).toStdString(), rules[kind]) << kind;
    }
    // With repetare false, kind 1 still gives no rule.
    task.repetare = false;
    task.tip_repetare = 1;
    EXPECT_TRUE(task_rrule(task).isEmpty());
}
