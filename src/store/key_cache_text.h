#pragma once

// The text form of the derived-key cache, without Qt: the program with Qt writes and reads it through
// key_cache, the terminal front reads it directly, and both go through these functions so that the two
// cannot disagree about the format or the passphrase tag.

#include <string>
#include <string_view>

namespace pinvara::key_cache {

inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;

// Binds an entry to the passphrase without storing it a second time: the first 16 bytes of
// SHA-256(salt, passphrase). Empty when the hash fails.
std::string passphrase_tag(std::string_view salt, std::string_view passphraseUtf8);

// "<salt hex>:<tag hex>:<key hex>"; empty for a salt or key of the wrong size. Wipe it after use.
std::string cache_text(std::string_view salt, std::string_view passphraseUtf8, std::string_view key);

// The 32-byte derived key the text holds for this salt and passphrase; empty when the text is malformed
// or belongs to another file or passphrase. Wipe it after use.
std::string key_from_cache_text(std::string_view text, std::string_view salt,
                                std::string_view passphraseUtf8);

// The engine's text form of a derived key ("x'<hex>'"), given to it instead of a passphrase.
std::string raw_key_text(std::string_view key);

// Overwrites key material before its memory is released.
void wipe(std::string& secret);

} // namespace pinvara::key_cache
