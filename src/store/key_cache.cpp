/*
 * Keeps the engine's derived key in the settings store so that later opens skip the derivation.
 * remember writes an entry in the format built by key_cache_text and bound to salt and passphrase,
 * and cached_key reads it back and checks it against the same pair. saved_entry and put_back copy
 * the raw entry out and back. Each temporary copy of the passphrase or the key is overwritten
 * before it is released.
 */
#include "key_cache.h"

#include "core/registry.h"
#include "key_cache_text.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>

namespace pinvara::key_cache {

namespace {

// The key derivation of the database engine (SQLCipher 3 defaults): PBKDF2-HMAC-SHA1 over the
// file's 16-byte salt, 64,000 rounds, a 32-byte key.
constexpr int kRounds = 64000;

const QString kSetting = QStringLiteral("db_key_cache");

// Only count_derivation writes this, and it is atomic, so counts made from several threads all add
// up.
std::atomic<int> derivationCount{0};

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
}

} // namespace

QByteArray file_salt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    // A file shorter than 16 bytes gives a short read and so an empty result, the same as one that
    // does not open.
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray derive_key(const QString& passphrase, const QByteArray& salt)
{
    QByteArray secret = passphrase.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    // The count is taken before the derivation runs, so a derivation that fails is counted too.
    count_derivation();
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), kRounds, EVP_sha1(), kKeyBytes,
                                     reinterpret_cast<unsigned char*>(key.data()));
    wipe(secret);
    // The passphrase copy is already wiped by this point; on failure the partly written key is
    // wiped as well and empty comes back.
    if (ok != 1) {
        wipe(key);
        return {};
    }
    return key;
}

QByteArray cached_key(const QByteArray& salt, const QString& passphrase)
{
    // A salt of the wrong size can never match an entry, so the store is not read at all.
    if (salt.size() != kSaltBytes)
        return {};
    const QString text = read_registry(kSetting);
    if (text == kNotFound)
        return {};
    // The format and the passphrase tag are shared with the terminal front, which reads the same entry.
    QByteArray secret = passphrase.toUtf8();
    std::string entry = text.toStdString();
    std::string key = key_from_cache_text(entry, view(salt), view(secret));
    wipe(entry);
    wipe(secret);
    // An entry made for another salt or passphrase yields an empty key here, and so an empty
    // result.
    QByteArray result(key.data(), static_cast<qsizetype>(key.size()));
    wipe(key);
    return result;
}

void remember(const QByteArray& salt, const QString& passphrase, const QByteArray& key)
{
    if (salt.size() != kSaltBytes || key.size() != kKeyBytes)
        return;
    QByteArray secret = passphrase.toUtf8();
    std::string text = cache_text(view(salt), view(secret), view(key));
    wipe(secret);
    // cache_text is empty when the tag hash fails; the old entry then stays as it was.
    if (!text.empty())
        write_registry(kSetting, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    wipe(text);
}

void forget()
{
    if (read_registry(kSetting) != kNotFound)
        remove_registry(kSetting);
}

QString saved_entry()
{
    return read_registry(kSetting);
}

void put_back(const QString& entry)
{
    // Nothing is written when the store already holds this exact entry; kNotFound given as the
    // entry means there was none, so it is removed.
    if (read_registry(kSetting) == entry)
        return;
    if (entry == kNotFound)
        remove_registry(kSetting);
    else
        write_registry(kSetting, entry);
}

QByteArray raw_key_text(const QByteArray& key)
{
    // A 32-byte key gives 64 lower-case hex digits inside x'...', 67 characters in all.
    return "x'" + key.toHex() + "'";
}

int derivations_run()
{
    return derivationCount.load();
}

void count_derivation()
{
    ++derivationCount;
}

} // namespace pinvara::key_cache
