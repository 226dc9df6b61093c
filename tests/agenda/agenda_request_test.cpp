// The agenda's command line: what each form asks for, and which mistake each wrong one is.
#include "agenda/agenda_request.h"

#include <gtest/gtest.h>

using namespace pinvara;
using agenda::Command;

namespace {

// One command line and what read_request must make of it: either the request's fields or, when
// mistake is set, the mistake's key and value.
struct RequestCase {
    std::string name;
    std::vector<std::string> arguments;
    Command command = Command::None;
    std::string value;
    std::optional<std::string> date;
    std::string userDir;
    std::string mistake; // the language key; empty when the request is read
    std::string mistakeValue;
};

// A case that must be read; its two mistake fields stay empty.
RequestCase read(std::string name, std::vector<std::string> arguments, Command command,
                 std::string value = {}, std::optional<std::string> date = {}, std::string userDir = {})
{
    return {std::move(name), std::move(arguments), command, std::move(value),
            std::move(date), std::move(userDir),   {},      {}};
}

// A case that must be refused. Its request fields stay at their defaults and are not checked.
RequestCase refused(std::string name, std::vector<std::string> arguments, std::string key,
                    std::string value = {})
{
    return {std::move(name), std::move(arguments), Command::None, {}, {}, {},
            std::move(key),  std::move(value)};
}

class ReadRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ReadRequest, GivesTheRequestOrTheMistake)
{
    const RequestCase& c = GetParam();
    const auto read = agenda::read_request(c.arguments);
    // A non-empty mistake decides which alternative of the variant is expected.
    if (!c.mistake.empty()) {
        const auto* mistake = std::get_if<agenda::Mistake>(&read);
        ASSERT_NE(mistake, nullptr);
        EXPECT_EQ(mistake->key, c.mistake);
        EXPECT_EQ(mistake->value, c.mistakeValue);
        return;
    }
    const auto* request = std::get_if<agenda::Request>(&read);
    // When the request is missing, the mistake key that came instead is printed.
    ASSERT_NE(request, nullptr) << std::get<agenda::Mistake>(read).key;
    EXPECT_EQ(request->command, c.command);
    EXPECT_EQ(request->value, c.value);
    EXPECT_EQ(request->date, c.date);
    EXPECT_EQ(request->userDir, c.userDir);
}

// The cases fix the reading rules. A repeated option keeps its last value, and --help wins over
// options read before it but not over an unknown one. The word after --user-dir is its value even
// when it looks like an option. --agenda ignores text after "=", a single-dash option is reported
// with its "=", and a second command or a --date without --agenda is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadRequest,
    ::testing::Values(
        read("agenda", {"--agenda"}, Command::Agenda),
        read("agenda_ignores_its_equals", {"--agenda=x"}, Command::Agenda),
        read("agenda_with_date_and_folder", {"--date", "2008-01-01", "--agenda", "--user-dir=/u"},
             Command::Agenda, "", "2008-01-01", "/u"),
        read("month_two_words", {"--month", "2008-02"}, Command::Month, "2008-02"),
        read("month_one_word", {"--month=2008-02"}, Command::Month, "2008-02"),
        read("empty_value_after_equals", {"--holidays="}, Command::Holidays, ""),
        read("the_last_value_counts", {"--month", "2008-02", "--month", "2008-03"}, Command::Month,
             "2008-03"),
        read("help_wins", {"--month", "2008-02", "--date", "2008-01-01", "--help"}, Command::Help, "2008-02",
             "2008-01-01"),
        read("short_help", {"-h"}, Command::Help),
        read("only_a_folder", {"--user-dir", "--month"}, Command::None, "", std::nullopt, "--month"),
        refused("value_missing", {"--holidays"}, "cli_err_missing_value", "--holidays"),
        refused("date_missing", {"--agenda", "--date"}, "cli_err_missing_value", "--date"),
        refused("two_commands", {"--agenda", "--month", "2008-02"}, "cli_err_one_command"),
        refused("date_without_agenda", {"--month", "2008-02", "--date", "2008-01-01"},
                "cli_err_date_needs_agenda"),
        refused("unknown", {"--agenda", "--frobnicate=1"}, "cli_err_unknown_option", "--frobnicate"),
        refused("unknown_before_help", {"--frobnicate", "--help"}, "cli_err_unknown_option", "--frobnicate"),
        refused("single_dash_keeps_its_equals", {"-h=3"}, "cli_err_unknown_option", "-h=3")),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

struct ValueCase {
    std::string name;
    Command command = Command::None;
    std::string value;               // of --month or --holidays
    std::optional<std::string> date; // --date
    std::string mistake;             // empty: read
    std::string asked;               // the day or first of month, "YYYY-MM-DD"; the year for --holidays
};

ValueCase asks(std::string name, Command command, std::string value, std::optional<std::string> date,
               std::string asked)
{
    return {std::move(name), command, std::move(value), std::move(date), {}, std::move(asked)};
}

ValueCase wrong(std::string name, Command command, std::string value, std::optional<std::string> date,
                std::string key)
{
    return {std::move(name), command, std::move(value), std::move(date), std::move(key), {}};
}

class ReadQuestion : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadQuestion, ReadsTheValues)
{
    const ValueCase& c = GetParam();
    // read_question gets the request directly. Today is fixed at 28 December 2007, so agenda_today
    // has a known answer.
    agenda::Request request;
    request.command = c.command;
    request.value = c.value;
    request.date = c.date;
    const CivilDate today(2007, 12, 28);
    const auto read = agenda::read_question(request, today);
    if (!c.mistake.empty()) {
        const auto* mistake = std::get_if<agenda::Mistake>(&read);
        ASSERT_NE(mistake, nullptr);
        EXPECT_EQ(mistake->key, c.mistake);
        // A mistake carries the date when the date was bad, and the option's value otherwise.
        EXPECT_EQ(mistake->value, c.date && c.mistake == "cli_err_bad_date" ? *c.date : c.value);
        return;
    }
    const auto* question = std::get_if<agenda::Question>(&read);
    ASSERT_NE(question, nullptr) << std::get<agenda::Mistake>(read).key;
    EXPECT_EQ(question->command, c.command);
    if (c.command == Command::Holidays) {
        // For --holidays only the year is compared, as decimal text.
        EXPECT_EQ(std::to_string(question->year), c.asked);
    } else {
        const CivilDate asked = c.command == Command::Month ? question->month : question->day;
        // Agenda and Month cases name their expected day in "YYYY-MM-DD" form, parsed for
        // comparison.
        EXPECT_EQ(asked, parse_iso_date(c.asked));
    }
}

// A date must be "YYYY-MM-DD" and a month "YYYY-MM", with four-digit years and real days and
// months. Year 0 is refused, while year 500 written "0500" is read. A trailing newline is accepted
// after a year but not after a date or month, and a trailing return is refused. The other_digits
// case is refused too.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadQuestion,
    ::testing::Values(
        asks("agenda_today", Command::Agenda, "", std::nullopt, "2007-12-28"),
        asks("agenda_on_a_date", Command::Agenda, "", "2008-02-29", "2008-02-29"),
        asks("an_early_year", Command::Agenda, "", "0500-01-01", "0500-01-01"),
        wrong("no_such_day", Command::Agenda, "", "2007-02-29", "cli_err_bad_date"),
        wrong("year_zero", Command::Agenda, "", "0000-01-01", "cli_err_bad_date"),
        wrong("day_with_line_break", Command::Agenda, "", "2007-03-01\n", "cli_err_bad_date"),
        wrong("short_day", Command::Agenda, "", "2007-3-01", "cli_err_bad_date"),
        wrong("other_digits", Command::Agenda, "", "\xD9\xA2\xD9\xA0\xD9\xA0\xD9\xA7-03-01",
              "cli_err_bad_date"),
        asks("month", Command::Month, "2008-02", std::nullopt, "2008-02-01"),
        wrong("month_thirteen", Command::Month, "2007-13", std::nullopt, "cli_err_bad_month"),
        wrong("month_with_day", Command::Month, "2007-12-01", std::nullopt, "cli_err_bad_month"),
        wrong("month_with_line_break", Command::Month, "2007-12\n", std::nullopt, "cli_err_bad_month"),
        asks("year", Command::Holidays, "2031", std::nullopt, "2031"),
        asks("year_with_line_break", Command::Holidays, "2031\n", std::nullopt, "2031"),
        wrong("year_with_return", Command::Holidays, "2031\r", std::nullopt, "cli_err_bad_year"),
        wrong("year_zero_of_holidays", Command::Holidays, "0000", std::nullopt, "cli_err_bad_year"),
        wrong("three_digits", Command::Holidays, "999", std::nullopt, "cli_err_bad_year")),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

} // namespace
