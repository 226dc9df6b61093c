/*
 * Turns stored bytes into the text the windows would show. shown_text and utf16 walk the text with
 * characterAt, which either accepts one well-formed UTF-8 sequence or reports length 0, and each
 * rejected byte becomes one U+FFFD. shown_text and stored_date drop a leading byte order mark
 * first. date_text prints a CivilDate and falls back to its own formatting when write_iso_date
 * fails.
 */
#include "printed_text.h"

#include <cstdio>
#include <cstdlib>

namespace pinvara::agenda {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Character {
    std::size_t length = 0; // 0: no well-formed UTF-8 sequence starts there
    char32_t point = 0;
};

// The character at text[at]. Overlong forms, surrogates and code points beyond U+10FFFF are no
// characters, nor is a sequence cut short.
Character characterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {1, lead};
    // The lead byte's top bits give the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4,
    // while a continuation byte or any higher lead gets 0. For example, 0xC3 >> 5 is 6, so its
    // length is 2.
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Both callers keep at below the size, so the subtraction cannot wrap.
    if (length == 0 || text.size() - at < length)
        return {};
    // 0x7F >> length keeps only the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return {};
        point = point << 6 | (byte(at + k) & 0x3F);
    }
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {};
    return {length, point};
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

} // namespace

std::string date_text(const CivilDate& date)
{
    if (!date.valid())
        return {};
    // Exactly ten characters with no terminator, which is why the length is passed to std::string.
    char text[10];
    if (write_iso_date(date, text))
        return std::string(text, sizeof text);
    const CivilDate::Parts parts = date.parts();
    char wide[24];
    std::snprintf(wide, sizeof wide, "%s%04d-%02d-%02d", parts.year < 0 ? "-" : "", std::abs(parts.year),
                  parts.month, parts.day);
    return wide;
}

std::string shown_text(std::string_view stored)
{
    stored = withoutByteOrderMark(stored);
    std::string text;
    text.reserve(stored.size());
    for (std::size_t at = 0; at < stored.size();) {
        const Character character = characterAt(stored, at);
        if (character.length == 0) {
            text += kReplacement;
            // Only one byte is skipped, so the next byte is tried as a new lead: a lone
            // continuation byte followed by 'A' yields U+FFFD and then 'A'.
            ++at;
        } else {
            text += stored.substr(at, character.length);
            at += character.length;
        }
    }
    return text;
}

CivilDate stored_date(std::string_view stored)
{
    // Only the first ten characters count, all of them ASCII in a date: what follows them cannot
    // change it.
    return parse_iso_date(withoutByteOrderMark(stored));
}

std::u16string utf16(std::string_view utf8)
{
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Character character = characterAt(utf8, at);
        const char32_t point = character.length == 0 ? 0xFFFD : character.point;
        at += character.length == 0 ? 1 : character.length;
        // Above U+FFFF the point becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            units += char16_t(0xD800 + ((point - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += char16_t(point);
        }
    }
    return units;
}

} // namespace pinvara::agenda
