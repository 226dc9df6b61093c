#pragma once

#include "sync/dav_error.h"
#include "sync/multistatus.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>

class QNetworkAccessManager;

namespace pinvara {

struct DavClientOptions {
    QString user;
    QString password; // handed to Qt's authenticator only; never written to a log or a detail
    // Plain HTTP goes only to this machine (127.0.0.0/8, ::1, localhost) unless this is set; even
    // then the credentials are never sent over it to another host.
    bool allowPlainHttp = false;
    // The SHA-256 of a certificate the user chose to trust although no authority vouches for it
    // (hex, colons and case ignored). Empty: only certificates the system trusts.
    QByteArray trustedCertificateSha256;
    qint64 maxResponseBytes = 64 * 1024 * 1024;
    // No byte in either direction for this long ends the request. A server may think for a while
    // before its first answer about a large collection (it reads every item once).
    int idleTimeoutMs = 120'000;
    // One exchange may take no longer than this, however steadily a slow server trickles; 0: no limit.
    int requestTimeoutMs = 600'000;
    int maxRedirects = 5;
};

struct DavResponse {
    int status = 0; // the HTTP status; 0 when none arrived
    DavError error;
    QByteArray body;
    QString etag;     // the ETag header, verbatim; empty when the server gave none
    QUrl url;         // the URL that answered, after the redirects followed
    QString location; // the Location header, as sent (of a redirect not followed, of a 201)
    qint64 bytesReceived = 0;
    bool ok() const { return error.ok(); }
};

struct DavMultistatusResponse {
    DavResponse response;
    DavMultistatus multistatus;
    bool ok() const { return response.ok(); }
};

using DavHeaders = QList<QPair<QByteArray, QByteArray>>;

// A blocking WebDAV client for a worker thread. Each call sends one request and runs a local event
// loop until the answer is complete, so it is created, used and destroyed on one thread that has
// nothing else to do meanwhile (never the window's thread). cancel() may be called from any thread:
// the running request ends at once with Cancelled, and so does every later one.
//
// Every call reports through DavResponse::error: a status other than 2xx is an error of its kind
// (412 -> PreconditionFailed, ...), with the status and the body kept for the caller.
class DavClient {
public:
    explicit DavClient(DavClientOptions options = {});
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    const DavClientOptions& options() const { return options_; }

    // Any method; redirects to the same scheme, host and port are followed with the same method
    // and body.
    DavResponse send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                     const DavHeaders& headers = {});

    // PROPFIND and REPORT expect 207 Multi-Status and read it (anything else is an error).
    DavMultistatusResponse propfind(const QUrl& url, int depth, const QByteArray& body);
    DavMultistatusResponse report(const QUrl& url, int depth, const QByteArray& body);
    DavResponse get(const QUrl& url);
    // Creates the resource only if nothing is there yet (If-None-Match: *); 412 when something is.
    DavResponse putNew(const QUrl& url, const QByteArray& data, const QByteArray& contentType);
    // Replaces the resource only if it still has this ETag (If-Match); 412 when it changed. Without
    // an ETag nothing is sent (PreconditionFailed): a blind overwrite could lose another's change.
    DavResponse putReplacing(const QUrl& url, const QByteArray& data, const QByteArray& contentType,
                             const QString& etag);
    // Deletes only if the resource still has this ETag; an empty ETag (a server that gives none)
    // deletes unconditionally.
    DavResponse remove(const QUrl& url, const QString& etag);
    // MKCALENDAR with a display name and the components it holds ("VEVENT", "VTODO").
    DavResponse makeCalendar(const QUrl& url, const QString& displayName, const QStringList& components);
    // Extended MKCOL creating an address book.
    DavResponse makeAddressBook(const QUrl& url, const QString& displayName);

private:
    DavResponse exchange(const QByteArray& method, const QUrl& url, const QByteArray& body,
                         const DavHeaders& headers);
    DavMultistatusResponse multistatus(const QByteArray& method, const QUrl& url, int depth,
                                       const QByteArray& body);
    QNetworkAccessManager& network();

    DavClientOptions options_;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<QNetworkAccessManager> network_;
};

// Whether a host is this machine: 127.0.0.0/8, ::1 or "localhost".
bool dav_is_loopback_host(const QString& host);

// The status's error kind: None for 2xx, AuthRefused for 401, ... (3xx that was not followed:
// UnexpectedStatus).
DavErrorKind dav_error_kind_for_status(int status);

} // namespace pinvara
