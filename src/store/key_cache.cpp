#include "key_cache.h"

#include "core/registry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>

namespace pinvara::key_cache {

namespace {

// The key derivation of the database engine (SQLCipher 3 defaults): PBKDF2-HMAC-SHA1 over the
// file's 16-byte salt, 64,000 rounds, a 32-byte key.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;

const QString kSetting = QStringLiteral("db_key_cache");

std::atomic<int> derivationCount{0};

// Binds an entry to the passphrase without storing it a second time.
QByteArray passphraseTag(const QByteArray& salt, const QString& passphrase)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(passphrase.toUtf8());
    return hash.result().left(16);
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
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray derive_key(const QString& passphrase, const QByteArray& salt)
{
    QByteArray secret = passphrase.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    count_derivation();
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), kRounds, EVP_sha1(), kKeyBytes,
                                     reinterpret_cast<unsigned char*>(key.data()));
    wipe(secret);
    if (ok != 1) {
        wipe(key);
        return {};
    }
    return key;
}

QByteArray cached_key(const QByteArray& salt, const QString& passphrase)
{
    if (salt.size() != kSaltBytes)
        return {};
    const QString text = read_registry(kSetting);
    if (text == kNotFound)
        return {};
    const QList<QByteArray> parts = text.toLatin1().split(':');
    if (parts.size() != 3)
        return {};
    if (QByteArray::fromHex(parts[0]) != salt ||
        QByteArray::fromHex(parts[1]) != passphraseTag(salt, passphrase))
        return {};
    QByteArray key = QByteArray::fromHex(parts[2]);
    if (key.size() != kKeyBytes || parts[2].size() != 2 * kKeyBytes) {
        wipe(key);
        return {};
    }
    return key;
}

void remember(const QByteArray& salt, const QString& passphrase, const QByteArray& key)
{
    if (salt.size() != kSaltBytes || key.size() != kKeyBytes)
        return;
    QByteArray keyHex = key.toHex();
    write_registry(kSetting, QString::fromLatin1(salt.toHex() + ':' +
                                                 passphraseTag(salt, passphrase).toHex() + ':' + keyHex));
    wipe(keyHex);
}

void forget()
{
    if (read_registry(kSetting) != kNotFound)
        remove_registry(kSetting);
}

QByteArray raw_key_text(const QByteArray& key)
{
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
