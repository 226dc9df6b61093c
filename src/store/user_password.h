#pragma once

#include <QString>

namespace pinvara {

class Database;

// The user password kept in db_ver.db_pass. A password is stored as a salted Argon2id hash; "no
// password" keeps its historical stored form (the scrambled "$$fuokxe$$"). A scrambled password
// written by an older version is accepted as it is and replaced by a hash at the next save.
//
// In memory, settings().user_password holds the stored form: empty when there is no password, else
// the hash (or the legacy scrambled digits). The password in clear is never kept.

// Reads db_pass into settings().user_password.
void load_user_password(Database& db);
// Writes settings().user_password to db_pass (hashing a legacy value on the way).
void save_user_password(Database& db);

// Sets a new password (empty: none); it reaches the database with the next save. False (and the
// password unchanged) when the hash cannot be made.
bool set_user_password(const QString& clear);
bool has_user_password();

// True when `typed` is the password of the stored form. Checking a hash takes a noticeable fraction
// of a second: call it off the UI thread.
bool user_password_matches(const QString& stored, const QString& typed);

// A fresh salted Argon2id hash of the text.
QString hash_password(const QString& clear);
bool is_password_hash(const QString& stored);

// The scrambled "$$fuokxe$$": what db_pass holds when there is no password.
QString no_password_marker();

} // namespace pinvara
