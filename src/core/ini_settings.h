#pragma once

// Reads the per-user settings file without Qt, for the terminal front that must answer before Qt could
// even load. It decodes only the plain values it is sure of; for anything else it answers "don't know"
// and the front hands the start to the program with Qt.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinvara {

// The per-user settings file as Qt names it for this organisation and program ($XDG_CONFIG_HOME, or
// ~/.config, + "/Pinvara/Pinvara.ini"). Empty when it cannot be named with certainty (an unusual
// environment, or Windows, whose settings live in the registry).
std::string user_settings_file();

// The other files Qt reads a key from when the user's file lacks it (the organisation's file, then the
// system's), whether or not they exist. A default may stand for a missing key only when none exists.
std::vector<std::string> fallback_settings_files();

class IniSettings {
public:
    // nullopt when the file cannot be read.
    static std::optional<IniSettings> read(const std::string& path);

    // The value of a top-level key in UTF-8, exactly as Qt would read it back as text. nullopt when the
    // key is missing or its written form is one this reader does not decode exactly (quotes, escapes,
    // typed "@" values, lists, ...): the caller leaves those to the program with Qt. Qt also falls back
    // to organisation-wide and system files for a missing key; a missing key is "don't know" here too.
    std::optional<std::string> value(std::string_view key) const;

private:
    struct Entry {
        std::optional<std::string> value; // nullopt: not decoded with certainty
        int occurrences = 0;
    };
    std::map<std::string, Entry, std::less<>> topLevel_;
    // A key escaped with '%' may name any key; a line Qt would reject makes the whole file unsure.
    bool unsure_ = false;
};

} // namespace pinvara
