/*
 * Builds and parses the derived-key cache entry with plain std::string. cache_text writes the
 * salt, the passphrase tag and the key as lower-case hex joined by colons. key_from_cache_text
 * splits such a text, checks its salt and tag against the caller's, and only then decodes the key.
 * Temporaries that held key material are wiped before they go.
 */
#include "key_cache_text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace pinvara::key_cache {

namespace {

constexpr int kTagBytes = 16;

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // The high nibble comes before the low one: byte 0xA7 gives digits[10] 'a' and then
        // digits[7] '7', so "a7".
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    // Upper-case digits are read as well, although toHex only writes lower-case ones.
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Exactly `bytes` bytes written as hex digits, or empty.
std::string fromHex(std::string_view hex, std::size_t bytes)
{
    std::string result;
    // The length is checked first: 16 bytes need exactly 32 digits, so a longer or shorter field
    // is rejected whole.
    if (hex.size() != 2 * bytes)
        return result;
    result.reserve(bytes);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            // On a bad digit, the bytes decoded so far are wiped, so no partial key leaves this
            // function.
            wipe(result);
            return {};
        }
        result += static_cast<char>(high << 4 | low);
    }
    return result;
}

} // namespace

std::string passphrase_tag(std::string_view salt, std::string_view passphraseUtf8)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The hash covers the salt bytes directly followed by the passphrase bytes, with no separator
    // between them.
    const bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(context, passphraseUtf8.data(), passphraseUtf8.size()) == 1 &&
                    EVP_DigestFinal_ex(context, digest, &length) == 1 && length >= kTagBytes;
    EVP_MD_CTX_free(context);
    // Only the first 16 of the 32 digest bytes are kept as the tag.
    std::string tag = ok ? std::string(reinterpret_cast<const char*>(digest), kTagBytes) : std::string();
    OPENSSL_cleanse(digest, sizeof digest);
    return tag;
}

std::string cache_text(std::string_view salt, std::string_view passphraseUtf8, std::string_view key)
{
    if (salt.size() != kSaltBytes || key.size() != kKeyBytes)
        return {};
    const std::string tag = passphrase_tag(salt, passphraseUtf8);
    if (tag.empty())
        return {};
    std::string text;
    // That is 2 * (16 + 16 + 32) hex digits plus two colons, 130 characters.
    text.reserve(2 * (kSaltBytes + kTagBytes + kKeyBytes) + 2);
    text += toHex(salt);
    text += ':';
    text += toHex(tag);
    text += ':';
    std::string keyHex = toHex(key);
    text += keyHex;
    wipe(keyHex);
    return text;
}

std::string key_from_cache_text(std::string_view text, std::string_view salt, std::string_view passphraseUtf8)
{
    if (salt.size() != kSaltBytes)
        return {};
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    // The text must hold exactly two colons: a missing one leaves second at npos, and a third
    // colon anywhere later rejects the text too.
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        return {};
    // A malformed salt field decodes to empty, which never equals a 16-byte salt.
    if (fromHex(text.substr(0, first), kSaltBytes) != salt)
        return {};
    const std::string tag = passphrase_tag(salt, passphraseUtf8);
    if (tag.empty() || fromHex(text.substr(first + 1, second - first - 1), kTagBytes) != tag)
        return {};
    // The key field must be exactly 64 hex digits; anything else comes back empty.
    return fromHex(text.substr(second + 1), kKeyBytes);
}

std::string raw_key_text(std::string_view key)
{
    std::string hex = toHex(key);
    std::string text;
    text.reserve(hex.size() + 3);
    text += "x'";
    text += hex;
    text += '\'';
    wipe(hex);
    return text;
}

void wipe(std::string& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
    // clear keeps the capacity, so the zeroed buffer stays with the string until it is freed.
    secret.clear();
}

} // namespace pinvara::key_cache
