// One sync in a process of its own, for the tests that kill it at a random moment:
//   pinvara_sync_child DATABASE KEY ACCOUNT USER_DIR   (the password in PINVARA_TEST_DAV_PASSWORD)
// Exit 0 when the sync succeeded, 1 when it failed.
#include "core/settings.h"
#include "records/sync_account.h"
#include "store/database.h"
#include "sync/dav_client.h"
#include "sync/sync_run.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace pinvara;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    settings().user_dir = args[4];
    std::unique_ptr<Database> db = Database::open(args[1], args[2], KeyCache::Untouched);
    const std::optional<SyncAccountRecord> account = read_sync_account(*db, args[3]);
    if (!account)
        return 2;
    DavClientOptions options;
    options.user = account->user;
    options.password = qEnvironmentVariable("PINVARA_TEST_DAV_PASSWORD");
    DavClient client(options);
    // A line per step, so that a test can kill it in the middle of its work.
    QTextStream progress(stdout);
    const SyncSummary summary =
        run_sync(*db, client, *account, [&](const QString&, int, int) { progress << "step" << Qt::endl; });
    progress << summary.toHere.total() << ' ' << summary.toServer.total() << ' ' << summary.conflicts.size()
             << ' ' << summary.error.detail << summary.databaseError << '\n';
    return summary.ok() ? 0 : 1;
}
