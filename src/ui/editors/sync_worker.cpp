#include "ui/editors/sync_worker.h"

#include "ui/editors/dav_cancel_slot.h"

#include "core/settings.h"
#include "records/sync_account.h"
#include "store/connection.h"
#include "store/database.h"
#include "sync/dav_client.h"
#include "sync/sync_password.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace pinvara {

namespace {

void add_counts(SyncCounts& total, const SyncCounts& part)
{
    total.added += part.added;
    total.changed += part.changed;
    total.deleted += part.deleted;
}

void add_summary(SyncSummary& total, const SyncSummary& part)
{
    add_counts(total.toHere, part.toHere);
    add_counts(total.toServer, part.toServer);
    total.conflicts += part.conflicts;
    total.skipped += part.skipped;
    total.changedRoles |= part.changedRoles;
}

// A queued call per contact would flood the window's queue during a large first sync: the progress
// goes out at most this often, and always for the last item of a collection.
constexpr qint64 kProgressIntervalMs = 50;

// Every account in turn; `attach` hands each client to the window's cancel and says whether the run
// was cancelled already.
void sync_accounts(const SyncWorker::DatabaseSource& source, const QHash<QString, QString>& sessionPasswords,
                   SyncOutcome& outcome, const SyncProgress& progress,
                   const std::function<bool(DavClient*)>& attach)
{
    try {
        const std::unique_ptr<Database> db = Database::open(source.path, source.key, KeyCache::Untouched);
        for (const SyncAccountRecord& account : read_sync_accounts(*db)) {
            // A cancel between two accounts stops before the next password is asked for.
            if (!attach(nullptr)) {
                outcome.summary.error = {DavErrorKind::Cancelled,
                                         QStringLiteral("cancelled between accounts")};
                outcome.failedAccount = account.name;
                return;
            }
            SyncPassword found;
            if (!account.passwordCommand.isEmpty()) {
                found = password_from_command(account.passwordCommand);
            } else if (sessionPasswords.contains(account.name)) {
                found.password = sessionPasswords.value(account.name);
            } else if (secret_store_available()) {
                found = read_stored_password(account.name);
            } else {
                outcome.passwordsNeeded << account.name;
                continue;
            }
            if (!found.ok()) {
                outcome.failedAccount = account.name;
                outcome.passwordErrorKey = found.errorKey;
                outcome.passwordErrorDetail = found.errorDetail;
                return;
            }
            DavClientOptions options;
            options.user = account.user;
            options.password = found.password;
            options.allowPlainHttp = account.allowPlainHttp;
            options.trustedCertificateSha256 = account.trustedCertificateSha256.toLatin1();
            DavClient client(options);
            // The client leaves the window's reach before it goes, however the run ends (a database
            // error throws through here).
            struct Detach {
                const std::function<bool(DavClient*)>& attach;
                ~Detach() { attach(nullptr); }
            } detach{attach};
            SyncSummary summary;
            if (attach(&client))
                summary = run_sync(*db, client, account, progress);
            else
                summary.error = {DavErrorKind::Cancelled, QStringLiteral("cancelled before the start")};
            add_summary(outcome.summary, summary);
            if (!summary.ok()) {
                outcome.summary.error = summary.error;
                outcome.summary.databaseError = summary.databaseError;
                outcome.failedAccount = account.name;
                return;
            }
        }
    } catch (const std::exception& error) {
        outcome.databaseError = QString::fromUtf8(error.what());
    }
}

} // namespace

QHash<QString, QString>& sync_session_passwords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

DataKinds sync_changed_kinds(unsigned changedRoles)
{
    DataKinds kinds;
    if (changedRoles & kSyncContacts)
        kinds |= DataKind::Contacts;
    if (changedRoles & kSyncEvents)
        kinds |= DataKind::Events;
    if (changedRoles & kSyncHolidays)
        kinds |= DataKind::Holidays;
    if (changedRoles & kSyncTasks)
        kinds |= DataKind::Tasks;
    return kinds;
}

SyncWorker::SyncWorker(QObject* parent) : QObject(parent)
{
    // The program may end with a sync under way: it stops at its next request and its thread is joined
    // before the database closes.
    // The secret store is asked on the application's thread, which the worker waits for: the join
    // keeps that thread's loop turning (without the user's input) so that a question under way can be
    // answered, where a plain wait would hold both threads until the store's time limit.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            pending_ = false;
            cancel();
            // The end of the run may be delivered meanwhile, which lets the thread go.
            while (thread_ && !thread_->wait(20))
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Joined: its end is delivered now rather than by a loop that is about to stop.
            onThreadDone();
        });
}

SyncWorker::~SyncWorker()
{
    pending_ = false;
    cancel();
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void SyncWorker::cancel()
{
    if (slot_)
        slot_->cancel();
}

void SyncWorker::request(SyncTrigger trigger)
{
    if (thread_) {
        // The user who asked waits for an answer, even if a scheduled run asked first.
        if (!pending_ || trigger == SyncTrigger::OnDemand)
            pendingTrigger_ = trigger;
        pending_ = true;
        return;
    }
    start(trigger);
}

void SyncWorker::start(SyncTrigger trigger)
{
    const DatabaseSource source = database_ ? *database_ : DatabaseSource{database_path(), settings().db_key};
    auto slot = std::make_shared<DavCancelSlot>();
    auto outcome = std::make_shared<SyncOutcome>();
    outcome->trigger = trigger;
    slot_ = slot;
    outcome_ = outcome;
    const QHash<QString, QString> passwords = sync_session_passwords();
    // `this` outlives the thread: the destructor joins it before anything of it goes.
    thread_ = QThread::create([this, source, passwords, slot, outcome] {
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        const SyncProgress progress = [this, &sinceProgress](const QString& collection, int done, int total) {
            if (done < total && sinceProgress.elapsed() < kProgressIntervalMs)
                return;
            sinceProgress.restart();
            QMetaObject::invokeMethod(
                this, [this, collection, done, total] { emit this->progress(collection, done, total); },
                Qt::QueuedConnection);
        };
        sync_accounts(source, passwords, *outcome, progress,
                      [&slot](DavClient* client) { return slot->attach(client); });
    });
    thread_->setObjectName(QStringLiteral("sync"));
    connect(thread_, &QThread::finished, this, &SyncWorker::onThreadDone);
    thread_->start();
    emit started(trigger);
}

void SyncWorker::onThreadDone()
{
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    slot_.reset();
    const std::shared_ptr<SyncOutcome> outcome = std::move(outcome_);
    const DataKinds kinds = sync_changed_kinds(outcome->summary.changedRoles);
    if (kinds)
        announce_data_change(kinds);
    emit finished(*outcome);
    if (pending_ && !thread_) {
        pending_ = false;
        start(pendingTrigger_);
    }
}

} // namespace pinvara
