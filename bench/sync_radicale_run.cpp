// The sync's speed against a real server on this machine, side by side with vdirsyncer (Debian's
// package) syncing the same collections into a folder: a whole-process run, not a timed test.
//   sync_radicale_run [CONTACTS EVENTS UPLOAD_CONTACTS UPLOAD_EVENTS]   (10000 2000 1000 200)
// Prints one line per measurement: what, seconds (wall), and the counts.
#include "core/settings.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/sync_account.h"
#include "store/database.h"
#include "support/radicale_server.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

using namespace pinvara;
using pinvara::test::RadicaleServer;

namespace {

// Creates the parent folders as needed. Returns true only when the file opened and all bytes were
// written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds a vCard 3.0 whose UID matches its file name. The phone number is 100000 + i. The birthday
// is 1950-01-01 plus (i * 7 mod 20000) days, so i = 3 gives 21 days, that is 19500122.
QByteArray phoneCard(int i)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nFN:Persoana %1 Ionescu\r\n"
                          "N:Ionescu;Persoana %1;;;\r\nTEL;TYPE=CELL:+40 722 %2\r\nEMAIL:p%1@example.org\r\n"
                          "BDAY:%3\r\nEND:VCARD\r\n")
        .arg(i)
        .arg(100000 + i)
        .arg(QDate(1950, 1, 1).addDays(i * 7 % 20000).toString(QStringLiteral("yyyyMMdd")))
        .toUtf8();
}

// Builds an all-day event on 2026-01-01 plus (i mod 700) days. Every fifth event (i mod 5 == 0)
// repeats yearly. The UID matches the file name.
QByteArray phoneEvent(int i)
{
    const QDate day = QDate(2026, 1, 1).addDays(i % 700);
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:event-%1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:%2\r\n"
                          "SUMMARY:Întâlnire %1\r\n%3END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(i)
        .arg(day.toString(QStringLiteral("yyyyMMdd")))
        .arg(i % 5 == 0 ? QStringLiteral("RRULE:FREQ=YEARLY\r\n") : QString())
        .toUtf8();
}

// Collections written straight into the stopped server's storage, as a phone would have filled them.
void fillStorage(const RadicaleServer& server, int contacts, int events)
{
    // Items are written under collection-root, in the test user's home folder.
    const QString home =
        server.storageFolder() + QStringLiteral("/collection-root/") + RadicaleServer::user();
    // The props files make book an address book, calendar an event calendar and tasks a task
    // calendar. The task calendar is left empty.
    writeFile(home + QStringLiteral("/book/.Radicale.props"), R"({"tag": "VADDRESSBOOK"})");
    writeFile(home + QStringLiteral("/calendar/.Radicale.props"),
              R"({"tag": "VCALENDAR", "C:supported-calendar-component-set": "VEVENT"})");
    writeFile(home + QStringLiteral("/tasks/.Radicale.props"),
              R"({"tag": "VCALENDAR", "C:supported-calendar-component-set": "VTODO"})");
    // The file names follow the same numbering as the UIDs inside the items.
    for (int i = 0; i < contacts; ++i)
        writeFile(home + QStringLiteral("/book/card-%1.vcf").arg(i), phoneCard(i));
    for (int i = 0; i < events; ++i)
        writeFile(home + QStringLiteral("/calendar/event-%1.ics").arg(i), phoneEvent(i));
}

// Only the test server's credentials are set; everything else keeps its defaults.
DavClientOptions options()
{
    DavClientOptions o;
    o.user = RadicaleServer::user();
    o.password = RadicaleServer::password();
    return o;
}

// CPU time of this process: what Pinvara itself spends, the server's time left out.
double cpuSeconds()
{
    // Adds user and system time, the seconds and microsecond parts separately.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void report(const char* what, qint64 ms, const QString& detail = QString())
{
    // Pads the label to 58 characters and prints the milliseconds as seconds with two decimals.
    std::printf("%-58s %8.2f s  %s\n", what, ms / 1000.0, qPrintable(detail));
    std::fflush(stdout);
}

QString counts(const SyncSummary& s)
{
    // Gives the items added, changed and deleted on each side, then the conflicts. The error text
    // is appended only when the sync did not succeed.
    return QStringLiteral("here +%1 ~%2 -%3, server +%4 ~%5 -%6, conflicts %7%8")
        .arg(s.toHere.added)
        .arg(s.toHere.changed)
        .arg(s.toHere.deleted)
        .arg(s.toServer.added)
        .arg(s.toServer.changed)
        .arg(s.toServer.deleted)
        .arg(s.conflicts.size())
        .arg(s.ok() ? QString() : QStringLiteral(" FAILED: ") + s.error.detail + s.databaseError);
}

// Copies the template into the folder as main.pva and makes it owner-writable. It then points
// settings().user_dir at the folder and opens the file with settings().db_key, which main sets
// beforehand.
std::unique_ptr<Database> freshDatabase(const QString& folder)
{
    const QString path = folder + QStringLiteral("/main.pva");
    QFile::copy(QStringLiteral(PINVARA_TEMPLATE), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    settings().user_dir = folder;
    return Database::open(path, settings().db_key, KeyCache::Untouched);
}

// Discovers the server's collections and proposes a mapping for contacts, events and tasks. The
// chosen paths and any discovery errors are printed. The account is then saved and read back, and
// that record is returned.
SyncAccountRecord setUp(Database& db, const RadicaleServer& server, const QString& name)
{
    DavClient client(options());
    DavAccount discovered = dav_discover(client, server.url().toString());
    DavError error;
    const SyncMapping mapping = propose_sync_mapping(client, discovered, &error);
    std::printf("%s: contacts %s, events %s, tasks %s %s%s\n", qPrintable(name),
                qPrintable(mapping.contacts.path()), qPrintable(mapping.events.path()),
                qPrintable(mapping.tasks.path()), qPrintable(discovered.error.detail),
                qPrintable(error.detail));
    SyncAccountRecord account;
    account.name = name;
    account.url = server.url().toString();
    account.user = RadicaleServer::user();
    save_sync_account(db, account, mapping);
    return *read_sync_account(db, name);
}

// The account is read again from the database on every call, so each run starts from what the
// previous sync stored. The report gives wall time together with this process's CPU time for the
// sync.
SyncSummary timedSync(Database& db, const SyncAccountRecord& account, const char* what)
{
    DavClient client(options());
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    const SyncSummary summary = run_sync(db, client, *read_sync_account(db, account.name));
    const qint64 ms = timer.elapsed();
    report(what, ms,
           QStringLiteral("(Pinvara's own CPU %1 s) ").arg(cpuSeconds() - cpuBefore, 0, 'f', 2) +
               counts(summary));
    return summary;
}

// Runs vdirsyncer's discover (answering yes to creating what is missing), then times its sync.
qint64 timedVdirsyncer(const QString& config)
{
    // The discover step is untimed. It is fed four "y" answers and given at most 600,000 ms.
    QProcess discover;
    discover.start(QStringLiteral("vdirsyncer"), {QStringLiteral("-c"), config, QStringLiteral("discover")});
    discover.write("y\ny\ny\ny\n");
    discover.closeWriteChannel();
    discover.waitForFinished(600'000);
    QProcess sync;
    QElapsedTimer timer;
    timer.start();
    sync.start(QStringLiteral("vdirsyncer"), {QStringLiteral("-c"), config, QStringLiteral("sync")});
    // The timed sync is waited for without any limit.
    sync.waitForFinished(-1);
    const qint64 ms = timer.elapsed();
    // On failure the first 400 bytes of stderr are printed, and the elapsed time is still
    // returned.
    if (sync.exitCode() != 0)
        std::printf("vdirsyncer failed: %s\n", sync.readAllStandardError().left(400).constData());
    return ms;
}

// vdirsyncer between the server's collection and a folder; the seconds of `vdirsyncer sync`.
qint64 vdirsyncer(const QString& work, const RadicaleServer& server, const QString& collection,
                  const QString& fileExtension, bool contacts)
{
    // Writes one config per collection. It pairs the server (a) with a folder (b), lets a win
    // conflicts, and keeps the status and folder paths under work, named after the collection.
    const QString config = work + QStringLiteral("/config-") + collection;
    const QString text =
        QStringLiteral(
            "[general]\nstatus_path = \"%1/status-%2/\"\n\n[pair p]\na = \"server\"\nb = \"folder\"\n"
            "collections = [\"%2\"]\nconflict_resolution = \"a wins\"\n\n"
            "[storage server]\ntype = \"%3\"\nurl = \"%4\"\nusername = \"%5\"\npassword = \"%6\"\n\n"
            "[storage folder]\ntype = \"filesystem\"\npath = \"%1/folder-%2/\"\nfileext = \"%7\"\n")
            .arg(work, collection, contacts ? QStringLiteral("carddav") : QStringLiteral("caldav"),
                 server.url().toString(), RadicaleServer::user(), RadicaleServer::password(), fileExtension);
    writeFile(config, text.toUtf8());
    // The folder storage must exist before vdirsyncer runs.
    QDir().mkpath(work + QStringLiteral("/folder-") + collection);
    return timedVdirsyncer(config);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // All four arguments are positional and each has its default. A non-numeric argument turns
    // into 0.
    const int contacts = args.size() > 1 ? args[1].toInt() : 10000;
    const int events = args.size() > 2 ? args[2].toInt() : 2000;
    const int upContacts = args.size() > 3 ? args[3].toInt() : 1000;
    const int upEvents = args.size() > 4 ? args[4].toInt() : 200;
    QTemporaryDir work;
    settings().db_key = QStringLiteral("jzk"); // the template's key

    RadicaleServer server;
    // Items are written while the server is still stopped; start() then serves them.
    fillStorage(server, contacts, events);
    QString why;
    if (!server.start(&why)) {
        std::printf("radicale: %s\n", qPrintable(why));
        return 1;
    }
    {
        // The server reads every item once to build its own cache: the same for both clients.
        DavClient client(options());
        QElapsedTimer timer;
        timer.start();
        // Lists ETags and runs a full collection sync on both collections, then a discovery. This
        // way the server's cache is built before any timed run.
        for (const char* path : {"/tester/book/", "/tester/calendar/"}) {
            const QUrl url = server.url().resolved(QUrl(QString::fromLatin1(path)));
            dav_list_etags(client, url);
            dav_sync_collection(client, url, QString());
        }
        dav_discover(client, server.url().toString());
        report("server's first listing (its cache; not counted)", timer.elapsed());
    }

    QDir().mkpath(work.filePath(QStringLiteral("down")));
    // Download phase: the filled server against an empty database.
    std::unique_ptr<Database> db = freshDatabase(work.filePath(QStringLiteral("down")));
    const SyncAccountRecord account = setUp(*db, server, QStringLiteral("bench"));
    std::printf("server -> empty Pinvara: %d contacts, %d events\n", contacts, events);
    timedSync(*db, account, "first sync (Pinvara)");
    std::printf("  here: %d contacts, %d events\n", count_contacts(*db), count_events(*db));
    // The second sync finds nothing new, so it measures the cost of an incremental check.
    timedSync(*db, account, "incremental sync, nothing changed");
    {
        // Changes one card's name on the server, passing the ETag just read for the replacement.
        DavClient client(options());
        const QUrl href = server.url().resolved(QUrl(QStringLiteral("/tester/book/card-7.vcf")));
        const DavResponse got = client.get(href);
        QByteArray edited = got.body;
        edited.replace("Persoana 7 Ionescu", "Persoana 7 Ionescu-Pop");
        client.putReplacing(href, edited, "text/vcard", got.etag);
    }
    timedSync(*db, account, "incremental sync, one change on the server");
    {
        // Changes the mobile number of the first contact in the list, so the next sync has one
        // local change to upload.
        Contact c = read_contact(*db, read_contact_list(*db).first().id);
        c.mobil = QStringLiteral("+40 799 000 000");
        update_contact(*db, c);
    }
    timedSync(*db, account, "incremental sync, one change here");

    // vdirsyncer downloads the address book and then the calendar. Each lands in
    // folder-<collection>/<collection>, which is the folder counted below.
    const qint64 cards =
        vdirsyncer(work.path(), server, QStringLiteral("book"), QStringLiteral(".vcf"), true);
    report("vdirsyncer sync, address book -> folder", cards);
    const qint64 calendar =
        vdirsyncer(work.path(), server, QStringLiteral("calendar"), QStringLiteral(".ics"), false);
    report("vdirsyncer sync, calendar -> folder", calendar);
    report(
        "vdirsyncer, both", cards + calendar,
        QStringLiteral("folder: %1 cards, %2 events")
            .arg(QDir(work.filePath(QStringLiteral("folder-book/book"))).entryList({"*.vcf"}).size())
            .arg(
                QDir(work.filePath(QStringLiteral("folder-calendar/calendar"))).entryList({"*.ics"}).size()));
    // The second runs reuse the status folders that the first runs left.
    const qint64 again =
        vdirsyncer(work.path(), server, QStringLiteral("book"), QStringLiteral(".vcf"), true) +
        vdirsyncer(work.path(), server, QStringLiteral("calendar"), QStringLiteral(".ics"), false);
    report("vdirsyncer sync again, nothing changed", again);

    // The other way: a Pinvara full of data into an empty server.
    RadicaleServer empty;
    if (!empty.start(&why)) {
        std::printf("radicale: %s\n", qPrintable(why));
        return 1;
    }
    QDir().mkpath(work.filePath(QStringLiteral("up")));
    std::unique_ptr<Database> up = freshDatabase(work.filePath(QStringLiteral("up")));
    {
        // All inserts go into one transaction, committed once at the end.
        Transaction transaction(*up);
        for (int i = 0; i < upContacts; ++i) {
            Contact c;
            c.nume = QStringLiteral("Persoana %1 Popescu").arg(i);
            // Birthdays cycle through the 366 days of 2000, and birth years cycle from 1950 to
            // 2009.
            c.data = QDate(2000, 1, 1).addDays(i % 366);
            c.an = QString::number(1950 + i % 60);
            c.mobil = QStringLiteral("+40 733 %1").arg(200000 + i);
            c.mail = QStringLiteral("q%1@example.org").arg(i);
            insert_contact(*up, c);
        }
        for (int i = 0; i < upEvents; ++i) {
            Event e;
            e.denumire = QStringLiteral("Eveniment %1").arg(i);
            e.data = QDate(2026, 1, 1).addDays(i % 700);
            insert_event(*up, e);
        }
        transaction.commit();
    }
    // The account is set up against the empty server, so the first sync uploads everything.
    const SyncAccountRecord upAccount = setUp(*up, empty, QStringLiteral("up"));
    std::printf("Pinvara -> empty server: %d contacts, %d events\n", upContacts, upEvents);
    timedSync(*up, upAccount, "first sync (Pinvara)");
    timedSync(*up, upAccount, "incremental sync, nothing changed");

    // vdirsyncer the same way: the folder it filled above, cut to the same size, into another empty server.
    RadicaleServer empty2;
    // A third server, so vdirsyncer's upload also starts from empty.
    if (!empty2.start(&why))
        return 1;
    const QString folder = work.filePath(QStringLiteral("upfolder"));
    QDir().mkpath(folder + QStringLiteral("/book"));
    QDir().mkpath(folder + QStringLiteral("/calendar"));
    // Copies the first upContacts downloaded cards, and further down the first upEvents events.
    // The min keeps the loops within the files actually present.
    const QStringList vcards = QDir(work.filePath(QStringLiteral("folder-book/book"))).entryList({"*.vcf"});
    for (int i = 0; i < std::min<int>(upContacts, vcards.size()); ++i)
        QFile::copy(work.filePath(QStringLiteral("folder-book/book/")) + vcards[i],
                    folder + "/book/" + vcards[i]);
    const QStringList ics =
        QDir(work.filePath(QStringLiteral("folder-calendar/calendar"))).entryList({"*.ics"});
    for (int i = 0; i < std::min<int>(upEvents, ics.size()); ++i)
        QFile::copy(work.filePath(QStringLiteral("folder-calendar/calendar/")) + ics[i],
                    folder + "/calendar/" + ics[i]);
    qint64 uploadMs = 0;
    // Here the folder is a and the server is b, with no conflict_resolution set.
    for (const QString& collection : {QStringLiteral("book"), QStringLiteral("calendar")}) {
        const bool isBook = collection == QLatin1String("book");
        const QString config = work.filePath(QStringLiteral("config-up-") + collection);
        writeFile(config,
                  QStringLiteral("[general]\nstatus_path = \"%1/status-up-%2/\"\n\n[pair p]\n"
                                 "a = \"folder\"\nb = \"server\"\ncollections = [\"%2\"]\n\n"
                                 "[storage folder]\ntype = \"filesystem\"\npath = \"%3/\"\n"
                                 "fileext = \"%4\"\n\n[storage server]\ntype = \"%5\"\nurl = \"%6\"\n"
                                 "username = \"%7\"\npassword = \"%8\"\n")
                      .arg(work.path(), collection, folder,
                           isBook ? QStringLiteral(".vcf") : QStringLiteral(".ics"),
                           isBook ? QStringLiteral("carddav") : QStringLiteral("caldav"),
                           empty2.url().toString(), RadicaleServer::user(), RadicaleServer::password())
                      .toUtf8());
        // Only the sync steps are summed over both collections; the discover steps are left out.
        uploadMs += timedVdirsyncer(config);
    }
    report("vdirsyncer sync, folder -> empty server (both collections)", uploadMs);
    return 0;
}
