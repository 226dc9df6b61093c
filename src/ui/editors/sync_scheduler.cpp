/*
 * Decides when the worker runs: on the timer from sync_minutes, once after loading when
 * sync_at_start is on, and on the user's command, only while an account exists. onFinished handles
 * passwords the run needed: it asks for them through the prompt, keeps the answers for the session
 * and runs again with the same trigger when any was given.
 */
#include "ui/editors/sync_scheduler.h"

#include "core/log.h"
#include "core/settings.h"
#include "records/sync_account.h"
#include "store/connection.h"

namespace pinvara {

SyncScheduler::SyncScheduler(PasswordPrompt prompt, QObject* parent)
    : QObject(parent), worker_(this), prompt_(std::move(prompt))
{
    timer_.setObjectName(QStringLiteral("sync_timer"));
    connect(&timer_, &QTimer::timeout, this, &SyncScheduler::onTimer);
    connect(&worker_, &SyncWorker::finished, this, &SyncScheduler::onFinished);
    // Reads the accounts at once, so the timer is armed from the start when the settings ask for
    // it.
    refreshAccounts();
}

void SyncScheduler::refreshAccounts()
{
    try {
        hasAccount_ = !read_sync_accounts(open_database()).isEmpty();
    } catch (const std::exception& error) {
        hasAccount_ = false;
        log(log_line(QStringLiteral("Eroare la citirea conturilor de sincronizare: ") +
                     QString::fromUtf8(error.what())));
    }
    applySettings();
}

void SyncScheduler::applySettings()
{
    const int minutes = settings().sync_minutes;
    if (!hasAccount_ || minutes <= 0) {
        timer_.stop();
        return;
    }
    // Up to a week between runs; a larger stored number is read as that, never as an overflow.
    constexpr int kMaxMinutes = 7 * 24 * 60;
    // For example 15 minutes gives 900000 ms, and 20000 minutes is cut to 10080, which gives
    // 604800000 ms and still fits in an int.
    const int interval = std::min(minutes, kMaxMinutes) * 60 * 1000;
    // The timer is restarted only when the interval changed, so an unrelated settings change does
    // not push back the next run.
    if (!timer_.isActive() || timer_.interval() != interval)
        timer_.start(interval);
}

void SyncScheduler::sessionStarted()
{
    if (hasAccount_ && settings().sync_at_start)
        worker_.request(SyncTrigger::Scheduled);
}

void SyncScheduler::syncNow()
{
    if (hasAccount_)
        worker_.request(SyncTrigger::OnDemand);
}

void SyncScheduler::onTimer()
{
    if (hasAccount_)
        worker_.request(SyncTrigger::Scheduled);
}

void SyncScheduler::onFinished(const SyncOutcome& outcome)
{
    // A password typed this session that the server refused is asked again.
    if (outcome.summary.error.kind == DavErrorKind::AuthRefused)
        sync_session_passwords().remove(outcome.failedAccount);
    bool given = false;
    for (const QString& account : outcome.passwordsNeeded) {
        // The schedule asks once per session; the user who asks is asked each time.
        if (outcome.trigger == SyncTrigger::Scheduled && declined_.contains(account))
            continue;
        // Without a prompt every needed password counts as declined.
        const std::optional<QString> password = prompt_ ? prompt_(account) : std::nullopt;
        if (password && !password->isEmpty()) {
            sync_session_passwords().insert(account, *password);
            declined_.remove(account);
            given = true;
        } else {
            declined_.insert(account);
        }
    }
    // Emitted before the repeat run, so the failed run is still reported before the next one
    // starts.
    emit finished(outcome);
    if (given)
        worker_.request(outcome.trigger);
}

} // namespace pinvara
