#pragma once

#include "ui/editors/sync_worker.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <optional>

namespace pinvara {

// When the window syncs: every `sync_minutes` (0: only on demand), once at start when
// `sync_at_start` is on, and whenever the user asks; never while no account exists. Where no
// secret store keeps an account's password it asks the user (once per session for the schedule;
// a refused password is asked again).
class SyncScheduler : public QObject {
    Q_OBJECT
public:
    // The answer to "type the password of this account"; nullopt when the user declined.
    using PasswordPrompt = std::function<std::optional<QString>(const QString& account)>;

    explicit SyncScheduler(PasswordPrompt prompt, QObject* parent = nullptr);

    SyncWorker& worker() { return worker_; }
    // The schedule's timer (its interval follows the settings; inactive while there is nothing to do).
    const QTimer& timer() const { return timer_; }

    bool hasAccount() const { return hasAccount_; }
    // Reads again whether an account exists and arms or stops the timer.
    void refreshAccounts();
    // Follows sync_minutes.
    void applySettings();
    // The start of the session: a sync now when sync_at_start is on.
    void sessionStarted();
    // The user's command.
    void syncNow();

signals:
    // A run ended (after the password questions it led to were asked).
    void finished(const pinvara::SyncOutcome& outcome);

private:
    void onFinished(const SyncOutcome& outcome);
    void onTimer();

    SyncWorker worker_;
    QTimer timer_;
    PasswordPrompt prompt_;
    QSet<QString> declined_; // accounts whose password the user did not give this session
    bool hasAccount_ = false;
};

} // namespace pinvara
