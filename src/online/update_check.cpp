/*
 * Runs the check for a newer version. start decides whether a check is due, back-dates the
 * last-check date, builds the address with the statistics query and sends a GET whose body is
 * collected under a size cap. onFinished parses the document, compares versions, stores the
 * outcome in the settings and emits finished; every failure goes through fail, which stores "-1".
 * reply_ holds the one request in flight and also serves as the running flag.
 */
#include "online/update_check.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/settings.h"
#include "online/version_document.h"
#include "online/version_number.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pinvara {

namespace {
// Needs a valid URL, a host and the http or https scheme; file or relative addresses give false.
bool is_web_address(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// At most this many redirects, each to an https address.
constexpr int kMaxRedirects = 5;
} // namespace

UpdateCheck::UpdateCheck(const Clock& clock, const QString& runningVersion, QObject* parent)
    : QObject(parent), clock_(clock), runningVersion_(runningVersion),
      network_(new QNetworkAccessManager(this))
{
}

UpdateCheck::~UpdateCheck()
{
    // A check still running when its owner goes reports nothing: its listeners may be gone too.
    if (reply_) {
        // Disconnecting first keeps the finished signal that abort raises from reaching onFinished
        // while this object is being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

bool UpdateCheck::due()
{
    const QDateTime last = settings().ultima_verificare_update;
    // Without a date of the last check, one is due.
    if (!last.isValid())
        return true;
    // Counts calendar days, not 24-hour spans: a check late on day 1 and one early on day 8 are 7
    // days apart, so a new one is due.
    const qint64 days = last.date().daysTo(clock_.today());
    if (days >= kUpdateIntervalDays)
        return true;
    log(log_line(QStringLiteral("N-am facut verificare de update pt ca n-au trecut decat ") +
                 QString::number(days) + QStringLiteral(" zile de la ultima")));
    return false;
}

QUrl UpdateCheck::documentAddress(const QByteArray& statistics)
{
    // StrictMode turns a setting with invalid characters into an invalid URL, which then fails the
    // web-address test.
    QUrl base(settings().link_update.trimmed(), QUrl::StrictMode);
    if (!is_web_address(base))
        return QUrl();
    // Replaces any query the setting carries. The statistics must already be percent-encoded
    // (url_safe_text), since in StrictMode raw characters make the URL invalid and start reports a
    // failure.
    base.setQuery(QByteArray("x=") + (statistics.isEmpty() ? QByteArray("nostats") : statistics),
                  QUrl::StrictMode);
    return base;
}

bool UpdateCheck::start(bool forced, const QByteArray& statistics)
{
    // A running check blocks even a forced one.
    if (running() || (!forced && !due()))
        return false;
    forced_ = forced;
    if (forced)
        log(log_line(QStringLiteral("Verificare fortata update-uri")));
    // A check that does not come back (no network, the program ends) is tried again next start.
    settings().ultima_verificare_update =
        QDateTime(clock_.today().addDays(-kUpdateRetryDaysBack), QTime(0, 0));
    // Saved before the request leaves, so an exit during the check keeps the back-dated date: 20
    // days back exceeds the 7-day interval, so due() is true at the next start.
    save_settings_record();

    const QUrl address = documentAddress(statistics);
    // Kept only for the log line written by onFinished.
    addressLength_ = address.toEncoded().size();
    if (!address.isValid()) {
        log(log_line(QStringLiteral("Adresa de verificare a versiunii nu este o adresa web")));
        // Reported after the caller has connected, as a load that failed would be.
        QTimer::singleShot(0, this, [this, forced] { fail(forced); });
        // Returns true although nothing was sent: the check counts as started and ends through
        // fail.
        return true;
    }
    QNetworkRequest request(address);
    // The transfer aborts when no data moves for timeoutMs_, and finished then carries an error.
    request.setTransferTimeout(timeoutMs_);
    // With the user-verified policy, each redirect waits for redirectAllowed, which the handler
    // below emits only for https targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    body_.clear();
    tooLarge_ = false;
    reply_ = network_->get(request);
    // The handler's context is the reply itself, so it lives exactly as long as the reply; a
    // target that is not https is aborted, which finishes with an error.
    connect(reply_, &QNetworkReply::redirected, reply_, [reply = reply_.data()](const QUrl& target) {
        if (target.scheme() == QLatin1String("https"))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        // Data is collected as it arrives, so the cap is checked before the whole body is held;
        // going past it aborts and sets tooLarge_, so the log names the size, not the abort.
        body_ += reply_->readAll();
        if (body_.size() > kVersionDocumentLimit) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::onFinished);
    return true;
}

void UpdateCheck::fail(bool forced)
{
    // "-1" marks a failed check; the back-dated date from start stays, so the check is repeated at
    // the next start.
    settings().ultima_versiune_disp = QStringLiteral("-1");
    save_settings_record();
    UpdateOutcome outcome;
    outcome.kind = UpdateOutcome::Failed;
    outcome.forced = forced;
    emit finished(outcome);
}

void UpdateCheck::onFinished()
{
    QNetworkReply* reply = reply_.data();
    // reply_ is cleared first, so running() is false by the time finished is emitted and a
    // listener may start another check.
    reply_ = nullptr;
    // Deleted later, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    // Reads what arrived after the last readyRead; skipped after a size abort.
    if (!tooLarge_ && reply->isOpen())
        body_ += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<VersionDocument> document;
    // Only a reply without error and with status 200 is parsed; an error page or any other status
    // counts as a failure.
    if (reply->error() == QNetworkReply::NoError && !tooLarge_ && status == 200)
        document = parse_version_document(body_);
    body_.clear();
    if (!document) {
        log(log_line(QStringLiteral("Verificarea versiunii a esuat: ") +
                     (tooLarge_                                  ? QStringLiteral("document prea mare")
                      : reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                 : QStringLiteral("document invalid"))));
        fail(forced_);
        return;
    }
    // Only a successful check moves the date to now, replacing the back-dated one set by start.
    settings().ultima_verificare_update = clock_.now();
    // An equal or older site version counts as current and stores "0".
    const bool newer = compare_versions(document->currentVersion, runningVersion_) > 0;
    settings().ultima_versiune_disp = newer ? document->currentVersion : QStringLiteral("0");
    save_settings_record();
    log(log_line(QStringLiteral("Ultima versiune: ") + document->currentVersion));
    log(log_line(QStringLiteral("Versiunea curenta: ") + runningVersion_));
    log(log_line(
        QStringLiteral("Verificat daca exita versiune mai noua decat cea curenta (") +
        (newer ? QStringLiteral("exista: ") + document->currentVersion : QStringLiteral("nu exista")) +
        QStringLiteral("). Dimensiune URL: ") + QString::number(addressLength_)));
    UpdateOutcome outcome;
    outcome.kind = newer ? UpdateOutcome::Newer : UpdateOutcome::Current;
    outcome.forced = forced_;
    outcome.latest = document->currentVersion;
    outcome.download = document->download;
    emit finished(outcome);
}

} // namespace pinvara
