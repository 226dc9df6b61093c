/*
 * Checks that holiday_rule_text writes every rule field of a Holiday as space-separated NAME=value
 * pairs in a fixed order. It also checks that parse_holiday_rule_text reads exactly that form back
 * and returns no value for any text that is damaged, incomplete or carries something more.
 */
#include "exchange/ics_holiday_rule.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

TEST(IcsHolidayRule, EveryRuleColumnComesBackExactly)
{
    Holiday rule;
    rule.tip = 2;
    rule.t1 = 0;
    rule.t2 = 8;
    rule.t3 = 3;
    rule.t4 = 13;
    rule.t5 = 4;
    rule.extra_t1 = 39;
    rule.extra_t5 = 2024;
    rule.extra_t4_data = QDate(2026, 3, 9);
    const QString text = holiday_rule_text(rule);
    EXPECT_EQ(text, "TIP=2 T1=0 T2=8 T3=3 T4=13 T5=4 EXTRA-T1=39 EXTRA-T5=2024 EXTRA-T4-DATA=2026-03-09");
    // The parsed Holiday must compare equal to the rule it was written from.
    EXPECT_EQ(parse_holiday_rule_text(text), rule);
}

TEST(IcsHolidayRule, ADamagedOrForeignTextIsNoRule)
{
    const QString good = "TIP=2 T1=5 T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01";
    ASSERT_TRUE(parse_holiday_rule_text(good).has_value());
    const QString cases[] = {
        "",
        "FREQ=YEARLY",
        "TIP=2 T1=5 T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0",                           // a field missing
        "TIP=2 T1=5 T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-02-30",  // no such day
        "TIP=2 T1=9 T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01",  // out of range
        "TIP=2 T1=x T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01",  // not a number
        "TIP=2 TIP=2 T2=2 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01", // twice
        good + " COLOR=1", // a field we never write
    };
    // Each damaged text must give no value at all rather than a partial rule.
    for (const QString& text : cases)
        EXPECT_FALSE(parse_holiday_rule_text(text).has_value()) << text.toStdString();
}

} // namespace
