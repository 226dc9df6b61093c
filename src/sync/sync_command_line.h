#pragma once

#include "sync/dav_error.h"

#include <QStringList>

namespace pinvara {

// Sync with calendar and address-book servers from scripts, without a window:
//   --sync-setup NAME --url URL --user USER [--password-command CMD] [--allow-http]
//                [--trust-certificate SHA256] [--user-dir DIR]
//   --sync [--account NAME] [--user-dir DIR]
// The set-up finds the account's collections, maps each kind of data to one and prints the mapping;
// the sync prints what it did in each direction. Exit codes: 0 done, 1 the server, the password or
// the database failed (the reason on standard error), 2 a usage error. Returns true and sets
// exitCode when args named it.
bool run_sync_command(const QStringList& args, int* exitCode);

// The language key of the message that says why a request to the server failed; its "*" takes the
// error's detail.
const char* dav_error_message_key(DavErrorKind kind);

} // namespace pinvara
