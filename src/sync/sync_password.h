#pragma once

#include <QString>

namespace pinvara {

// Where an account's password comes from, and why it could not be had.
struct SyncPassword {
    QString password;
    QString errorKey;    // language key of the reason; empty when the password was found
    QString errorDetail; // for the log and the command line (never the password)
    bool ok() const { return errorKey.isEmpty(); }
};

// The first line of what `command` prints (as terminal tools do: "pass show dav"). The command is
// split into words like a shell would, but no shell runs it.
SyncPassword password_from_command(const QString& command);

// The desktop's secret store (Secret Service, KWallet; the Windows credential store), one entry per
// account name. Blocking: each runs until the store answers.
bool secret_store_available();
SyncPassword read_stored_password(const QString& account);
bool store_password(const QString& account, const QString& password, QString* errorDetail);
void forget_stored_password(const QString& account);

} // namespace pinvara
