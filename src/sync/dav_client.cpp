/*
 * Implements a blocking HTTP/WebDAV client on top of Qt networking. send checks the scheme, then
 * calls exchange once per hop, following same-server redirects up to a limit. exchange issues one
 * request and spins a local event loop until the reply finishes; timers, a size cap and a cancel
 * flag can end it early, and the outcome becomes a DavResponse with an error kind. multistatus
 * wraps send for PROPFIND and REPORT and requires a parsed 207. The other public methods only set
 * method, headers and body. The QNetworkAccessManager is created lazily, and its authenticator
 * hands out the stored credentials once per reply.
 */
#include "sync/dav_client.h"

#include "sync/dav_requests.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

#include <algorithm>

namespace pinvara {

namespace {

// How often a blocked call looks at the cancel flag set from another thread.
constexpr int kCancelPollMs = 50;
// Qt reads no further ahead of us than this, so a huge answer is never buffered behind our back.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// 304 is not listed, so it goes through dav_error_kind_for_status and ends as UnexpectedStatus.
bool is_redirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int effective_port(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// "AB:CD EF" becomes "abcdef", the form QByteArray::toHex() produces, against which it is compared
// in the sslErrors handler.
QByteArray normalised_fingerprint(QByteArray text)
{
    text = text.toLower();
    text.replace(':', "");
    text.replace(' ', "");
    return text;
}

QString certificate_text(const QSslCertificate& cert)
{
    return QStringLiteral("subject \"%1\", issuer \"%2\", SHA-256 %3")
        .arg(cert.subjectDisplayName(), cert.issuerDisplayName(),
             QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex(':')));
}

// The reason we ended a reply ourselves; Qt reports all of them as "operation cancelled".
struct Interruption {
    // None means the reply was not ended by us; interrupt keeps only the first reason.
    DavErrorKind kind = DavErrorKind::None;
    QString detail;
};

} // namespace

// A dotted or IPv6 literal is parsed and checked against the loopback ranges. Any other name,
// except "localhost" in any case, fails setAddress and gives false.
bool dav_is_loopback_host(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// Only statuses in 200–299 are success. For example, 400 and 418 both give UnexpectedStatus, while
// 503 gives ServerError.
DavErrorKind dav_error_kind_for_status(int status)
{
    if (status >= 200 && status < 300)
        return DavErrorKind::None;
    switch (status) {
    case 401:
    case 407:
        return DavErrorKind::AuthRefused;
    case 403:
        return DavErrorKind::Forbidden;
    case 404:
    case 410:
        return DavErrorKind::NotFound;
    case 412:
        return DavErrorKind::PreconditionFailed;
    default:
        break;
    }
    if (status >= 500 && status < 600)
        return DavErrorKind::ServerError;
    return DavErrorKind::UnexpectedStatus;
}

DavClient::DavClient(DavClientOptions options) : options_(std::move(options)) {}

DavClient::~DavClient() = default;

// Built on first use, so the manager belongs to the thread of the first request, and the
// authenticator is connected exactly once.
QNetworkAccessManager& DavClient::network()
{
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
        // Redirects are ours to judge (same host only), and an answer is never taken from a cache.
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QObject::connect(network_.get(), &QNetworkAccessManager::authenticationRequired,
                         [this](QNetworkReply* reply, QAuthenticator* auth) {
                             const QUrl url = reply->url();
                             // Qt asks again when the credentials it was given are refused: the
                             // second question is the answer, not a reason to send them again.
                             const int asked = reply->property("davAuthAsked").toInt();
                             reply->setProperty("davAuthAsked", asked + 1);
                             // An empty user means there are no credentials; Qt then gives up, and
                             // the 401 or 407 reaches exchange as a status.
                             if (asked > 0 || options_.user.isEmpty())
                                 return;
                             if (url.scheme() != QLatin1String("https") &&
                                 !dav_is_loopback_host(url.host())) {
                                 // The credentials are withheld over plain HTTP to a remote host
                                 // even when allowPlainHttp let the request through; the flag only
                                 // adds a note to the error detail.
                                 reply->setProperty("davAuthWithheld", true);
                                 return;
                             }
                             auth->setUser(options_.user);
                             auth->setPassword(options_.password);
                         });
    }
    return *network_;
}

DavResponse DavClient::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                            const DavHeaders& headers)
{
    QUrl current = url;
    // Credentials go through the authenticator only, never inside an address that could be logged.
    current.setUserInfo(QString());
    // hops counts the redirects already followed; each pass builds a fresh response for the
    // current URL.
    for (int hops = 0;; ++hops) {
        DavResponse response;
        response.url = current;
        // Checked before every hop, so a cancel during a redirect chain stops before the next
        // request.
        if (cancelled_) {
            response.error = {DavErrorKind::Cancelled, QStringLiteral("cancelled before %1").arg(method)};
            return response;
        }
        const QString scheme = current.scheme().toLower();
        // Any scheme other than http or https, including an empty one, is refused before anything
        // is sent.
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
            response.error = {DavErrorKind::InsecureRefused,
                              QStringLiteral("the address %1 is not HTTPS").arg(current.toDisplayString())};
            return response;
        }
        if (scheme == QLatin1String("http") && !options_.allowPlainHttp &&
            !dav_is_loopback_host(current.host())) {
            response.error = {DavErrorKind::InsecureRefused,
                              QStringLiteral("plain HTTP to %1 is not allowed").arg(current.host())};
            return response;
        }
        // exchange never follows a redirect, so every hop comes back here to be judged.
        response = exchange(method, current, body, headers);
        if (!is_redirect(response.status))
            return response;

        const QUrl next = current.resolved(QUrl(response.location, QUrl::TolerantMode));
        if (response.location.isEmpty()) {
            response.error = {DavErrorKind::ServerNonsense,
                              QStringLiteral("a %1 redirect without a Location").arg(response.status)};
            return response;
        }
        // Scheme, host and default-filled port must all match. An http to https upgrade on the
        // same host is refused like any other change of scheme.
        if (next.scheme().compare(current.scheme(), Qt::CaseInsensitive) != 0 ||
            next.host().compare(current.host(), Qt::CaseInsensitive) != 0 ||
            effective_port(next) != effective_port(current)) {
            response.error = {DavErrorKind::RedirectRefused,
                              QStringLiteral("%1 redirects to another server: %2")
                                  .arg(current.toDisplayString(QUrl::RemoveUserInfo),
                                       next.toDisplayString(QUrl::RemoveUserInfo))};
            return response;
        }
        // With maxRedirects 5, the redirects seen at hops 0 to 4 are followed, and a sixth is
        // refused. With 0, the first one is refused.
        if (hops >= options_.maxRedirects) {
            response.error = {DavErrorKind::RedirectRefused,
                              QStringLiteral("more than %1 redirects from %2")
                                  .arg(options_.maxRedirects)
                                  .arg(url.toDisplayString(QUrl::RemoveUserInfo))};
            return response;
        }
        current = next;
        // A Location may carry user info, so it is stripped again before the next hop.
        current.setUserInfo(QString());
    }
}

// Sends one request and waits in a local event loop. Idle, total-time and cancel timers, together
// with the size cap, may end it early via abort. Afterwards, the status, headers and any
// interruption, TLS or network error are turned into a DavResponse.
DavResponse DavClient::exchange(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                const DavHeaders& headers)
{
    DavResponse response;
    response.url = url;

    QNetworkRequest request(url);
    // The cache attributes force a fresh network answer and keep it from being stored.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("User-Agent", "Pinvara");
    // Caller headers are set after User-Agent, so a caller may replace it; setRawHeader overwrites
    // a header of the same name.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = network().sendCustomRequest(request, method, body);
    // Keeps Qt from buffering more than 256 KiB ahead, so the size cap in take limits memory as
    // well.
    reply->setReadBufferSize(kReadBufferBytes);
    Interruption interruption;
    QString tlsDetail;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(options_.idleTimeoutMs);
    QTimer cancelPoll;
    cancelPoll.setInterval(kCancelPollMs);
    QTimer whole;
    whole.setSingleShot(true);
    whole.setInterval(options_.requestTimeoutMs);

    // Aborting finishes the reply, whose finished signal quits the loop; later reasons are
    // ignored, so a timeout firing during a cancel does not overwrite it.
    auto interrupt = [&](DavErrorKind kind, const QString& detail) {
        if (interruption.kind != DavErrorKind::None)
            return;
        interruption = {kind, detail};
        reply->abort();
    };
    // Reads no further than the cap: one byte past it is enough to know the answer is too large.
    auto take = [&] {
        // With a cap of 1000 and 1000 bytes held, one more waiting byte gives TooLarge. An answer
        // of exactly 1000 bytes is accepted.
        while (interruption.kind == DavErrorKind::None && reply->bytesAvailable() > 0) {
            const qint64 room = options_.maxResponseBytes - response.bytesReceived;
            if (room <= 0) {
                interrupt(DavErrorKind::TooLarge,
                          QStringLiteral("the answer passed %1 bytes").arg(options_.maxResponseBytes));
                return;
            }
            const QByteArray chunk = reply->read(std::min(room, kReadBufferBytes));
            // An empty read ends this round; the next readyRead or the final take after the loop
            // continues it.
            if (chunk.isEmpty())
                return;
            response.bytesReceived += chunk.size();
            response.body += chunk;
        }
    };
    // The idle timer is restarted by headers, by each arrival of data and by upload progress, so
    // only true silence in both directions ends the request.
    QObject::connect(&idle, &QTimer::timeout, [&] {
        interrupt(DavErrorKind::Timeout, QStringLiteral("no data for %1 ms").arg(options_.idleTimeoutMs));
    });
    QObject::connect(&whole, &QTimer::timeout, [&] {
        interrupt(DavErrorKind::Timeout,
                  QStringLiteral("the answer took longer than %1 ms").arg(options_.requestTimeoutMs));
    });
    QObject::connect(&cancelPoll, &QTimer::timeout, [&] {
        if (cancelled_)
            interrupt(DavErrorKind::Cancelled, QStringLiteral("cancelled during %1").arg(method));
    });
    // A Content-Length above the cap is refused as soon as the headers arrive, before any body is
    // read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        idle.start();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options_.maxResponseBytes)
            interrupt(DavErrorKind::TooLarge, QStringLiteral("the answer announces %1 bytes, more than %2")
                                                  .arg(length.toLongLong())
                                                  .arg(options_.maxResponseBytes));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        idle.start();
        take();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, [&] { idle.start(); });
    // Errors are ignored only when a trusted fingerprint is set, every error concerns the peer's
    // certificate (or names none), and the peer's SHA-256 matches. Otherwise the handshake fails,
    // and the recorded text becomes a Tls error.
    QObject::connect(reply, &QNetworkReply::sslErrors, [&](const QList<QSslError>& errors) {
        const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
        const QByteArray trusted = normalised_fingerprint(options_.trustedCertificateSha256);
        bool onlyPeer = !peer.isNull();
        QStringList texts;
        for (const QSslError& error : errors) {
            texts << error.errorString();
            onlyPeer = onlyPeer && (error.certificate().isNull() || error.certificate() == peer);
        }
        if (!trusted.isEmpty() && onlyPeer && peer.digest(QCryptographicHash::Sha256).toHex() == trusted) {
            reply->ignoreSslErrors(errors);
            return;
        }
        tlsDetail = QStringLiteral("%1 (%2)").arg(texts.join(QLatin1String("; ")),
                                                  peer.isNull() ? QStringLiteral("no certificate")
                                                                : certificate_text(peer));
    });
    // This is the only way the loop ends; timeouts and cancel reach it through abort.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    cancelPoll.start();
    // A requestTimeoutMs of 0 leaves this timer stopped, so there is no overall limit.
    if (options_.requestTimeoutMs > 0)
        whole.start();
    // A reply that has already finished will not emit finished again, so exec would wait for a
    // timer.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    cancelPoll.stop();
    whole.stop();
    // Data that arrived after the last readyRead is still in the reply's buffer, so one last read
    // collects it.
    if (interruption.kind == DavErrorKind::None)
        take();

    // An answer with no HTTP status, such as a failed connection or an abort before headers, reads
    // as 0.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.etag = QString::fromLatin1(reply->rawHeader("ETag")).trimmed();
    const bool withheld = reply->property("davAuthWithheld").toBool();
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString networkText = reply->errorString();
    response.location = QString::fromUtf8(reply->rawHeader("Location")).trimmed();
    // All values are read from the reply first; deleteLater frees it once this thread's event loop
    // runs again.
    reply->deleteLater();

    // Checked first, because after abort Qt reports every reason alike. A TooLarge body is
    // discarded, while a timeout or cancel keeps the partial body.
    if (interruption.kind != DavErrorKind::None) {
        response.error = {interruption.kind, interruption.detail};
        if (interruption.kind == DavErrorKind::TooLarge)
            response.body.clear();
        return response;
    }
    if (!tlsDetail.isEmpty()) {
        response.error = {DavErrorKind::Tls, tlsDetail};
        return response;
    }
    // There was no HTTP answer at all; only a failed handshake is told apart from an unreachable
    // host.
    if (response.status == 0) {
        const bool tls = networkError == QNetworkReply::SslHandshakeFailedError;
        response.error = {tls ? DavErrorKind::Tls : DavErrorKind::Unreachable, networkText};
        return response;
    }
    // A redirect is returned without an error so that send can decide whether to follow it.
    if (is_redirect(response.status))
        return response;
    const DavErrorKind kind = dav_error_kind_for_status(response.status);
    if (kind != DavErrorKind::None) {
        QString detail = QStringLiteral("%1 %2 answered %3")
                             .arg(QString::fromLatin1(method), url.toDisplayString(QUrl::RemoveUserInfo))
                             .arg(response.status);
        if (withheld)
            detail += QStringLiteral("; the credentials are not sent over plain HTTP");
        response.error = {kind, detail};
    }
    return response;
}

// Sends with a Depth header and an XML content type. A 2xx other than 207, such as 200 to a
// PROPFIND, is ServerNonsense. Parse errors are written straight into response.error.
DavMultistatusResponse DavClient::multistatus(const QByteArray& method, const QUrl& url, int depth,
                                              const QByteArray& body)
{
    DavMultistatusResponse result;
    result.response =
        send(method, url, body,
             {{"Depth", QByteArray::number(depth)}, {"Content-Type", "application/xml; charset=utf-8"}});
    if (!result.response.ok())
        return result;
    if (result.response.status != 207) {
        result.response.error = {DavErrorKind::ServerNonsense,
                                 QStringLiteral("%1 answered %2 instead of 207 Multi-Status")
                                     .arg(QString::fromLatin1(method))
                                     .arg(result.response.status)};
        return result;
    }
    result.multistatus = parse_multistatus(result.response.body, result.response.url, &result.response.error);
    return result;
}

DavMultistatusResponse DavClient::propfind(const QUrl& url, int depth, const QByteArray& body)
{
    return multistatus("PROPFIND", url, depth, body);
}

DavMultistatusResponse DavClient::report(const QUrl& url, int depth, const QByteArray& body)
{
    return multistatus("REPORT", url, depth, body);
}

DavResponse DavClient::get(const QUrl& url)
{
    return send("GET", url);
}

DavResponse DavClient::putNew(const QUrl& url, const QByteArray& data, const QByteArray& contentType)
{
    // If-None-Match: * makes the server refuse with 412 when anything already exists at the URL.
    return send("PUT", url, data, {{"Content-Type", contentType}, {"If-None-Match", "*"}});
}

DavResponse DavClient::putReplacing(const QUrl& url, const QByteArray& data, const QByteArray& contentType,
                                    const QString& etag)
{
    // An empty ETag returns PreconditionFailed without touching the network, with status 0.
    if (etag.isEmpty()) {
        DavResponse refused;
        refused.url = url;
        refused.error = {DavErrorKind::PreconditionFailed,
                         QStringLiteral("no ETag to replace %1 under").arg(url.toDisplayString())};
        return refused;
    }
    // The ETag is sent exactly as the server gave it, quotes included, as stored from the ETag
    // header.
    return send("PUT", url, data, {{"Content-Type", contentType}, {"If-Match", etag.toLatin1()}});
}

DavResponse DavClient::remove(const QUrl& url, const QString& etag)
{
    DavHeaders headers;
    // Without an ETag, no If-Match header is sent, so the delete is unconditional.
    if (!etag.isEmpty())
        headers.append({"If-Match", etag.toLatin1()});
    return send("DELETE", url, {}, headers);
}

DavResponse DavClient::makeCalendar(const QUrl& url, const QString& displayName,
                                    const QStringList& components)
{
    // Only a status is expected from these, not a multistatus, so they use send directly.
    return send("MKCALENDAR", url, mkcalendar_body(displayName, components),
                {{"Content-Type", "application/xml; charset=utf-8"}});
}

DavResponse DavClient::makeAddressBook(const QUrl& url, const QString& displayName)
{
    return send("MKCOL", url, mkcol_address_book_body(displayName),
                {{"Content-Type", "application/xml; charset=utf-8"}});
}

} // namespace pinvara
