#pragma once

#include "app/data_changes.h"
#include "sync/sync_run.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace pinvara {

class DavCancelSlot;

// Who asked for a run: the user waits for an answer, a schedule only leaves a status text.
enum class SyncTrigger { OnDemand, Scheduled };

// What one run of every account did, read on the window's thread once the run has ended.
struct SyncOutcome {
    SyncSummary summary;         // the accounts' counts added up; the first error stops the run
    QString failedAccount;       // the account whose error is in summary.error or passwordErrorKey
    QString passwordErrorKey;    // language key: the password could not be had
    QString passwordErrorDetail; // for the log
    QStringList passwordsNeeded; // accounts skipped because no secret store runs and none was given
    QString databaseError;       // the database could not be opened or read (for the log)
    SyncTrigger trigger = SyncTrigger::OnDemand;
    bool ok() const { return summary.ok() && passwordErrorKey.isEmpty() && databaseError.isEmpty(); }
};

} // namespace pinvara

Q_DECLARE_METATYPE(pinvara::SyncOutcome)

namespace pinvara {

// The passwords the user typed this session for accounts with no secret store, by account name. They
// live in memory only and go with the program. Window's thread only.
QHash<QString, QString>& sync_session_passwords();

// The data kinds a sync changed, from its SyncRole bits.
DataKinds sync_changed_kinds(unsigned changedRoles);

// Runs run_sync for every account on a thread of its own, with a database connection and a client of
// its own, so that the window never waits for the network. One run at a time: a request during a run
// is remembered (once, however many arrive) and starts when the run ends. Progress and the end are
// delivered on the window's thread; a run that changed data announces the kinds it changed.
class SyncWorker : public QObject {
    Q_OBJECT
public:
    // The database a run opens; by default the user's (its path and key are read on this thread).
    struct DatabaseSource {
        QString path;
        QString key;
    };
    explicit SyncWorker(QObject* parent = nullptr);
    // Cancels a running sync and waits for its thread.
    ~SyncWorker() override;

    // Starts a run now, or remembers it when one runs (a remembered request the user made is answered
    // as one).
    void request(SyncTrigger trigger);
    // Tests and benchmarks: a database other than the user's.
    void setDatabase(DatabaseSource source) { database_ = std::move(source); }

    bool isRunning() const { return thread_ != nullptr; }
    bool hasPendingRequest() const { return pending_; }
    // Ends a running sync as soon as its current request returns; what was done stays done.
    void cancel();

signals:
    void started(pinvara::SyncTrigger trigger);
    void progress(const QString& collection, int done, int total);
    void finished(const pinvara::SyncOutcome& outcome);

private:
    void start(SyncTrigger trigger);
    void onThreadDone();

    QThread* thread_ = nullptr;
    std::shared_ptr<DavCancelSlot> slot_; // the client of the running sync, for cancel()
    std::shared_ptr<SyncOutcome> outcome_;
    std::optional<DatabaseSource> database_;
    bool pending_ = false;
    SyncTrigger pendingTrigger_ = SyncTrigger::Scheduled;
};

} // namespace pinvara
