/*
 * Reads an INI file the way Qt's reader cuts it, but keeps only top-level keys (those before any
 * section or under a case-insensitive [General]) with plain-text values. A line Qt might read
 * differently marks the whole file unsure. readLine cuts logical lines; read sorts them into
 * section headers and key entries, counting repeats; plainValue refuses any value Qt would
 * transform. value answers only for a plain key seen exactly once in a sure file. Outside Windows,
 * the settings file paths come from the XDG variables and HOME.
 */
#include "ini_settings.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pinvara {

namespace {

bool isLineSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// One logical line the way Qt's INI reader cuts them: leading white space and blank lines skipped,
// lines starting with ';' skipped as comments; '=' outside quotes splits key and value; a line ends at
// a line break outside quotes, or at a ';' outside quotes (the rest of that line is a comment). A
// backslash takes the next character (so an escaped line break continues the line).
struct Line {
    // Offset into the whole data, not into the line, as are the other offsets.
    std::size_t start = 0;
    std::size_t length = 0;
    // First '=' outside quotes; npos when the line has none, which read treats as malformed.
    std::size_t equals = std::string::npos;
    // Set when a ';' outside quotes cut the line short, so the end of its value is uncertain and
    // read drops the value.
    bool endsInComment = false;
};

bool readLine(std::string_view data, std::size_t& pos, Line& line)
{
    const std::size_t size = data.size();
    bool inQuotes = false;
    line = Line{};
    std::size_t start = pos;
    // Blank lines and leading white space, line breaks included, are skipped before the line
    // begins.
    while (start < size && isLineSpace(data[start]))
        ++start;
    std::size_t i = start;
    while (i < size) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals == std::string::npos)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // Outside quotes a break ends the line and is left for the next call; inside
                // quotes it belongs to the line.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The backslash takes the next character whatever it is, and a following CR LF or LF
            // CR pair counts as one break, so an escaped break joins two physical lines.
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // A ';' as the first character makes the whole physical line a comment: its rest and
            // the white space after it are skipped, and the logical line starts again there.
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isLineSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                // The ';' is left unread; the next call finds it first and skips the rest as a
                // comment.
                --i;
                line.endsInComment = true;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    // Zero length means the data is used up, which ends read's loop.
    return line.length > 0;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        // The lead ranges already refuse C0, C1 (always overlong) and F5 and above (past Unicode).
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte, at i + extra, must lie inside the text; a sequence cut off
        // at the end is broken.
        if (i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode decode to replacement characters.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The text of a value written as plain characters; nullopt for every form that Qt unescapes, unquotes,
// splits into a list or reads as a typed value, and for control characters and broken UTF-8.
std::optional<std::string> plainValue(std::string_view raw)
{
    // Spaces and tabs around the value are dropped: "  abc  " gives "abc", and an empty value
    // passes as an empty string.
    while (!raw.empty() && isBlank(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && isBlank(raw.back()))
        raw.remove_suffix(1);
    for (const char ch : raw) {
        const auto byte = static_cast<unsigned char>(ch);
        // Any such byte may make Qt read the text otherwise, so the value is refused rather than
        // guessed: "a,b" gives nullopt.
        if (byte < 0x20 || byte == 0x7F || ch == '"' || ch == '\\' || ch == ',' || ch == ';' || ch == '=')
            return std::nullopt;
    }
    // A leading '@' is one of Qt's typed forms.
    if (!raw.empty() && raw.front() == '@')
        return std::nullopt;
    if (!isValidUtf8(raw))
        return std::nullopt;
    return std::string(raw);
}

// Only letters, digits, '_', '-' and '.' pass, and the empty key never does; value() looks up
// nothing else.
bool isPlainKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char ch : key) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '_' || ch == '-' || ch == '.';
        if (!plain)
            return false;
    }
    return true;
}

// Compared case-insensitively: "[GENERAL]" and "[general]" both return to the top level.
bool isGeneralSection(std::string_view name)
{
    constexpr std::string_view general = "general";
    if (name.size() != general.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != general[i])
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isLineSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isLineSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

#ifndef _WIN32
namespace {

// XDG_CONFIG_HOME is used verbatim when set and non-empty; otherwise HOME with its trailing
// slashes dropped, plus "/.config". HOME "/home/a//" gives "/home/a/.config", and neither set
// gives an empty string.
std::string configHome()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && *configHome)
        return configHome;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    std::string base = home;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/.config";
}

} // namespace
#endif

// The user's file comes first, then both Pinvara/Pinvara.ini and Pinvara.ini under /etc/xdg and
// under each XDG_CONFIG_DIRS folder in order; on Windows the list is empty.
std::vector<std::string> fallback_settings_files()
{
    std::vector<std::string> files;
#ifndef _WIN32
    const std::string home = configHome();
    if (!home.empty())
        files.push_back(home + "/Pinvara.ini");
    // The system's folders: Qt's own and those the desktop names.
    std::string folders = "/etc/xdg";
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && *dirs)
        folders += std::string(":") + dirs;
    std::size_t start = 0;
    // `<=` together with the clamped end lets the segment after the last ':' be read; empty
    // segments are skipped, so "/a::/b" adds /a and /b after /etc/xdg.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            files.push_back(folder + "/Pinvara/Pinvara.ini");
            files.push_back(folder + "/Pinvara.ini");
        }
        start = end + 1;
    }
#endif
    return files;
}

std::string user_settings_file()
{
#ifdef _WIN32
    return {};
#else
    // Empty means no path could be given exactly: HOME is unknown, or the folder is relative or
    // untidy.
    std::string base = configHome();
    if (base.empty())
        return {};
    // Qt resolves a relative folder against the working folder and tidies "." and ".." away; such a
    // name is left to it.
    if (base.front() != '/')
        return {};
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string path = base + "/Pinvara/Pinvara.ini";
    // "/home/a/./cfg" or a doubled slash gives no path rather than one spelt differently from
    // Qt's.
    for (const char* untidy : {"//", "/./", "/../"}) {
        if (path.find(untidy) != std::string::npos)
            return {};
    }
    return path;
#endif
}

std::optional<IniSettings> IniSettings::read(const std::string& path)
{
    std::error_code error;
    // Missing files and folders give nullopt; the error_code form does not throw.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only a hard read error counts; the file as read so far is not used.
    if (file.bad())
        return std::nullopt;

    IniSettings settings;
    const std::string_view view(data);
    // A UTF-8 byte order mark at the very start is skipped.
    std::size_t pos = view.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    bool topLevel = true; // keys before the first section header belong to no section
    Line line;
    while (readLine(view, pos, line)) {
        const std::string_view text = view.substr(line.start, line.length);
        // text is never empty here, since readLine returns only lines of length above zero.
        if (text.front() == '[') {
            const std::size_t close = text.find(']');
            // The header must end at its first ']' once trimmed; "[a]b" or "[a" marks the file
            // unsure and leaves the current section as it was.
            if (close == std::string_view::npos || close + 1 != trimmed(text).size()) {
                settings.unsure_ = true;
                continue;
            }
            // Any other header hides the keys that follow until a [General] header returns to the
            // top level.
            topLevel = isGeneralSection(trimmed(text.substr(1, close - 1)));
            continue;
        }
        if (line.equals == std::string::npos) {
            settings.unsure_ = true; // Qt reports such a file as malformed
            continue;
        }
        // Keys of other sections have passed the malformed checks above but are not recorded.
        if (!topLevel)
            continue;
        // line.equals is an offset into the whole data, so line.start is subtracted; the key has
        // no leading blanks because readLine starts past white space.
        std::string_view key = text.substr(0, line.equals - line.start);
        while (!key.empty() && isBlank(key.back()))
            key.remove_suffix(1);
        // A '%' may begin one of Qt's key escapes, which leaves the key's name uncertain.
        if (key.find('%') != std::string_view::npos) {
            settings.unsure_ = true;
            continue;
        }
        // A repeated key is counted, and the last value stands; value() refuses it either way.
        Entry& entry = settings.topLevel_[std::string(key)];
        ++entry.occurrences;
        // A line cut by ';' stores the key with an unknown value, so value() answers nullopt for
        // it.
        entry.value =
            line.endsInComment ? std::nullopt : plainValue(text.substr(line.equals - line.start + 1));
    }
    return settings;
}

std::optional<std::string> IniSettings::value(std::string_view key) const
{
    // An unsure file answers no key at all.
    if (unsure_ || !isPlainKey(key))
        return std::nullopt;
    const auto found = topLevel_.find(key);
    // A key that is absent or appears more than once gives nullopt; a key seen once gives its
    // stored value, which is nullopt when that value was not plain.
    if (found == topLevel_.end() || found->second.occurrences != 1)
        return std::nullopt;
    return found->second.value;
}

} // namespace pinvara
