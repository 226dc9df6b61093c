/*
 * Maps each DavErrorKind to a fixed lowercase, hyphenated name for logs and test output. Every
 * enumerator has its own case, so the switch covers all sixteen kinds, and the strings are
 * literals that stay valid for the program's lifetime.
 */
#include "sync/dav_error.h"

namespace pinvara {

const char* dav_error_kind_name(DavErrorKind kind)
{
    switch (kind) {
    case DavErrorKind::None:
        return "none";
    case DavErrorKind::Unreachable:
        return "unreachable";
    case DavErrorKind::Timeout:
        return "timeout";
    case DavErrorKind::Tls:
        return "tls";
    case DavErrorKind::InsecureRefused:
        return "insecure-refused";
    case DavErrorKind::AuthRefused:
        return "auth-refused";
    case DavErrorKind::Forbidden:
        return "forbidden";
    case DavErrorKind::NotFound:
        return "not-found";
    case DavErrorKind::PreconditionFailed:
        return "precondition-failed";
    case DavErrorKind::SyncTokenRefused:
        return "sync-token-refused";
    case DavErrorKind::ServerError:
        return "server-error";
    case DavErrorKind::UnexpectedStatus:
        return "unexpected-status";
    case DavErrorKind::ServerNonsense:
        return "server-nonsense";
    case DavErrorKind::TooLarge:
        return "too-large";
    case DavErrorKind::RedirectRefused:
        return "redirect-refused";
    case DavErrorKind::Cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to DavErrorKind.
    return "unknown";
}

} // namespace pinvara
