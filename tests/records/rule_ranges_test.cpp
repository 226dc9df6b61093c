/*
 * Checks the range rules of holiday and event records through parameterized cases. Each case
 * starts from a record that passes the check, changes one or two fields, and compares the field
 * name that holiday_field_out_of_range or event_field_out_of_range reports with the expected one.
 * An empty expected name means the record is in range. Case names serve both as gtest parameter
 * names and, through PrintTo, as the printed parameter, so a failing run names its case.
 */
#include "records/rule_ranges.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace pinvara;

namespace {

// One field set to one value on an otherwise ordinary rule; `field` names what the check should
// report, empty when the value is in range.
struct HolidayCase {
    // Used both as the test-name suffix and as the printed parameter, so each must be unique and
    // made only of letters, digits and underscores, as gtest requires of names.
    const char* name;
    // Applied only after the base record has been asserted in range, so it needs to set just the
    // field or fields under test.
    std::function<void(Holiday&)> set;
    const char* field;
};
// Lets gtest print a case by its name rather than dumping the bytes of a struct that holds a
// std::function.
void PrintTo(const HolidayCase& c, std::ostream* os)
{
    *os << c.name;
}

class HolidayRange : public ::testing::TestWithParam<HolidayCase> {};

TEST_P(HolidayRange, ReportsTheFirstFieldOutOfItsRange)
{
    // The base values lie inside every range the cases probe: tip 2 is between the accepted 1 and
    // 3, t1 1 is within 0..5, t2 2 is below the accepted 10, and t4 5 is below the accepted 16;
    // fields left unset are in range by default, as the assert below confirms.
    Holiday h;
    h.tip = 2;
    h.t1 = 1;
    h.t2 = 2;
    h.t3 = 1;
    h.t4 = 5;
    // This guards every case: if the base itself failed, a case expecting a later field, or none,
    // would see another field reported.
    ASSERT_EQ(holiday_field_out_of_range(h), QString());
    GetParam().set(h);
    // An in-range result is compared with QString::fromLatin1(""), an empty string; QString treats
    // empty and null strings as equal.
    EXPECT_EQ(holiday_field_out_of_range(h), QString::fromLatin1(GetParam().field));
}

// Where both sides are listed, the cases bracket each bound: tip accepts 1..3, t1 accepts 0..5, t2
// and t4 are accepted up to 10 and 16, and extra_t1 up to 366. t5 and extra_t5 are tried at a
// typical value and at an int extreme or a negative.
INSTANTIATE_TEST_SUITE_P(
    Bounds, HolidayRange,
    ::testing::Values(HolidayCase{"tip_0", [](Holiday& h) { h.tip = 0; }, "tip"},
                      HolidayCase{"tip_1", [](Holiday& h) { h.tip = 1; }, ""},
                      HolidayCase{"tip_3", [](Holiday& h) { h.tip = 3; }, ""},
                      HolidayCase{"tip_4", [](Holiday& h) { h.tip = 4; }, "tip"},
                      HolidayCase{"t1_minus_1", [](Holiday& h) { h.t1 = -1; }, "t1"},
                      HolidayCase{"t1_0", [](Holiday& h) { h.t1 = 0; }, ""},
                      HolidayCase{"t1_5", [](Holiday& h) { h.t1 = 5; }, ""},
                      HolidayCase{"t1_6", [](Holiday& h) { h.t1 = 6; }, "t1"},
                      HolidayCase{"t2_10", [](Holiday& h) { h.t2 = 10; }, ""},
                      HolidayCase{"t2_11", [](Holiday& h) { h.t2 = 11; }, "t2"},
                      HolidayCase{"t3_4", [](Holiday& h) { h.t3 = 4; }, "t3"},
                      HolidayCase{"t4_16", [](Holiday& h) { h.t4 = 16; }, ""},
                      HolidayCase{"t4_17", [](Holiday& h) { h.t4 = 17; }, "t4"},
                      HolidayCase{"t5_1000", [](Holiday& h) { h.t5 = 1000; }, ""},
                      HolidayCase{"t5_int_max", [](Holiday& h) { h.t5 = INT_MAX; }, "t5"},
                      HolidayCase{"t5_negative", [](Holiday& h) { h.t5 = -1; }, "t5"},
                      HolidayCase{"extra_t1_366", [](Holiday& h) { h.extra_t1 = 366; }, ""},
                      HolidayCase{"extra_t1_367", [](Holiday& h) { h.extra_t1 = 367; }, "extra_t1"},
                      HolidayCase{"extra_t1_int_max", [](Holiday& h) { h.extra_t1 = INT_MAX; }, "extra_t1"},
                      HolidayCase{"extra_t5_9999", [](Holiday& h) { h.extra_t5 = 9999; }, ""},
                      HolidayCase{"extra_t5_int_min", [](Holiday& h) { h.extra_t5 = INT_MIN; }, "extra_t5"},
                      HolidayCase{"extra_t4_id_negative", [](Holiday& h) { h.extra_t4_id = -1; },
                                  "extra_t4_id"},
                      HolidayCase{"first_of_two_wrong",
                                  [](Holiday& h) {
                                      // Both t1 and t5 are out of range and only t1 is expected,
                                      // so the check reports only the first wrong field in its own
                                      // order.
                                      h.t1 = 9;
                                      h.t5 = -4;
                                  },
                                  "t1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the interval and the alarm vary between cases; the kind is fixed by the test body.
struct EventCase {
    const char* name;
    int repetare;
    int alarma;
    const char* field;
};
void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventRange : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRange, ReportsTheFirstFieldOutOfItsRange)
{
    Event e;
    // The kind is the same in every case, so only repetare and alarma decide the result.
    e.tip = EventKind::kEveryNDays;
    e.repetare = GetParam().repetare;
    e.alarma = GetParam().alarma;
    EXPECT_EQ(event_field_out_of_range(e), QString::fromLatin1(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Bounds, EventRange,
                         ::testing::Values(EventCase{"ordinary", 3, 2, ""}, EventCase{"alarm_7", 1, 7, ""},
                                           EventCase{"alarm_8", 1, 8, "alarma"},
                                           EventCase{"alarm_int_min", 1, INT_MIN, "alarma"},
                                           EventCase{"alarm_minus_1", 1, -1, "alarma"},
                                           EventCase{"interval_36500", 36500, 0, ""},
                                           EventCase{"interval_int_max", INT_MAX, 0, "repetare"},
                                           EventCase{"interval_negative", -1, 0, "repetare"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
