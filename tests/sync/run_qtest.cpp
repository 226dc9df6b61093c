/*
 * Tests two-way sync between a local database and a real DAV server started afresh for each test,
 * with the server's side changed directly through a DavClient. init builds the environment, server
 * and client, discovers the account, proposes a collection mapping and saves it as account "home".
 * Each test then calls the private sync(), which reads that account back and hands it to run_sync
 * together with the shared client. Results are checked through SyncCounts rendered as
 * "added/changed/deleted" strings, through the local read functions, and through serverItems,
 * which fetches a whole collection. cleanup releases the client, the server and the environment,
 * in that order.
 */
#include "core/settings.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/note.h"
#include "records/sync_account.h"
#include "records/task.h"
#include "support/calendar_fixture.h"
#include "support/radicale_server.h"
#include "support/test_environment.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_run.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace pinvara;
using pinvara::test::RadicaleServer;

namespace {

// Client options carrying the test server's user and password; used in init and again to build the
// replacement client after a cancelled sync.
DavClientOptions options()
{
    DavClientOptions o;
    o.user = RadicaleServer::user();
    o.password = RadicaleServer::password();
    return o;
}

// Renders counts as "added/changed/deleted", so one QCOMPARE checks all three and prints them on
// failure: 3 added with nothing changed or deleted gives "3/0/0".
QString counts(const SyncCounts& c)
{
    return QStringLiteral("%1/%2/%3").arg(c.added).arg(c.changed).arg(c.deleted);
}

// What the server holds in one collection: href key -> text.
QHash<QString, QByteArray> serverItems(DavClient& client, const QUrl& collection, DavDataKind kind)
{
    QHash<QString, QByteArray> items;
    // Two round trips: the etag listing names every member, then one multiget fetches all their
    // bodies; tests use isEmpty on the result to see that a collection was emptied.
    const DavListing listing = dav_list_etags(client, collection);
    QList<QUrl> hrefs;
    for (const DavMember& member : listing.members)
        hrefs.append(member.href);
    const DavMultiget got = dav_multiget(client, collection, kind, hrefs);
    for (const DavObject& object : got.objects)
        items.insert(dav_href_key(object.href), object.data);
    return items;
}

// Minimal vCard 3.0 with CRLF line ends, the name used for both FN and N; extra must be whole
// lines, each ending in "\r\n", and is placed just before END:VCARD.
QByteArray phoneCard(const QString& uid, const QString& name, const QString& extra = QString())
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nN:%2;;;;\r\n%3END:VCARD\r\n")
        .arg(uid, name, extra)
        .toUtf8();
}

} // namespace

// Two-way sync of one Pinvara with a real server, the server's side changed directly as a phone
// would.
class SyncRunTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so each one starts with a new database, a new server and a new
    // client and shares nothing with the others; a server that fails to start fails the test with
    // its reason.
    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>();
        server_ = std::make_unique<RadicaleServer>();
        QString why;
        QVERIFY2(server_->start(&why), qPrintable(why));
        client_ = std::make_unique<DavClient>(options());
        DavAccount discovered = dav_discover(*client_, server_->url().toString());
        QVERIFY2(discovered.ok(), qPrintable(discovered.error.detail));
        DavError error;
        mapping_ = propose_sync_mapping(*client_, discovered, &error);
        QVERIFY2(error.ok(), qPrintable(error.detail));
        // Every later test reads or writes the contacts, events and tasks collections, so all
        // three must be mapped.
        QVERIFY(!mapping_.contacts.isEmpty() && !mapping_.events.isEmpty() && !mapping_.tasks.isEmpty());
        // On this server the holidays role is expected to land on the same collection as events.
        QCOMPARE(mapping_.holidays, mapping_.events);
        SyncAccountRecord account;
        account.name = QStringLiteral("home");
        account.url = server_->url().toString();
        account.user = RadicaleServer::user();
        // Saved under the name "home", which sync() and the tests reading the account look up
        // again.
        save_sync_account(env_->db(), account, mapping_);
    }
    void cleanup()
    {
        // Released in the reverse order of creation in init: client, then server, then
        // environment.
        client_.reset();
        server_.reset();
        env_.reset();
    }

    void sendsLocalRowsAndThenHasNothingToDo()
    {
        Database& db = env_->db();
        test::add_contact(db, QStringLiteral("Ana Pop"), 12, 3, 5, true, QStringLiteral("1990"));
        test::add_event(db, QStringLiteral("Dentist"), QDate(2026, 12, 20), 0);
        test::add_task(db, QStringLiteral("Buy bread"), QStringLiteral("Home"), 1, 0);

        // The first sync pushes the three local rows up as three adds and brings nothing back.
        const SyncSummary first = sync();
        QVERIFY2(first.ok(), qPrintable(first.error.detail + first.databaseError));
        QCOMPARE(counts(first.toServer), QStringLiteral("3/0/0"));
        QCOMPARE(counts(first.toHere), QStringLiteral("0/0/0"));

        const auto cards = serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook);
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards.begin().value().contains("FN:Ana Pop"));
        QCOMPARE(serverItems(*client_, mapping_.events, DavDataKind::Calendar).size(), 1);
        QCOMPARE(serverItems(*client_, mapping_.tasks, DavDataKind::Calendar).size(), 1);

        // With no change on either side, a second sync must do nothing; the count below shows the
        // contact was not pulled back in as a copy of its own upload.
        const SyncSummary second = sync();
        QVERIFY(second.ok());
        QCOMPARE(counts(second.toServer), QStringLiteral("0/0/0"));
        QCOMPARE(counts(second.toHere), QStringLiteral("0/0/0"));
        QCOMPARE(count_contacts(db), 1);
    }

    void takesTheServersAddsEditsAndDeletions()
    {
        Database& db = env_->db();
        const qint64 event = test::add_event(db, QStringLiteral("Dentist"), QDate(2026, 12, 20), 0);
        const qint64 task = test::add_task(db, QStringLiteral("Buy bread"), QStringLiteral("Home"), 1, 0);
        // The first sync puts the event and the task on the server, so there is something there to
        // rename and delete.
        QVERIFY(sync().ok());

        // The phone adds a contact, renames the event and deletes the task.
        const QUrl card = mapping_.contacts.resolved(QUrl(QStringLiteral("phone-1.vcf")));
        QVERIFY(client_
                    ->putNew(card, phoneCard("phone-1", "Ion Ionescu", "TEL;TYPE=CELL:0722 000 111\r\n"),
                             "text/vcard")
                    .ok());
        const auto events = serverItems(*client_, mapping_.events, DavDataKind::Calendar);
        QCOMPARE(events.size(), 1);
        const QUrl eventHref = mapping_.events.resolved(QUrl(events.begin().key().section('/', -1)));
        const DavResponse got = client_->get(eventHref);
        QVERIFY(got.ok());
        QByteArray renamed = got.body;
        renamed.replace("SUMMARY:Dentist", "SUMMARY:Dentist (moved)");
        // The replacement is sent with the etag just read, so it applies to the version fetched
        // above.
        QVERIFY(client_->putReplacing(eventHref, renamed, "text/calendar", got.etag).ok());
        const auto tasks = serverItems(*client_, mapping_.tasks, DavDataKind::Calendar);
        QCOMPARE(tasks.size(), 1);
        QVERIFY(
            client_->remove(mapping_.tasks.resolved(QUrl(tasks.begin().key().section('/', -1))), QString())
                .ok());

        const SyncSummary summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        // One contact added, the event changed and the task deleted, all coming here, with nothing
        // going up.
        QCOMPARE(counts(summary.toHere), QStringLiteral("1/1/1"));
        QCOMPARE(counts(summary.toServer), QStringLiteral("0/0/0"));
        // The contact role is flagged as changed because a contact arrived from the server.
        QVERIFY(summary.changedRoles & kSyncContacts);
        QCOMPARE(event_name(db, event), QStringLiteral("Dentist (moved)"));
        bool found = true;
        read_task(db, task, &found);
        QVERIFY(!found);
        const QList<ContactListEntry> contacts = read_contact_list(db);
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().nume, QStringLiteral("Ion Ionescu"));
        // The name comes from FN and the mobile number from the TEL;TYPE=CELL line of the phone's
        // card.
        QCOMPARE(contacts.first().mobil, QStringLiteral("0722 000 111"));
    }

    // The server card carries an ORG and a fax number; after a local edit of the mobile number,
    // the uploaded card must still hold them.
    void sendsLocalEditsAndDeletionsKeepingWhatItDoesNotModel()
    {
        Database& db = env_->db();
        const QUrl href = mapping_.contacts.resolved(QUrl(QStringLiteral("phone-2.vcf")));
        QVERIFY(client_
                    ->putNew(href, phoneCard("phone-2", "Maria", "ORG:Acme\r\nTEL;TYPE=FAX:021 555\r\n"),
                             "text/vcard")
                    .ok());
        const qint64 event = test::add_event(db, QStringLiteral("Concert"), QDate(2026, 12, 30), 0);
        QVERIFY(sync().ok());
        QCOMPARE(count_contacts(db), 1);

        Contact maria = read_contact(db, read_contact_list(db).first().id);
        maria.mobil = QStringLiteral("0733 222 333");
        QVERIFY(update_contact(db, maria));
        QVERIFY(delete_event(db, event));

        const SyncSummary summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        // Going up: the edited contact counts as one change and the deleted event as one deletion.
        QCOMPARE(counts(summary.toServer), QStringLiteral("0/1/1"));
        const DavResponse card = client_->get(href);
        QVERIFY(card.ok());
        QVERIFY2(card.body.contains("0733 222 333"), card.body.constData());
        QVERIFY2(card.body.contains("ORG:Acme"), card.body.constData());
        QVERIFY2(card.body.contains("021 555"), card.body.constData());
        QVERIFY(serverItems(*client_, mapping_.events, DavDataKind::Calendar).isEmpty());
    }

    void mergesFieldsAndKeepsTheLocalSideOfAClashAsANote()
    {
        Database& db = env_->db();
        const qint64 id = test::add_contact(db, QStringLiteral("Dan"), 1, 2, 0, false);
        QVERIFY(sync().ok());
        const auto cards = serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook);
        QCOMPARE(cards.size(), 1);
        const QUrl href = mapping_.contacts.resolved(QUrl(cards.begin().key().section('/', -1)));

        // Different fields on each side: both kept.
        Contact dan = read_contact(db, id);
        dan.mobil = QStringLiteral("0744 111 222");
        QVERIFY(update_contact(db, dan));
        DavResponse got = client_->get(href);
        QByteArray edited = got.body;
        edited.replace("END:VCARD", "EMAIL:dan@example.org\r\nEND:VCARD");
        QVERIFY(client_->putReplacing(href, edited, "text/vcard", got.etag).ok());
        // The two sides edited different fields (mobile here, e-mail there), so both are merged
        // and no conflict is reported.
        SyncSummary summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        QVERIFY(summary.conflicts.isEmpty());
        dan = read_contact(db, id);
        QCOMPARE(dan.mobil, QStringLiteral("0744 111 222"));
        QCOMPARE(dan.mail, QStringLiteral("dan@example.org"));
        got = client_->get(href);
        QVERIFY2(got.body.contains("0744 111 222") && got.body.contains("dan@example.org"),
                 got.body.constData());

        // The same field on both: the server's wins, ours is kept as a note on the contact.
        dan.mobil = QStringLiteral("0700 000 001");
        QVERIFY(update_contact(db, dan));
        edited = got.body;
        edited.replace("0744 111 222", "0700 000 002");
        QVERIFY(client_->putReplacing(href, edited, "text/vcard", got.etag).ok());
        // Both sides changed the mobile number: the conflict is reported by contact name, the
        // server's value is kept, and the local value goes into detalii.
        summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        QCOMPARE(summary.conflicts, QStringList{QStringLiteral("Dan")});
        dan = read_contact(db, id);
        QCOMPARE(dan.mobil, QStringLiteral("0700 000 002"));
        QVERIFY2(dan.detalii.contains(QStringLiteral("0700 000 001")), qPrintable(dan.detalii));
        // A further sync sends the note held in detalii up to the server card.
        QVERIFY(sync().ok());
        QVERIFY(client_->get(href).body.contains("0700 000 001")); // the note travels too
    }

    void anEditWinsOverADeletionOnTheOtherSide()
    {
        Database& db = env_->db();
        const qint64 kept = test::add_contact(db, QStringLiteral("Deleted here"), 3, 4, 0, false);
        const qint64 edited = test::add_contact(db, QStringLiteral("Deleted there"), 5, 6, 0, false);
        QVERIFY(sync().ok());
        const auto cards = serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook);
        QCOMPARE(cards.size(), 2);
        QUrl hereHref, thereHref;
        // The conditional expression picks which of the two hrefs to assign, according to whether
        // the card's text holds "Deleted here".
        for (auto it = cards.begin(); it != cards.end(); ++it)
            (it.value().contains("Deleted here") ? hereHref : thereHref) =
                mapping_.contacts.resolved(QUrl(it.key().section('/', -1)));

        // Deleted here while the phone edits it; deleted on the phone while edited here.
        QVERIFY(delete_contact(db, kept));
        const DavResponse got = client_->get(hereHref);
        QByteArray phoneEdit = got.body;
        phoneEdit.replace("END:VCARD", "EMAIL:new@example.org\r\nEND:VCARD");
        QVERIFY(client_->putReplacing(hereHref, phoneEdit, "text/vcard", got.etag).ok());
        Contact local = read_contact(db, edited);
        local.mobil = QStringLiteral("0755 555 555");
        QVERIFY(update_contact(db, local));
        QVERIFY(client_->remove(thereHref, QString()).ok());

        const SyncSummary summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        QStringList named = summary.conflicts;
        // Sorted because the test does not rely on the order in which conflicts are listed.
        named.sort();
        QCOMPARE(named, (QStringList{QStringLiteral("Deleted here"), QStringLiteral("Deleted there")}));
        // Both contacts survive: the one deleted here comes back with the phone's edit, and the
        // one deleted on the phone is sent up again with the local edit.
        QCOMPARE(count_contacts(db), 2);
        const auto after = serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook);
        QCOMPARE(after.size(), 2);
        bool phoneEditHere = false, localEditThere = false;
        for (const Contact& c : read_all_contacts_by_id(db))
            phoneEditHere = phoneEditHere || c.mail == QLatin1String("new@example.org");
        for (const QByteArray& text : after)
            localEditThere = localEditThere || text.contains("0755 555 555");
        QVERIFY(phoneEditHere);
        QVERIFY(localEditThere);
    }

    // The window keeps writing through its own connection while a sync writes through another:
    // neither fails (a sync that read first and wrote later would be refused the write lock).
    void aSyncAndTheWindowWriteSideBySide()
    {
        // 250 server cards give the sync enough to pull for its writes to overlap with the window
        // thread's.
        for (int i = 0; i < 250; ++i)
            QVERIFY(client_
                        ->putNew(mapping_.contacts.resolved(QUrl(QStringLiteral("c%1.vcf").arg(i))),
                                 phoneCard(QStringLiteral("c%1").arg(i), QStringLiteral("Card %1").arg(i)),
                                 "text/vcard")
                        .ok());
        // The sync gets a connection of its own to the same database file, separate from the
        // window thread's.
        std::unique_ptr<Database> own =
            Database::open(env_->db().path(), settings().db_key, KeyCache::Untouched);
        std::atomic<bool> done{false};
        std::atomic<int> written{0}, failed{0};
        // Stands in for the window: it inserts one note per transaction about every millisecond
        // until done is set, and counts every DatabaseError as a failure.
        std::thread window([&] {
            try {
                std::unique_ptr<Database> db =
                    Database::open(env_->db().path(), settings().db_key, KeyCache::Untouched);
                while (!done) {
                    try {
                        Transaction transaction(*db);
                        Note note;
                        note.titlu = QStringLiteral("note %1").arg(written.load());
                        note.datainreg = QDateTime::currentDateTime();
                        insert_note(*db, note);
                        transaction.commit();
                        ++written;
                    } catch (const DatabaseError&) {
                        ++failed;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const DatabaseError&) {
                ++failed; // its connection could not even be opened
            }
        });
        const SyncSummary summary =
            run_sync(*own, *client_, *read_sync_account(*own, QStringLiteral("home")));
        // The writer is stopped only after the sync returns, and joined before its counters are
        // read.
        done = true;
        window.join();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        // All 250 cards arrived, while the writer committed at least once and never failed.
        QCOMPARE(summary.toHere.added, 250);
        QVERIFY(written > 0);
        QCOMPARE(failed.load(), 0);
    }

    // A row with nothing to send (an event without a date) stays here through a full resync, which
    // would take an item the server never had for one deleted there.
    void aRowWithNothingToSendSurvivesAFullResync()
    {
        Database& db = env_->db();
        const qint64 undated = test::add_event(db, QStringLiteral("Someday"), QDate(), 0);
        QVERIFY(sync().ok());
        // An event without a date is never sent, so the events collection stays empty.
        QVERIFY(serverItems(*client_, mapping_.events, DavDataKind::Calendar).isEmpty());
        // Clearing the stored sync token of every collection sets up the full resync this test is
        // about.
        db.run("UPDATE sync_collection SET sync_token = ''");
        const SyncSummary full = sync();
        QVERIFY2(full.ok(), qPrintable(full.error.detail + full.databaseError));
        bool found = false;
        read_event(db, undated, &found);
        QVERIFY(found);
        // The undated row, absent from the server, must not be counted as deleted there.
        QCOMPARE(full.toHere.deleted, 0);
    }

    void firstSyncWithDataOnBothSidesNeverDuplicates()
    {
        Database& db = env_->db();
        // The same person written on both sides before the first sync, with different UIDs; and one
        // item each side alone has.
        const qint64 elena =
            test::add_contact(db, QStringLiteral("Elena Stan"), 5, 6, 0, false, QStringLiteral("1985"));
        Contact local = read_contact(db, elena);
        local.mobil = QStringLiteral("0711 000 000");
        QVERIFY(update_contact(db, local));
        test::add_contact(db, QStringLiteral("Only Here"), 7, 8, 0, false);
        // Same name and birthday as the local Elena but a different UID and mobile number.
        QVERIFY(client_
                    ->putNew(mapping_.contacts.resolved(QUrl(QStringLiteral("e.vcf"))),
                             phoneCard("other-uid", "Elena Stan",
                                       "BDAY:1985-06-05\r\nTEL;TYPE=CELL:0722 000 000\r\n"),
                             "text/vcard")
                    .ok());
        QVERIFY(client_
                    ->putNew(mapping_.contacts.resolved(QUrl(QStringLiteral("t.vcf"))),
                             phoneCard("there-uid", "Only There"), "text/vcard")
                    .ok());
        const SyncSummary summary = sync();
        QVERIFY2(summary.ok(), qPrintable(summary.error.detail + summary.databaseError));
        // Three contacts on each side: Elena matched across the two, plus the one only here and
        // the one only there.
        QCOMPARE(count_contacts(db), 3);
        QCOMPARE(serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook).size(), 3);
        // The phone differs only in the mobile number: that is the one conflict. What only Pinvara
        // keeps (whether the birthday is reminded) is not one, and stays as it was here.
        QCOMPARE(summary.conflicts, QStringList{QStringLiteral("Elena Stan")});
        local = read_contact(db, elena);
        QCOMPARE(local.mobil, QStringLiteral("0722 000 000"));
        QVERIFY2(local.detalii.contains(QStringLiteral("0711 000 000")), qPrintable(local.detalii));
        // aniversare stays as the local row had it, since the server card does not carry it.
        QVERIFY(!local.aniversare);
        // A second sync must not duplicate anything either.
        QVERIFY(sync().ok());
        QCOMPARE(count_contacts(db), 3);
        QCOMPARE(serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook).size(), 3);
    }

    void aSyncCutShortResumesWithoutDuplicates()
    {
        Database& db = env_->db();
        for (int i = 0; i < 30; ++i)
            test::add_contact(db, QStringLiteral("Person %1").arg(i), 1 + i % 28, 1 + i % 12, 0, false);
        // Cancelled after a few items went up, as a lost network would stop it.
        int sent = 0;
        std::optional<SyncAccountRecord> account = read_sync_account(db, QStringLiteral("home"));
        // The progress callback counts its calls and cancels the client on the tenth, cutting the
        // run short partway through.
        const SyncSummary cut = run_sync(db, *client_, *account, [&](const QString&, int done, int) {
            if (++sent == 10)
                client_->cancel();
            Q_UNUSED(done);
        });
        QVERIFY(!cut.ok());
        QCOMPARE(cut.error.kind, DavErrorKind::Cancelled);
        // The cancelled client is replaced by a fresh one before the sync is resumed.
        client_ = std::make_unique<DavClient>(options());
        const SyncSummary resumed = sync();
        QVERIFY2(resumed.ok(), qPrintable(resumed.error.detail + resumed.databaseError));
        // Exactly 30 on each side: items sent before the cut are not sent again as new ones.
        QCOMPARE(serverItems(*client_, mapping_.contacts, DavDataKind::AddressBook).size(), 30);
        QCOMPARE(count_contacts(db), 30);
        QVERIFY(sync().ok());
        QCOMPARE(count_contacts(db), 30);
    }

private:
    // Reads the "home" account saved in init and runs one sync with the shared client; a missing
    // account gives a default-constructed summary without running anything.
    SyncSummary sync()
    {
        std::optional<SyncAccountRecord> account = read_sync_account(env_->db(), QStringLiteral("home"));
        if (!account)
            return {};
        return run_sync(env_->db(), *client_, *account);
    }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<RadicaleServer> server_;
    std::unique_ptr<DavClient> client_;
    // Collection URLs from propose_sync_mapping, used by the tests to reach the server's side
    // directly.
    SyncMapping mapping_;
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SyncRunTest)
#include "run_qtest.moc"
