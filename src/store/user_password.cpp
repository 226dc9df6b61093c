/*
 * Checks and hashes the user password and moves it between db_ver.db_pass and settings(). It
 * recognises three stored forms: a libsodium Argon2id string, the scrambled no-password marker,
 * and legacy scrambled clear text, which save_user_password converts to a hash.
 */
#include "user_password.h"

#include "database.h"
#include "text_encoder.h"

#include "core/settings.h"

#include <sodium.h>

namespace pinvara {

namespace {

const QString kNoPassword = QStringLiteral("$$fuokxe$$");
const QString kHashPrefix = QStringLiteral("$argon2id$");

bool sodiumReady()
{
    // libsodium is initialised once, on first use; a negative result makes every hash and every
    // check fail.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The clear text behind a legacy scrambled value ("GRESIT" when its check number fails, which then
// is the password, as it always was).
QString legacyClear(const QString& stored)
{
    // Known by its digits, so that no code page setting can turn "no password" into one.
    if (stored == no_password_marker())
        return {};
    const QString clear = decodeaza_text(stored);
    // A legacy value that decodes to the marker also means no password.
    return clear == kNoPassword ? QString() : clear;
}

} // namespace

QString no_password_marker()
{
    // Plain ASCII has the same codes in every code page: always the same digits.
    return codeaza_text(kNoPassword, 1252).value_or(QString());
}

bool is_password_hash(const QString& stored)
{
    return stored.startsWith(kHashPrefix);
}

QString hash_password(const QString& clear)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // On failure the empty result is read as "no hash" by set_user_password and
    // save_user_password.
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool user_password_matches(const QString& stored, const QString& typed)
{
    // An empty stored form matches only an empty typed password.
    if (stored.isEmpty())
        return typed.isEmpty();
    if (is_password_hash(stored)) {
        if (!sodiumReady())
            return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0;
    }
    return legacyClear(stored) == typed;
}

void load_user_password(Database& db)
{
    Statement row = db.prepare("SELECT db_pass FROM db_ver");
    // A missing db_ver row reads as no password.
    const QString stored = row.next() ? row.toText(0) : QString();
    // A legacy value that stands for no password becomes empty; any other value is kept in its
    // stored form.
    if (is_password_hash(stored))
        settings().user_password = stored;
    else
        settings().user_password = legacyClear(stored).isEmpty() ? QString() : stored;
}

void save_user_password(Database& db)
{
    QString& stored = settings().user_password;
    if (!stored.isEmpty() && !is_password_hash(stored)) {
        const QString hash = hash_password(legacyClear(stored));
        if (hash.isEmpty())
            throw DatabaseError("cannot hash the user password", 0);
        stored = hash;
    }
    // No password is written as the marker, never as an empty value.
    db.run("UPDATE db_ver SET db_pass = ?1", stored.isEmpty() ? no_password_marker() : stored);
}

bool set_user_password(const QString& clear)
{
    const QString stored = clear.isEmpty() ? QString() : hash_password(clear);
    // An empty clear text means no password; only a failed hash is refused.
    if (!clear.isEmpty() && stored.isEmpty())
        return false;
    settings().user_password = stored;
    return true;
}

bool has_user_password()
{
    return !settings().user_password.isEmpty();
}

} // namespace pinvara
