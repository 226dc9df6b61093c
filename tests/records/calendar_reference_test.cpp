/*
 * Tests the calendar reference text: one capital letter per kind (C contact, S holiday, E event)
 * followed by the row id. It also checks parsing that text back into kind and id, and looking up
 * the name of the record behind it. Tasks and unknown kinds have no reference.
 */
#include "records/calendar_reference.h"

#include "record_printers.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/upcoming_row.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

TEST(CalendarReference, LetterAndIdOfEachKindTheCalendarShows)
{
    EXPECT_EQ(calendar_reference(kCurentContact, 12), "C12");
    EXPECT_EQ(calendar_reference(kCurentHoliday, 3), "S3");
    EXPECT_EQ(calendar_reference(kCurentEvent, 7), "E7");
    // Tasks and kind 0 get no letter, so the text is empty.
    EXPECT_EQ(calendar_reference(kCurentTask, 5), "");
    EXPECT_EQ(calendar_reference(0, 5), "");
}

// One parsing case. A tip of 0 means the text must be refused, and then the id is not checked.
struct ParseCase {
    const char* name;
    const char* text;
    int tip;
    qint64 id;
};

// This lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReferenceParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReferenceParsing, ReadsKindAndId)
{
    const CalendarReference parsed = parse_calendar_reference(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(parsed.tip, GetParam().tip);
    // A reference counts as valid exactly when the parsed kind is nonzero.
    EXPECT_EQ(parsed.isValid(), GetParam().tip != 0);
    if (parsed.isValid()) {
        EXPECT_EQ(parsed.id, GetParam().id);
    }
}

// 70000000001 is beyond 32 bits, so the id must be read as a 64-bit number. A lower-case letter,
// the task letter, a letter or number alone, and empty text are all refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReferenceParsing,
    ::testing::Values(ParseCase{"contact", "C12", kCurentContact, 12},
                      ParseCase{"holiday", "S3", kCurentHoliday, 3},
                      ParseCase{"event", "E70000000001", kCurentEvent, 70000000001},
                      ParseCase{"lower_case_letter", "c12", 0, 0}, ParseCase{"task_letter", "T5", 0, 0},
                      ParseCase{"letter_only", "C", 0, 0}, ParseCase{"no_number", "Cx", 0, 0},
                      ParseCase{"empty", "", 0, 0}, ParseCase{"number_only", "12", 0, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(CalendarReference, NameOfTheRecordBehindIt)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Contact contact;
    contact.nume = "Ana";
    const qint64 ana = insert_contact(db, contact);
    Holiday holiday;
    holiday.denumire = "Spring";
    const qint64 spring = insert_holiday(db, holiday);
    Event event;
    event.denumire = "Trip";
    const qint64 trip = insert_event(db, event);

    EXPECT_EQ(calendar_reference_name(db, calendar_reference(kCurentContact, ana)), "Ana");
    EXPECT_EQ(calendar_reference_name(db, calendar_reference(kCurentHoliday, spring)), "Spring");
    EXPECT_EQ(calendar_reference_name(db, calendar_reference(kCurentEvent, trip)), "Trip");
    // An event id one past the inserted one and an unknown letter both give an empty name.
    EXPECT_EQ(calendar_reference_name(db, "E" + QString::number(trip + 1)), "");
    EXPECT_EQ(calendar_reference_name(db, "X1"), "");
}

} // namespace
