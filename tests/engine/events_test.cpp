/*
 * Tests the event recurrence engine by comparing next_occurrence with ReferenceWalk, a stepper
 * that follows the rhythm one occurrence at a time, over many first dates, rhythms and asked
 * dates, and then against named cases. Further tests cover whether an event is current within its
 * notice days, lists of occurrences between dates or up to a count, an event stored in and read
 * back from a test database, and the editor's summary sentence. makeEvent builds an event and
 * endingOn adds an end to it. The summary fixture changes the global settings and restores the
 * defaults after each test.
 */
#include "engine/events.h"

#include "calendar_language.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// The order must match EventKind, because tips are cast with EventKind(tip); the stored tip 1 is
// read back as EventKind::kMonthly.
enum { kWeekly = 0, kMonthly, kYearly, kEveryNDays, kEveryNWeeks, kEveryNMonths, kOnce };

// The end date is set to 1 January 1980, the no-end year the editor span test offers. are_sf keeps
// the Event default, and endingOn is what turns the end on.
Event makeEvent(QDate first, int tip, int repetare = 0, int alarma = 0)
{
    Event e;
    e.id = 1;
    e.denumire = "event";
    e.data = first;
    e.tip = EventKind(tip);
    e.repetare = repetare;
    e.alarma = alarma;
    e.data_sf = QDate(1980, 1, 1);
    return e;
}

// Takes the event by value and returns the changed copy, so shared events such as kWeeklyFriday
// stay unchanged when they are reused.
Event endingOn(Event e, QDate end)
{
    e.are_sf = true;
    e.data_sf = end;
    return e;
}

// Walks the occurrences of an event one at a time, as the user sees the rhythm defined: day steps
// from the previous occurrence; month steps counted from the first date, each clamped to its
// month's last day (31 January, 28 February, 31 March).
class ReferenceWalk {
public:
    explicit ReferenceWalk(const Event& e) : event_(e), occurrence_(e.data) {}
    // The first occurrence on or after `asked`; asked dates must not go back.
    QDate firstFrom(const QDate& asked)
    {
        while (occurrence_ < asked)
            step();
        return occurrence_;
    }

private:
    void step()
    {
        // count_ is the number of steps taken, so month and year steps can be measured from the
        // first date.
        ++count_;
        switch (int(event_.tip)) {
        case kWeekly:
            occurrence_ = occurrence_.addDays(7);
            break;
        case kMonthly:
            // Month steps are recomputed from the first date rather than added to the previous
            // occurrence. QDate::addMonths clamps to the month's last day, so from 31 January 2007
            // step 1 gives 28 February and step 2 gives 31 March, where chaining would stay on the
            // 28th.
            occurrence_ = event_.data.addMonths(count_);
            break;
        case kYearly:
            occurrence_ = event_.data.addYears(count_);
            break;
        case kEveryNDays:
            // Day and week steps never clamp, so adding to the previous occurrence gives the same
            // dates as counting from the first.
            occurrence_ = occurrence_.addDays(event_.repetare);
            break;
        case kEveryNWeeks:
            occurrence_ = occurrence_.addDays(7 * event_.repetare);
            break;
        case kEveryNMonths:
            occurrence_ = event_.data.addMonths(count_ * event_.repetare);
            break;
        default:
            break;
        }
    }
    Event event_;
    QDate occurrence_;
    int count_ = 0;
};

// --- The direct computation equals stepping one occurrence at a time ---

TEST(EventRecurrence, DirectComputationEqualsStepByStep)
{
    // First dates fall on the 1st, 15th and 28th to 31st of every month of the common years 1999
    // and 2003 and the leap years 2000 and 2004, skipping days a month lacks. 23 to 31 December
    // are added too, so day and week steps cross a year end.
    QList<QDate> firsts;
    for (int year : {1999, 2000, 2003, 2004}) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            for (int day : {1, 15, 28, 29, 30, 31})
                if (day <= first.daysInMonth())
                    firsts << QDate(year, month, day);
        }
        for (int day = 23; day <= 31; ++day)
            firsts << QDate(year, 12, day);
    }
    // Each pair is a kind and its interval; the interval is unused by the weekly, monthly and
    // yearly kinds.
    const QList<QPair<int, int>> kinds{{kWeekly, 0},        {kMonthly, 0},       {kYearly, 0},
                                       {kEveryNDays, 1},    {kEveryNDays, 3},    {kEveryNDays, 30},
                                       {kEveryNWeeks, 1},   {kEveryNWeeks, 5},   {kEveryNMonths, 1},
                                       {kEveryNMonths, 2},  {kEveryNMonths, 5},  {kEveryNMonths, 7},
                                       {kEveryNMonths, 12}, {kEveryNMonths, 13}, {kEveryNMonths, 48}};
    int compared = 0;
    for (const QDate& first : firsts) {
        for (const auto& [tip, n] : kinds) {
            const Event event = makeEvent(first, tip, n);
            // Walk the occurrences once and check every asked date against the one it should give.
            ReferenceWalk walk(event);
            // Asking starts three days before the first date, so the first answer is the first
            // date itself. The 5-day steps only move forward, as firstFrom requires.
            for (QDate asked = first.addDays(-3); asked <= QDate(2009, 3, 5); asked = asked.addDays(5)) {
                ASSERT_EQ(next_occurrence(event, asked), walk.firstFrom(asked))
                    << "first " << qPrintable(first.toString(Qt::ISODate)) << " kind " << tip << " n " << n
                    << " asked " << qPrintable(asked.toString(Qt::ISODate));
                ++compared;
            }
        }
    }
    // Guards against the loops silently running far fewer cases than intended.
    EXPECT_GT(compared, 1000000);
}

// A first date 76 years before the asked dates checks that a long gap still lands on exact
// occurrences. 31 January makes month steps clamp in every short month, and the asked dates go day
// by day through February 2028, a leap year.
TEST(EventRecurrence, EventFirstHeldIn1950StepsLikeTheDefinition)
{
    for (const auto& [tip, n] :
         QList<QPair<int, int>>{{kEveryNDays, 1}, {kMonthly, 0}, {kYearly, 0}, {kEveryNMonths, 11}}) {
        const Event event = makeEvent(QDate(1950, 1, 31), tip, n);
        ReferenceWalk walk(event);
        for (QDate asked(2026, 12, 20); asked <= QDate(2028, 3, 5); asked = asked.addDays(1)) {
            ASSERT_EQ(next_occurrence(event, asked), walk.firstFrom(asked))
                << tip << " " << qPrintable(asked.toString());
        }
    }
}

// Month steps over many decades: a day clamped in a short month (the 29th in a common February, the
// 31st in a 30-day month) is back in the next month long enough, across the centuries' Februaries.
TEST(EventRecurrence, MonthStepsOverDecadesReturnToTheFirstDay)
{
    // First dates run from the 28th to each month's last day in the common years 1950 and 1951 and
    // the leap years 1952, 1996 and 2000, so every day a short month clamps is present.
    QList<QDate> firsts;
    for (int year : {1950, 1951, 1952, 1996, 2000}) {
        for (int month = 1; month <= 12; ++month) {
            const int length = QDate(year, month, 1).daysInMonth();
            for (int day = 28; day <= length; ++day)
                firsts << QDate(year, month, day);
        }
    }
    const QList<QPair<int, int>> kinds{{kMonthly, 0},       {kYearly, 0},        {kEveryNMonths, 2},
                                       {kEveryNMonths, 3},  {kEveryNMonths, 11}, {kEveryNMonths, 12},
                                       {kEveryNMonths, 24}, {kEveryNMonths, 48}, {kEveryNMonths, 96},
                                       {kEveryNMonths, 100}};
    // The spans cross February of 2100 and 2200, which are not leap years although divisible by 4,
    // alongside the leap years 2028, 2096 and 2104.
    const QList<QPair<QDate, QDate>> spans{{QDate(2026, 12, 1), QDate(2028, 4, 1)},
                                           {QDate(2095, 12, 1), QDate(2104, 4, 1)},
                                           {QDate(2199, 12, 1), QDate(2201, 4, 1)}};
    int compared = 0;
    for (const QDate& first : firsts) {
        for (const auto& [tip, n] : kinds) {
            const Event event = makeEvent(first, tip, n);
            ReferenceWalk walk(event);
            for (const auto& [from, to] : spans) {
                // The 13-day step keeps the count moderate while landing on a different day of the
                // month each time.
                for (QDate asked = from; asked <= to; asked = asked.addDays(13)) {
                    ASSERT_EQ(next_occurrence(event, asked), walk.firstFrom(asked))
                        << "first " << qPrintable(first.toString(Qt::ISODate)) << " kind " << tip << " n "
                        << n << " asked " << qPrintable(asked.toString(Qt::ISODate));
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
}

// --- Named cases ---

struct NextCase {
    // The name becomes the test's suffix through the instantiation's last argument, so it must be
    // unique and made only of letters, digits and underscores.
    const char* name;
    Event event;
    QDate today;
    QDate next; // invalid: none on or after today
};

class NextOccurrenceTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextOccurrenceTest, FirstOccurrenceOnOrAfterToday)
{
    const NextCase& c = GetParam();
    EXPECT_EQ(next_occurrence(c.event, c.today), c.next);
}

// A 31st monthly event clamps to 28 February (29 in 2008) and returns to the 31st afterwards. A 29
// February yearly event falls on the 28th in common years, 1900 included. Zero or negative day and
// week intervals and the unknown kind 9 give no date after the first, while a zero month interval
// asked before the first date still returns it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NextOccurrenceTest,
    ::testing::Values(
        NextCase{"weekly_same_weekday", makeEvent(QDate(2007, 1, 1), kWeekly), QDate(2007, 1, 10),
                 QDate(2007, 1, 15)},
        NextCase{"weekly_today", makeEvent(QDate(2007, 1, 1), kWeekly), QDate(2007, 1, 15),
                 QDate(2007, 1, 15)},
        NextCase{"weekly_across_year_end", makeEvent(QDate(2007, 12, 24), kWeekly), QDate(2007, 12, 25),
                 QDate(2007, 12, 31)},
        NextCase{"monthly_31st_to_february", makeEvent(QDate(2007, 1, 31), kMonthly), QDate(2007, 2, 1),
                 QDate(2007, 2, 28)},
        NextCase{"monthly_31st_back_after_february", makeEvent(QDate(2007, 1, 31), kMonthly),
                 QDate(2007, 3, 1), QDate(2007, 3, 31)},
        NextCase{"monthly_31st_to_30_april", makeEvent(QDate(2007, 1, 31), kMonthly), QDate(2007, 4, 1),
                 QDate(2007, 4, 30)},
        NextCase{"monthly_31st_back_after_april", makeEvent(QDate(2007, 1, 31), kMonthly), QDate(2007, 5, 1),
                 QDate(2007, 5, 31)},
        NextCase{"monthly_31st_next_year", makeEvent(QDate(2007, 1, 31), kMonthly), QDate(2008, 1, 29),
                 QDate(2008, 1, 31)},
        NextCase{"monthly_31st_leap_february", makeEvent(QDate(2007, 1, 31), kMonthly), QDate(2008, 2, 1),
                 QDate(2008, 2, 29)},
        NextCase{"monthly_30th_over_leap_february", makeEvent(QDate(2008, 1, 30), kMonthly),
                 QDate(2008, 3, 1), QDate(2008, 3, 30)},
        NextCase{"monthly_31st_to_30_day_month", makeEvent(QDate(2007, 3, 31), kMonthly), QDate(2007, 4, 2),
                 QDate(2007, 4, 30)},
        NextCase{"yearly_leap_day_steps_to_28th", makeEvent(QDate(2000, 2, 29), kYearly), QDate(2000, 3, 1),
                 QDate(2001, 2, 28)},
        NextCase{"yearly_leap_day_back_in_leap_years", makeEvent(QDate(2000, 2, 29), kYearly),
                 QDate(2004, 2, 1), QDate(2004, 2, 29)},
        NextCase{"yearly_leap_day_28th_after_a_leap_year", makeEvent(QDate(2000, 2, 29), kYearly),
                 QDate(2004, 3, 1), QDate(2005, 2, 28)},
        NextCase{"yearly_leap_day_none_in_1900", makeEvent(QDate(1896, 2, 29), kYearly), QDate(1900, 1, 1),
                 QDate(1900, 2, 28)},
        NextCase{"yearly_new_year_eve", makeEvent(QDate(1990, 12, 31), kYearly), QDate(2008, 1, 1),
                 QDate(2008, 12, 31)},
        NextCase{"every_3_days", makeEvent(QDate(2007, 1, 1), kEveryNDays, 3), QDate(2007, 1, 5),
                 QDate(2007, 1, 7)},
        NextCase{"every_2_weeks", makeEvent(QDate(2007, 12, 20), kEveryNWeeks, 2), QDate(2007, 12, 21),
                 QDate(2008, 1, 3)},
        NextCase{"every_3_months_from_30_november", makeEvent(QDate(2006, 11, 30), kEveryNMonths, 3),
                 QDate(2007, 3, 1), QDate(2007, 5, 30)},
        NextCase{"every_3_months_from_30_november_february", makeEvent(QDate(2006, 11, 30), kEveryNMonths, 3),
                 QDate(2007, 2, 1), QDate(2007, 2, 28)},
        NextCase{"first_date_in_the_future", makeEvent(QDate(2009, 5, 5), kMonthly), QDate(2007, 1, 1),
                 QDate(2009, 5, 5)},
        NextCase{"once_today", makeEvent(QDate(2007, 1, 1), kOnce), QDate(2007, 1, 1), QDate(2007, 1, 1)},
        NextCase{"once_past", makeEvent(QDate(2007, 1, 1), kOnce), QDate(2007, 1, 2), QDate()},
        NextCase{"zero_interval_days_does_not_move", makeEvent(QDate(2007, 1, 1), kEveryNDays, 0),
                 QDate(2007, 1, 2), QDate()},
        NextCase{"negative_interval_weeks_does_not_move", makeEvent(QDate(2007, 1, 1), kEveryNWeeks, -2),
                 QDate(2007, 1, 2), QDate()},
        NextCase{"zero_interval_months_does_not_move", makeEvent(QDate(2007, 1, 1), kEveryNMonths, 0),
                 QDate(2006, 1, 2), QDate(2007, 1, 1)},
        NextCase{"unknown_kind_does_not_move", makeEvent(QDate(2007, 1, 1), 9), QDate(2007, 1, 2), QDate()}),
    [](const auto& info) { return std::string(info.param.name); });

// The event overload returns the occurrence and its alarm day, alarma days earlier. Weekly from
// Friday 5 January 2007 and asked on 1 January 2008, it gives Friday 4 January and, 7 days
// earlier, 28 December 2007. With nothing to come, both fields are kEventNoDate.
TEST(EventRecurrence, NoDateValueWhenNothingComes)
{
    const NextOccurrence past =
        urmatoarea_data_eveniment(makeEvent(QDate(2007, 1, 1), kOnce, 0, 3), QDate(2007, 1, 2));
    EXPECT_EQ(past.date, kEventNoDate);
    EXPECT_EQ(past.alarm, kEventNoDate);
    const NextOccurrence next =
        urmatoarea_data_eveniment(makeEvent(QDate(2007, 1, 5), kWeekly, 0, 7), QDate(2008, 1, 1));
    EXPECT_EQ(next.date, QDate(2008, 1, 4));
    EXPECT_EQ(next.alarm, QDate(2007, 12, 28));
}

// --- Current events ---

struct CurrentCase {
    const char* name;
    Event event;
    QDate today;
    bool current;
};

class CurrentEventTest : public ::testing::TestWithParam<CurrentCase> {};

// Current means today lies between the alarm day, alarma days before the next occurrence, and that
// occurrence, both included.
TEST_P(CurrentEventTest, DueBetweenItsAlarmDayAndItsDate)
{
    const CurrentCase& c = GetParam();
    EXPECT_EQ(is_current_event(c.event, c.today), c.current);
}

// Friday 12 January 2007 is an occurrence of a weekly event first held on Friday 5 January.
const Event kWeeklyFriday = makeEvent(QDate(2007, 1, 5), kWeekly, 0, 2);

// kWeeklyFriday has 2 days' notice, so Wednesday to Friday are current and Tuesday and Saturday
// are not. An occurrence past the end date does not count even inside its notice, as with the 6
// March monthly date and a 4 March end. The once kind stays current despite a 1980 end. The
// clamped monthly dates 28 February and 31 March open their one-day notice on 27 February and 30
// March.
INSTANTIATE_TEST_SUITE_P(
    Days, CurrentEventTest,
    ::testing::Values(
        CurrentCase{"weekly_tuesday_before_alarm", kWeeklyFriday, QDate(2007, 1, 9), false},
        CurrentCase{"weekly_wednesday_alarm_day", kWeeklyFriday, QDate(2007, 1, 10), true},
        CurrentCase{"weekly_thursday", kWeeklyFriday, QDate(2007, 1, 11), true},
        CurrentCase{"weekly_friday_the_day", kWeeklyFriday, QDate(2007, 1, 12), true},
        CurrentCase{"weekly_saturday_after", kWeeklyFriday, QDate(2007, 1, 13), false},
        CurrentCase{"ended_yesterday",
                    endingOn(makeEvent(QDate(2007, 1, 1), kEveryNDays, 1), QDate(2007, 3, 4)),
                    QDate(2007, 3, 5), false},
        CurrentCase{"ended_yesterday_monthly_in_alarm",
                    endingOn(makeEvent(QDate(2007, 1, 6), kMonthly, 0, 7), QDate(2007, 3, 4)),
                    QDate(2007, 3, 5), false},
        CurrentCase{"ends_today", endingOn(makeEvent(QDate(2007, 1, 1), kEveryNDays, 1), QDate(2007, 3, 5)),
                    QDate(2007, 3, 5), true},
        CurrentCase{"next_occurrence_after_end", endingOn(kWeeklyFriday, QDate(2007, 1, 11)),
                    QDate(2007, 1, 10), false},
        CurrentCase{"once_today_no_notice", makeEvent(QDate(2007, 1, 1), kOnce), QDate(2007, 1, 1), true},
        // A notice of INT_MIN days puts the alarm day after the date: never current (its negation
        // used to overflow and bring the alarm day millions of years back).
        CurrentCase{"notice_of_int_min_days", makeEvent(QDate(2007, 1, 1), kOnce, 0, INT_MIN),
                    QDate(2007, 1, 1), false},
        CurrentCase{"notice_of_int_max_days", makeEvent(QDate(2007, 1, 1), kWeekly, 0, INT_MAX),
                    QDate(2007, 1, 2), true},
        CurrentCase{"once_yesterday", makeEvent(QDate(2007, 1, 1), kOnce), QDate(2007, 1, 2), false},
        CurrentCase{"once_in_notice", makeEvent(QDate(2008, 1, 1), kOnce, 0, 3), QDate(2007, 12, 29), true},
        CurrentCase{"once_before_notice", makeEvent(QDate(2008, 1, 1), kOnce, 0, 3), QDate(2007, 12, 28),
                    false},
        CurrentCase{"once_ignores_an_end_date_in_the_past",
                    endingOn(makeEvent(QDate(2008, 1, 1), kOnce, 0, 3), QDate(1980, 1, 1)),
                    QDate(2007, 12, 31), true},
        CurrentCase{"monthly_clamped_in_notice", makeEvent(QDate(2007, 1, 31), kMonthly, 0, 1),
                    QDate(2007, 2, 27), true},
        CurrentCase{"monthly_clamped_not_yet", makeEvent(QDate(2007, 1, 31), kMonthly, 0, 1),
                    QDate(2007, 2, 26), false},
        CurrentCase{"monthly_31st_after_february_not_yet", makeEvent(QDate(2007, 1, 31), kMonthly, 0, 1),
                    QDate(2007, 3, 29), false},
        CurrentCase{"monthly_31st_after_february_in_notice", makeEvent(QDate(2007, 1, 31), kMonthly, 0, 1),
                    QDate(2007, 3, 30), true},
        CurrentCase{"zero_interval_past", makeEvent(QDate(2007, 1, 1), kEveryNDays, 0), QDate(2007, 1, 2),
                    false},
        CurrentCase{"zero_interval_today", makeEvent(QDate(2007, 1, 1), kEveryNMonths, -1), QDate(2007, 1, 1),
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The optional out-parameter gets the occurrence that makes the event current: Thursday 27
// December 2007 lies in the notice of Friday 28 December.
TEST(CurrentEvent, ReportsTheOccurrence)
{
    QDate occurrence;
    ASSERT_TRUE(is_current_event(kWeeklyFriday, QDate(2007, 12, 27), &occurrence));
    EXPECT_EQ(occurrence, QDate(2007, 12, 28));
}

// --- Lists of occurrences ---

TEST(EventOccurrences, BetweenTwoDatesWithinTheEnd)
{
    // Both bounds are included, and the end date cuts the list after 31 March. From 31 December,
    // every 2 months clamps to 28 February, 30 April and 30 June, then returns to the 31st in
    // August. Daily in February 2008 gives 29 dates, and a reversed range gives none.
    const Event monthly = makeEvent(QDate(2007, 1, 31), kMonthly);
    EXPECT_EQ(occurrences_between(monthly, QDate(2007, 2, 1), QDate(2007, 5, 31)),
              QList<QDate>({QDate(2007, 2, 28), QDate(2007, 3, 31), QDate(2007, 4, 30), QDate(2007, 5, 31)}));
    EXPECT_EQ(
        occurrences_between(endingOn(monthly, QDate(2007, 3, 31)), QDate(2007, 1, 1), QDate(2007, 12, 31)),
        QList<QDate>({QDate(2007, 1, 31), QDate(2007, 2, 28), QDate(2007, 3, 31)}));
    const Event everyTwo = makeEvent(QDate(2006, 12, 31), kEveryNMonths, 2);
    EXPECT_EQ(occurrences_between(everyTwo, QDate(2007, 1, 1), QDate(2007, 12, 31)),
              QList<QDate>({QDate(2007, 2, 28), QDate(2007, 4, 30), QDate(2007, 6, 30), QDate(2007, 8, 31),
                            QDate(2007, 10, 31), QDate(2007, 12, 31)}));
    const Event daily = makeEvent(QDate(1950, 1, 1), kEveryNDays, 1);
    EXPECT_EQ(occurrences_between(daily, QDate(2008, 2, 1), QDate(2008, 2, 29)).size(), 29);
    EXPECT_EQ(occurrences_between(daily, QDate(2008, 3, 1), QDate(2008, 2, 29)).size(), 0);
    // A once event keeps its date despite an end in 2000, and an every-0-weeks event lists its
    // first date once without moving.
    const Event once = endingOn(makeEvent(QDate(2007, 12, 31), kOnce), QDate(2000, 1, 1));
    EXPECT_EQ(occurrences_between(once, QDate(2007, 12, 1), QDate(2007, 12, 31)),
              QList<QDate>({QDate(2007, 12, 31)}));
    EXPECT_TRUE(occurrences_between(once, QDate(2008, 1, 1), QDate(2008, 1, 31)).isEmpty());
    const Event still = makeEvent(QDate(2007, 12, 5), kEveryNWeeks, 0);
    EXPECT_EQ(occurrences_between(still, QDate(2007, 12, 1), QDate(2007, 12, 31)),
              QList<QDate>({QDate(2007, 12, 5)}));
}

// At most count dates are returned, and the end date, itself included, stops the list early. The
// leap-day yearly event falls on 29 February only in 2004 and 2008.
TEST(EventOccurrences, ComingOnesStopAtTheCountOrTheEnd)
{
    const Event yearly = makeEvent(QDate(2000, 2, 29), kYearly);
    EXPECT_EQ(coming_occurrences(yearly, QDate(2003, 3, 1), 6),
              QList<QDate>({QDate(2004, 2, 29), QDate(2005, 2, 28), QDate(2006, 2, 28), QDate(2007, 2, 28),
                            QDate(2008, 2, 29), QDate(2009, 2, 28)}));
    const Event weekly = endingOn(makeEvent(QDate(2007, 12, 17), kWeekly), QDate(2008, 1, 7));
    EXPECT_EQ(coming_occurrences(weekly, QDate(2007, 12, 25), 10),
              QList<QDate>({QDate(2007, 12, 31), QDate(2008, 1, 7)}));
    EXPECT_EQ(coming_occurrences(makeEvent(QDate(2007, 1, 1), kEveryNDays, 2), QDate(2007, 1, 1), 10).size(),
              10);
    EXPECT_TRUE(coming_occurrences(makeEvent(QDate(2007, 1, 1), kOnce), QDate(2007, 1, 2), 10).isEmpty());
}

// --- Stored events ---

TEST(EventStore, NextDateTextJoinsBothDatesWithNul)
{
    // The name holds a pipe and quotes, so the read-back checks that the text survives storage
    // unchanged; tip 1 comes back as the monthly kind.
    test::TestEnvironment env;
    env.db().run(
        "INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma, data_sf, are_sf) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        QString("Rent | 'monthly'"), QDate(2007, 1, 31), 1, 0, QString("-"), 3, QDate(2009, 1, 1), true);
    const qint64 id = env.db().lastInsertId();

    bool found = false;
    const Event event = read_event(env.db(), id, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(event.denumire, "Rent | 'monthly'");
    EXPECT_EQ(event.tip, EventKind::kMonthly);
    EXPECT_EQ(event.alarma, 3);
    EXPECT_TRUE(event.are_sf);
    EXPECT_EQ(event.data_sf, QDate(2009, 1, 1));
    EXPECT_EQ(read_events(env.db()).size(), 1);

    // The database overload returns the next date and the alarm date as text joined by one NUL
    // character: 31 March 2007 and, 3 days earlier, 28 March. An id with no row gives an empty
    // string.
    const QString text = urmatoarea_data_eveniment(env.db(), id, QDate(2007, 3, 1));
    const QStringList parts = text.split(QChar(0));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parse_sql_date(parts[0]), QDate(2007, 3, 31));
    EXPECT_EQ(parse_sql_date(parts[1]), QDate(2007, 3, 28));
    EXPECT_EQ(urmatoarea_data_eveniment(env.db(), id + 1, QDate(2007, 3, 1)), "");
}

// --- Summary sentence ---

struct SummaryCase {
    const char* name;
    EventSummaryInput input;
    const char* expected;
};

class EventSummaryTest : public ::testing::TestWithParam<SummaryCase> {
protected:
    // Date format 0 is the one the expected sentences are written in. TearDown restores the
    // default settings so later tests do not inherit the change.
    void SetUp() override { settings().format_data = 0; }
    void TearDown() override { settings() = Settings{}; }
    test::CalendarLanguage language;
};

TEST_P(EventSummaryTest, DescribesTheEventAsEdited)
{
    EXPECT_EQ(event_summary(GetParam().input), QString::fromUtf8(GetParam().expected));
}

// Only the once kind is marked as not repeating, an invalid end means no end, and the notice text
// is fixed, so every expected sentence ends with it.
EventSummaryInput summaryOf(QString name, QDate date, int tip, int repetare = 0, QDate end = {})
{
    EventSummaryInput input;
    input.name = name;
    input.date = date;
    input.repeats = tip != kOnce;
    input.tip = EventKind(tip);
    input.repetare = repetare;
    input.hasEnd = end.isValid();
    input.end = end;
    input.noticeText = "2 days before";
    return input;
}

const QDate kSat3Feb2007(2007, 2, 3);

// Names are trimmed, and a blank one asks for a name. An end date adds its day count after the
// date: 3 to 4 February is 1 day, and 3 February to 5 March is 25 + 5 = 30 days. An end not after
// the date is left out, and the monthly rhythm names its day as an ordinal.
INSTANTIATE_TEST_SUITE_P(
    Sentences, EventSummaryTest,
    ::testing::Values(
        SummaryCase{"empty_name", summaryOf("   ", kSat3Feb2007, kWeekly), "Enter a name"},
        SummaryCase{"weekly", summaryOf(" Gym ", kSat3Feb2007, kWeekly),
                    "Every Saturday. [Gym] on Saturday, 03 february 2007. Notice: 2 days before"},
        SummaryCase{"monthly_ordinal", summaryOf("Rent", QDate(2007, 1, 22), kMonthly),
                    "On the 22nd. [Rent] on Monday, 22 january 2007. Notice: 2 days before"},
        SummaryCase{"yearly", summaryOf("Day", kSat3Feb2007, kYearly),
                    "Yearly on 03 february. [Day] on Saturday, 03 february 2007. Notice: 2 days before"},
        SummaryCase{"every_n_days", summaryOf("Pills", kSat3Feb2007, kEveryNDays, 3),
                    "Every 3 days. [Pills] on Saturday, 03 february 2007. Notice: 2 days before"},
        SummaryCase{
            "every_n_weeks_until", summaryOf("Bins", kSat3Feb2007, kEveryNWeeks, 2, QDate(2007, 2, 4)),
            "Every 2 weeks until Sunday, 04 february 2007 (1 day). [Bins] on Saturday, 03 february 2007. "
            "Notice: 2 days before"},
        SummaryCase{
            "every_n_months_until", summaryOf("Tax", kSat3Feb2007, kEveryNMonths, 3, QDate(2007, 3, 5)),
            "Every 3 months until Monday, 05 march 2007 (30 days). [Tax] on Saturday, 03 february 2007. "
            "Notice: 2 days before"},
        SummaryCase{"end_not_after_date_is_left_out",
                    summaryOf("Tax", kSat3Feb2007, kEveryNMonths, 3, kSat3Feb2007),
                    "Every 3 months. [Tax] on Saturday, 03 february 2007. Notice: 2 days before"},
        SummaryCase{"once", summaryOf("Trip", QDate(2007, 12, 31), kOnce),
                    "Once. [Trip] on Monday, 31 december 2007. Notice: 2 days before"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
