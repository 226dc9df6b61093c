#pragma once

#include "sync/dav_error.h"

#include <QString>

namespace pinvara {

struct SyncOutcome;
struct SyncSummary;

// "From the server: 1 added, 2 changed, 0 deleted; to the server: ...; 0 conflicts"
QString sync_summary_text(const SyncSummary& summary);
// Why a request failed, in the user's words (unreachable, refused password, nonsense answer, ...),
// with the request's detail.
QString sync_error_text(const DavError& error);
// The status text of a run that ended: its summary, or what went wrong and with which account.
QString sync_outcome_text(const SyncOutcome& outcome);
// The progress of a run: "Syncing <collection>: 40 of 200".
QString sync_progress_text(const QString& collection, int done, int total);
// The SHA-256 fingerprint of the certificate a TLS error names ("ab:cd:..."), empty when it names none.
QString sync_certificate_fingerprint(const DavError& error);

} // namespace pinvara
