#pragma once

#include <QByteArray>
#include <QString>

namespace pinvara::key_cache {

// Opening an encrypted file runs its key derivation (tens of milliseconds). The derived key of the
// user's database is kept in the settings store, bound to the file's salt and to the passphrase it
// came from, so that later opens hand the engine the derived key directly. The settings file is
// readable by the user alone and already holds the passphrase itself.

// The first 16 bytes of an encrypted file: the salt of its key derivation. Empty when unreadable.
QByteArray file_salt(const QString& path);

// The engine's key derivation for a passphrase and salt (the derived 32-byte key).
QByteArray derive_key(const QString& passphrase, const QByteArray& salt);

// The cached derived key for this salt and passphrase; empty when the cache holds none that fits.
QByteArray cached_key(const QByteArray& salt, const QString& passphrase);
void remember(const QByteArray& salt, const QString& passphrase, const QByteArray& key);
void forget();
// The cache's stored entry as it is (kNotFound when there is none), and putting such an entry back:
// an operation that may give up after opening another file as the user's restores what was there.
QString saved_entry();
void put_back(const QString& entry);

// The engine's text form of a derived key ("x'<hex>'"), given to it instead of a passphrase.
QByteArray raw_key_text(const QByteArray& key);

// How many key derivations this process has run (ours and the engine's on a passphrase open).
int derivations_run();
void count_derivation();

} // namespace pinvara::key_cache
