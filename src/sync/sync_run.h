#pragma once

#include "records/sync_account.h"
#include "sync/dav_error.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pinvara {

class Database;
class DavClient;
struct DavAccount;

struct SyncCounts {
    int added = 0;
    int changed = 0;
    int deleted = 0;
    int total() const { return added + changed + deleted; }
};

// What one sync did, for the report and the command line.
struct SyncSummary {
    SyncCounts toHere;   // rows added, changed, deleted here from the server
    SyncCounts toServer; // items added, changed, deleted on the server from here
    QStringList
        conflicts; // names of the items both sides changed in one field (the local value kept as a note)
    QStringList skipped; // "name: reason" of the server's items that could not be read (the rest synced)
    unsigned changedRoles = 0; // SyncRole bits of the local data that changed
    DavError error;            // why the sync stopped; what was done before stays done
    QString databaseError;     // the local database failed (for the log); the sync stopped
    bool ok() const { return error.ok() && databaseError.isEmpty(); }
};

// How far a sync is: the collection (its display URL) and the items done of those there are.
using SyncProgress = std::function<void(const QString& collection, int done, int total)>;

// Syncs every collection of the account, both ways. Blocking: call it on a worker thread with a
// connection of its own (the client's thread). Each batch of changes is written with its sync state
// in one transaction, so a sync cut anywhere resumes cleanly next time.
SyncSummary run_sync(Database& db, DavClient& client, const SyncAccountRecord& account,
                     const SyncProgress& progress = {});

// Discovers the account from `account.url` and proposes the mapping: the first address book for
// contacts, the first calendar taking VEVENT for events and holidays, the first taking VTODO for
// tasks, creating "Pinvara" collections where the server has none. error set when it failed.
SyncMapping propose_sync_mapping(DavClient& client, DavAccount& discovered, DavError* error);

} // namespace pinvara
