/*
 * Turns command-line arguments into a Request and then, against today's date, into a Question
 * whose day, month or year has been checked. read_request only sorts options and their values,
 * taking both "--name value" and "--name=value". read_question does the date parsing, so a Request
 * can hold text that is not yet a valid date. Errors come back as a Mistake holding a message key
 * and the offending text.
 */
#include "agenda_request.h"

#include <utility>

namespace pinvara::agenda {

namespace {

// No bounds check: callers check the text's length first, so from + count never passes its end.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

CivilDate dayOf(std::string_view text)
{
    // The shape must be exactly four, two and two digits with dashes: "2024-3-14" has nine
    // characters and fails here; whether the month and day exist is left to parse_iso_date.
    if (text.size() != 10 || !digitsAt(text, 0, 4) || text[4] != '-' || !digitsAt(text, 5, 2) ||
        text[7] != '-' || !digitsAt(text, 8, 2))
        return {};
    return parse_iso_date(text);
}

CivilDate firstOfMonth(std::string_view text)
{
    if (text.size() != 7)
        return {};
    // For example "2024-03" becomes "2024-03-01" and is checked by dayOf's rules.
    return dayOf(std::string(text) + "-01");
}

// 0 when it is no year. A line break after the four digits is taken with them, so that a value read
// from a file with its line's end still names its year.
int yearOf(std::string_view text)
{
    if (text.size() == 5 && text[4] == '\n')
        text.remove_suffix(1);
    if (text.size() != 4 || !digitsAt(text, 0, 4))
        return 0;
    // Four digits give 0 to 9999; "0000" gives 0, which read_question rejects.
    return (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
}

} // namespace

Command command_named(std::string_view option)
{
    static constexpr std::pair<std::string_view, Command> kNames[] = {{"--agenda", Command::Agenda},
                                                                      {"--month", Command::Month},
                                                                      {"--holidays", Command::Holidays},
                                                                      {"--help", Command::Help},
                                                                      {"-h", Command::Help}};
    // Exact matches only: "--agend" or "--AGENDA" give Command::None, which read_request reports
    // as an unknown option.
    for (const auto& [name, command] : kNames) {
        if (option == name)
            return command;
    }
    return Command::None;
}

std::variant<Request, Mistake> read_request(const std::vector<std::string>& arguments)
{
    Request request;
    bool help = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only "--" names are split at the first "=": "--month=2024-03" gives the name "--month"
        // and the value "2024-03", while "-h=1" stays whole and is unknown.
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const Command command = command_named(name);
        // The value comes from after "=", else from the next argument whatever it holds: in
        // "--month --agenda" the month's text is "--agenda", which read_question later rejects.
        std::string* value = nullptr; // where the option's value goes, for one that takes a value
        // Help takes no value, so an inline "=" after --help is ignored.
        if (command == Command::Help) {
            help = true;
        } else if (command != Command::None) {
            // Repeating the same command is allowed and its later value wins; a second, different
            // command is a mistake.
            if (request.command != Command::None && request.command != command)
                return Mistake{"cli_err_one_command", {}};
            request.command = command;
            // --agenda takes no value; the other commands put theirs in request.value.
            if (command != Command::Agenda)
                value = &request.value;
        } else if (name == "--date") {
            value = &request.date.emplace();
        } else if (name == "--user-dir") {
            value = &request.userDir;
        } else {
            return Mistake{"cli_err_unknown_option", name};
        }
        // What follows its "=", else the next argument.
        if (value && inlineValue)
            *value = *inlineValue;
        else if (value && i + 1 < arguments.size())
            *value = arguments[++i];
        else if (value)
            return Mistake{"cli_err_missing_value", name};
    }
    // After the loop, help overrides any command and a lone --date, though a mistake met in the
    // loop has already been returned.
    if (help)
        request.command = Command::Help;
    else if (request.date && request.command != Command::Agenda)
        return Mistake{"cli_err_date_needs_agenda", {}};
    return request;
}

std::variant<Question, Mistake> read_question(const Request& request, const CivilDate& today)
{
    Question question;
    question.command = request.command;
    // Today is the day unless --date gives one; month and year are filled only for their own
    // commands.
    question.day = today;
    if (request.date) {
        question.day = dayOf(*request.date);
        if (!question.day.valid())
            return Mistake{"cli_err_bad_date", *request.date};
    }
    if (request.command == Command::Month) {
        question.month = firstOfMonth(request.value);
        if (!question.month.valid())
            return Mistake{"cli_err_bad_month", request.value};
    }
    if (request.command == Command::Holidays) {
        question.year = yearOf(request.value);
        // yearOf returns 0 for text that is no year, so every bad year ends here.
        if (question.year < 1)
            return Mistake{"cli_err_bad_year", request.value};
    }
    return question;
}

} // namespace pinvara::agenda
