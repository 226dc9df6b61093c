#pragma once

#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace pinvara {

class Clock;

// How a check for a newer version ended.
struct UpdateOutcome {
    enum Kind { Failed, Current, Newer };
    Kind kind = Failed;
    bool forced = false;
    QString latest; // the version the site names (empty when the load failed)
    QUrl download;  // the document's download address, as given (may be empty)
};

// Days that must pass between two checks that are not forced.
inline constexpr int kUpdateIntervalDays = 7;
// A failed check is repeated at the next start: the last-check date is set this far back first.
inline constexpr int kUpdateRetryDaysBack = 20;
// How long a load may take before it counts as failed.
inline constexpr int kUpdateTimeoutMs = 15000;

// The check for a newer version: loads the site's version document off the UI thread, compares
// its version with the running one and keeps the outcome in the settings (`ultima_versiune_disp`
// "0" none newer, "-1" failed, else the newer version; `ultima_verificare_update`). Every step is
// logged. Only http(s) addresses are loaded; redirects are followed only to https addresses.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(const Clock& clock, const QString& runningVersion, QObject* parent = nullptr);
    ~UpdateCheck() override;

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // Whether a check that is not forced is due: seven whole days since the last one. When it is
    // not, logs how many days have passed.
    bool due();
    // The address asked for: `link_update` + "?x=" + the statistics text (already made URL-safe),
    // or + "?x=nostats" when it is empty.
    static QUrl documentAddress(const QByteArray& statistics);

    // Starts a check. Unless forced, nothing happens (false) when the check is not due or one is
    // already running. finished() follows, also for an address that cannot be loaded.
    bool start(bool forced, const QByteArray& statistics = QByteArray());
    bool running() const { return reply_ != nullptr; }

signals:
    void finished(const pinvara::UpdateOutcome& outcome);

private:
    void onFinished();
    void fail(bool forced);

    const Clock& clock_;
    QString runningVersion_;
    int timeoutMs_ = kUpdateTimeoutMs;
    bool forced_ = false;
    qsizetype addressLength_ = 0;
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool tooLarge_ = false;
};

} // namespace pinvara
