#pragma once

#include <QString>

namespace pinvara {

// How a request to a calendar or address-book server failed. The caller acts on the kind (ask for a
// new password, resynchronise from scratch, retry later); the detail is for the log and is never
// translated here.
enum class DavErrorKind {
    None,
    Unreachable,        // no connection: host unknown, refused, reset, network down
    Timeout,            // no data for longer than the idle limit
    Tls,                // the certificate or the handshake was refused
    InsecureRefused,    // plain HTTP to a host that is not this machine, without the caller's leave
    AuthRefused,        // the server refused the credentials (or they were withheld on plain HTTP)
    Forbidden,          // 403 without a sync-token complaint
    NotFound,           // 404 or 410
    PreconditionFailed, // 412: the ETag no longer matches, or the resource already exists
    SyncTokenRefused,   // the server no longer knows the sync-token: the caller resynchronises in full
    ServerError,        // 5xx
    UnexpectedStatus,   // any other status the request does not expect
    ServerNonsense,     // a body that is not what the request asked for, or XML that is refused
    TooLarge,           // the answer passed the size cap
    RedirectRefused,    // to another scheme, host or port, or too many of them
    Cancelled,          // the caller's cancel flag
};

struct DavError {
    DavErrorKind kind = DavErrorKind::None;
    QString detail;
    bool ok() const { return kind == DavErrorKind::None; }
};

// A short stable name of a kind ("precondition-failed"), for the log and test output.
const char* dav_error_kind_name(DavErrorKind kind);

} // namespace pinvara
