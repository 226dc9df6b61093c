// How long the window's thread waits while a sync runs on the worker: a first sync of a few thousand
// contacts from a local server into a user whose main window is shown (offscreen), with a 10 ms timer
// on the window's thread noting the longest gap between two of its ticks. The window's own answer to
// the new contacts (its lists and calendar follow the announcement) is measured apart, as it is the
// window's work and not the sync's. Prints the figures; the gap during the sync should stay well under
// 50 ms.
//   sync_window_gap [CONTACTS] [--with-saves]   (default 3000; --with-saves: the user saves a note
//   every 200 ms meanwhile, which waits whenever the sync holds the database for one of its batches)
#include "core/language.h"
#include "core/session.h"
#include "core/settings.h"
#include "records/note.h"
#include "records/sync_account.h"
#include "store/connection.h"
#include "support/radicale_server.h"
#include "support/test_environment.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_run.h"
#include "ui/editors/sync_worker.h"
#include "ui/main/form0.h"

#include <QApplication>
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contacts = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3000;
    const bool withSaves = argc > 2 && QByteArray(argv[2]) == "--with-saves";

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
    // As the program's start leaves it: commits go to a write-ahead log without a disk sync each.
    open_database().useWriteAheadLog();
    sync_session_passwords().insert(account.name, test::RadicaleServer::password());

    if (!load_language(QStringLiteral("english.xml"), nullptr)) {
        std::fprintf(stderr, "no language file\n");
        return 1;
    }
    Form0::setScreenSizeOverride(QSize(1920, 1080));
    Form0::setTrayAvailability([] { return true; });
    Form0::setProgramEndHandler([](int) {});
    session().start = QDateTime::currentDateTime();
    Form0 window;
    window.load(SessionStart());
    window.show();
    QCoreApplication::processEvents();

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
    QTimer save;
    qint64 longestSave = 0;
    int saves = 0;
    int failedSaves = 0;
    QObject::connect(&save, &QTimer::timeout, [&] {
        QElapsedTimer took;
        took.start();
        try {
            Note note;
            note.titlu = QStringLiteral("note %1").arg(saves);
            note.textnota = QStringLiteral("written during the sync");
            note.datainreg = QDateTime::currentDateTime();
            insert_note(open_database(), note);
        } catch (const std::exception&) {
            ++failedSaves;
        }
        ++saves;
        longestSave = std::max(longestSave, took.elapsed());
    });
    SyncWorker worker;
    int progressCalls = 0;
    QObject::connect(&worker, &SyncWorker::progress, [&progressCalls] { ++progressCalls; });
    SyncOutcome outcome;
    QElapsedTimer run;
    qint64 gapDuringSync = -1;
    qint64 runMs = 0;
    QElapsedTimer follow;
    QObject::connect(&worker, &SyncWorker::finished, [&](const SyncOutcome& ended) {
        outcome = ended;
        // The readers follow the announcement at the next turn of the loop: what is left is theirs.
        gapDuringSync = longestGap;
        save.stop();
        runMs = run.elapsed();
        follow.start();
        QTimer::singleShot(0, [&] { QTimer::singleShot(0, &QCoreApplication::quit); });
    });
    tick.start(10);
    if (withSaves)
        save.start(200);
    run.start();
    worker.request(SyncTrigger::OnDemand);
    app.exec();
    const qint64 followMs = follow.elapsed();
    if (!outcome.ok()) {
        std::fprintf(
            stderr, "the sync failed: %s %s\n", dav_error_kind_name(outcome.summary.error.kind),
            qPrintable(outcome.summary.error.detail + outcome.databaseError + outcome.summary.databaseError));
        return 1;
    }
    std::printf("synced %d contacts in %lld ms (%d added here), %d progress deliveries\n", contacts, runMs,
                outcome.summary.toHere.added, progressCalls);
    std::printf(
        "window thread during the sync: %lld ticks of 10 ms, longest gap %lld ms (goal: under 50 ms)\n",
        ticks, gapDuringSync);
    if (withSaves)
        std::printf(
            "a note saved on the window's thread every 200 ms: %d saves, the longest %lld ms, %d failed\n",
            saves, longestSave, failedSaves);
    std::printf("then the window follows %d new contacts (its lists, calendar, totals): %lld ms\n",
                outcome.summary.toHere.added, followMs);
    return 0;
}
