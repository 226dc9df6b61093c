// How long the window's thread waits while a sync runs on the worker: a first sync of a few thousand
// contacts from a local server, with a 10 ms timer on the main thread noting the longest gap between
// two of its ticks. Prints the figures; the gap should stay well under 50 ms.
//   sync_window_gap [CONTACTS]   (default 3000)
#include "core/settings.h"
#include "store/connection.h"
#include "support/radicale_server.h"
#include "support/test_environment.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_account.h"
#include "sync/sync_run.h"
#include "ui/editors/sync_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace pinvara;

namespace {

QByteArray card(int i)
{
    return QStringLiteral(
               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:gap-%1\r\nFN:Contact Număr %1\r\nN:Număr;Contact %1;;;\r\n"
               "TEL;TYPE=CELL:+40 700 %1\r\nEMAIL:contact%1@example.org\r\nBDAY:1980-03-14\r\nEND:VCARD\r\n")
        .arg(i)
        .toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("PINVARA_PROGRAM_DIR"))
        qputenv("PINVARA_PROGRAM_DIR", PINVARA_ASSET_DIR);
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3000;

    test::TestEnvironment env;
    test::RadicaleServer server;
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(why));
        return 1;
    }
    DavClientOptions options;
    options.user = test::RadicaleServer::user();
    options.password = test::RadicaleServer::password();
    SyncMapping mapping;
    {
        DavClient client(options);
        DavAccount discovered = dav_discover(client, server.url().toString());
        DavError error;
        mapping = propose_sync_mapping(client, discovered, &error);
        if (!discovered.ok() || !error.ok() || mapping.contacts.isEmpty()) {
            std::fprintf(stderr, "no address book: %s\n", qPrintable(error.detail + discovered.error.detail));
            return 1;
        }
        QElapsedTimer seeding;
        seeding.start();
        // One request carries the whole address book (the server takes a collection's items in one
        // PUT); one PUT per contact takes minutes, as the server lists the collection each time.
        QByteArray book;
        for (int i = 0; i < contacts; ++i)
            book += card(i);
        const DavResponse put = client.send("PUT", mapping.contacts, book, {{"Content-Type", "text/vcard"}});
        if (!put.ok()) {
            std::fprintf(stderr, "the server refused the address book: %s %s\n",
                         dav_error_kind_name(put.error.kind), qPrintable(put.error.detail));
            return 1;
        }
        std::printf("seeded %d contacts on the server in %lld ms\n", contacts, seeding.elapsed());
    }
    SyncAccountRecord account;
    account.name = QStringLiteral("bench");
    account.url = server.url().toString();
    account.user = test::RadicaleServer::user();
    save_sync_account(open_database(), account, SyncMapping{mapping.contacts, {}, {}, {}});
    sync_session_passwords().insert(account.name, test::RadicaleServer::password());

    // The window's thread: a 10 ms timer and whatever the worker queues to it (progress, the end, the
    // announcement of the changed data).
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (sinceTick.isValid())
            longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.restart();
        ++ticks;
    });
    SyncWorker worker;
    int progressCalls = 0;
    QObject::connect(&worker, &SyncWorker::progress, [&progressCalls] { ++progressCalls; });
    SyncOutcome outcome;
    QElapsedTimer run;
    QObject::connect(&worker, &SyncWorker::finished, [&](const SyncOutcome& ended) {
        outcome = ended;
        QCoreApplication::quit();
    });
    tick.start(10);
    run.start();
    worker.request(SyncTrigger::OnDemand);
    app.exec();
    const qint64 runMs = run.elapsed();
    if (!outcome.ok()) {
        std::fprintf(stderr, "the sync failed: %s %s\n", dav_error_kind_name(outcome.summary.error.kind),
                     qPrintable(outcome.summary.error.detail + outcome.databaseError));
        return 1;
    }
    std::printf("synced %d contacts in %lld ms (%d added here), %d progress deliveries\n", contacts, runMs,
                outcome.summary.toHere.added, progressCalls);
    std::printf("window thread: %lld ticks of 10 ms, longest gap %lld ms (goal: under 50 ms)\n", ticks,
                longestGap);
    return 0;
}
