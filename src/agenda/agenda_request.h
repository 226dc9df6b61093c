#pragma once

#include "engine/civil_date.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The agenda, month and holidays commands of the terminal, read from the command line. The front
// without Qt and the terminal tool read them here, so that both take the same command lines.
namespace pinvara::agenda {

enum class Command { None, Agenda, Month, Holidays, Help };

// The command an option names ("--agenda", "--month", "--holidays", "--help" or "-h"), else None.
Command command_named(std::string_view option);

// What the command line asks, its values as given.
struct Request {
    Command command = Command::None; // None when only other options were given
    std::string value;               // YYYY-MM of --month, YYYY of --holidays
    std::optional<std::string> date; // --date of --agenda
    std::string userDir;             // --user-dir; empty: the program's own
};

// A mistake: the language key of its message and the value for its "*".
struct Mistake {
    std::string key;
    std::string value;
};

// Reads the options in both forms, "--name value" and "--name=value" (the agenda's own "=" is
// ignored). With --help the request is Help. A mistake in the options themselves.
std::variant<Request, Mistake> read_request(const std::vector<std::string>& arguments);

// The request with its values read.
struct Question {
    Command command = Command::None;
    CivilDate day;   // the agenda's day
    CivilDate month; // the first day of the month asked for
    int year = 0;    // of the holidays
};

// A mistake in a value: a day that is not "YYYY-MM-DD", a month not "YYYY-MM", a year not "YYYY",
// or none of them a real date. Without --date the agenda is today's.
std::variant<Question, Mistake> read_question(const Request& request, const CivilDate& today);

} // namespace pinvara::agenda
