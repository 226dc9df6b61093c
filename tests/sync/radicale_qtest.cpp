/*
 * Runs the DAV layer against a real test server that is started once for the whole suite.
 * initTestCase starts the server and builds one shared DavClient. The discovery test then finds or
 * creates the event, task and contact collections and stores the calendar and address-book URLs in
 * members that later tests read. The slots therefore depend on Qt Test running them in declaration
 * order. Each later test first checks that its URL is non-empty, so a test run alone stops at
 * once, and the etag-listing test expects the cards the sync test left behind. The last two tests
 * build their own clients: one with a wrong password, and one for threading and cancellation.
 */
#include "exchange/contact_card.h"
#include "support/radicale_server.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"

#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace pinvara;
using pinvara::test::RadicaleServer;

namespace {

// Builds a minimal iCalendar object with one VEVENT whose UID and SUMMARY come from the arguments,
// with CRLF line ends. The fixed DTSTAMP and DTSTART mean two bodies differ only in uid and
// summary, so a test can tell versions apart by the SUMMARY line.
QByteArray vevent(const QString& uid, const QString& summary)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pinvara//test//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:%1\r\nDTSTAMP:20261201T100000Z\r\nDTSTART:20261224T180000Z\r\nSUMMARY:%2\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

// Builds a vCard 3.0 that uses the name both as FN and as the family part of N. The tests later
// search for the FN line to tell an edited card from its first version.
QByteArray card(const QString& uid, const QString& name)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nN:%2;;;;\r\nEND:VCARD\r\n")
        .arg(uid, name)
        .toUtf8();
}

// Collects dav_href_key of each URL into a set, so that hrefs reported by the server and URLs
// resolved locally compare by key regardless of order. Duplicate keys collapse into one entry.
QSet<QString> keys(const QList<QUrl>& urls)
{
    QSet<QString> out;
    for (const QUrl& url : urls)
        out.insert(dav_href_key(url));
    return out;
}

// Same as above for listing members, using only their href and ignoring their etag.
QSet<QString> keys(const QList<DavMember>& members)
{
    QSet<QString> out;
    for (const DavMember& member : members)
        out.insert(dav_href_key(member.href));
    return out;
}

// Gives the printable name of a response's error kind, so that QCOMPARE can match it against a
// string literal.
const char* kind_name(const DavResponse& response)
{
    return dav_error_kind_name(response.error.kind);
}

} // namespace

// Against a real server: discovery, the collections Pinvara makes, conditional writes and reading
// a collection's changes.
class RadicaleTest : public QObject {
    Q_OBJECT
private slots:
    // If the server does not start, QVERIFY2 fails here with the reason and Qt Test runs none of
    // the test slots. The shared client carries the server's real password, so every slot except
    // wrongPasswordIsAuthRefused authenticates through it.
    void initTestCase()
    {
        QString why;
        QVERIFY2(server_.start(&why), qPrintable(why));
        client_ = std::make_unique<DavClient>(options(RadicaleServer::password()));
    }
    void cleanupTestCase()
    {
        client_.reset();
        server_.stop();
    }

    void discoversFromTheBareServerAddressAndCreatesCollections()
    {
        // Discovery starts from the server address with its path removed, so the principal and
        // both home sets must be found from the root. On the fresh server no collection exists
        // yet, hence the empty list.
        DavAccount account = dav_discover(*client_, server_.url().toString(QUrl::RemovePath));
        QVERIFY2(account.ok(), qPrintable(account.error.detail));
        QCOMPARE(account.principal.path(), QStringLiteral("/tester/"));
        QCOMPARE(account.calendarHomes.size(), 1);
        QCOMPARE(account.addressBookHomes.size(), 1);
        QVERIFY(account.collections.isEmpty());

        DavError error;
        // The same error object is checked after each call. Events and tasks end up as separate
        // calendars, told apart by the single component each one accepts.
        const DavCollection events = dav_find_or_create(*client_, account, PinvaraCollection::Events, &error);
        QVERIFY2(error.ok(), qPrintable(error.detail));
        const DavCollection tasks = dav_find_or_create(*client_, account, PinvaraCollection::Tasks, &error);
        QVERIFY2(error.ok(), qPrintable(error.detail));
        const DavCollection contacts =
            dav_find_or_create(*client_, account, PinvaraCollection::Contacts, &error);
        QVERIFY2(error.ok(), qPrintable(error.detail));
        QVERIFY(events.url != tasks.url);
        QCOMPARE(events.components, QStringList{"VEVENT"});
        QCOMPARE(tasks.components, QStringList{"VTODO"});
        QCOMPARE(contacts.kind, DavCollectionKind::AddressBook);

        // A second discovery finds them as the server describes them, and asking again reuses them.
        DavAccount again = dav_discover(*client_, server_.url().toString());
        QVERIFY2(again.ok(), qPrintable(again.error.detail));
        // Exactly three collections: the ones created above and nothing else, because the server
        // started empty.
        QCOMPARE(again.collections.size(), 3);
        for (const DavCollection& found : again.collections) {
            QCOMPARE(found.displayName, QStringLiteral("Pinvara"));
            // Every collection must offer sync-collection and report a non-empty token, which
            // syncCollectionShowsAddsEditsAndDeletes relies on.
            QVERIFY(found.offersSyncCollection);
            QVERIFY(!found.syncToken.isEmpty());
        }
        // Asking again for Tasks on the rediscovered account must return the existing collection
        // without creating a fourth. The URLs are compared by key because the server's href and
        // the created URL need not be spelled alike.
        const DavCollection reused = dav_find_or_create(*client_, again, PinvaraCollection::Tasks, &error);
        QVERIFY2(error.ok(), qPrintable(error.detail));
        QCOMPARE(dav_href_key(reused.url), dav_href_key(tasks.url));
        QCOMPARE(again.collections.size(), 3);
        // Later tests read these two members. They stay empty if this test fails before this
        // point, and those tests check for that first.
        calendar_ = events.url;
        addressBook_ = contacts.url;
    }

    void conditionalWritesRefuseStaleEtags()
    {
        QVERIFY(!calendar_.isEmpty());
        const QUrl href = calendar_.resolved(QUrl("write-test.ics"));
        // putNew must succeed only when nothing exists at href. The etag it returns is the
        // precondition for the edits below.
        const DavResponse created = client_->putNew(href, vevent("write-test", "first"), "text/calendar");
        QVERIFY2(created.ok(), qPrintable(created.error.detail));
        QVERIFY(!created.etag.isEmpty());

        // A second create at the same href must be refused with HTTP 412, which the client maps to
        // PreconditionFailed.
        const DavResponse again = client_->putNew(href, vevent("write-test", "again"), "text/calendar");
        QCOMPARE(again.status, 412);
        QCOMPARE(again.error.kind, DavErrorKind::PreconditionFailed);

        // Replacing with the current etag succeeds and yields a different etag.
        const DavResponse edited =
            client_->putReplacing(href, vevent("write-test", "second"), "text/calendar", created.etag);
        QVERIFY2(edited.ok(), qPrintable(edited.error.detail));
        QVERIFY(!edited.etag.isEmpty());
        QVERIFY(edited.etag != created.etag);

        // The first etag is now stale, so both a replace and a delete that carry it must be
        // refused, leaving the second version in place.
        const DavResponse stale =
            client_->putReplacing(href, vevent("write-test", "lost"), "text/calendar", created.etag);
        QCOMPARE(stale.error.kind, DavErrorKind::PreconditionFailed);
        const DavResponse staleDelete = client_->remove(href, created.etag);
        QCOMPARE(staleDelete.error.kind, DavErrorKind::PreconditionFailed);

        // The stored body and etag still match the accepted edit, which shows that the refused
        // writes changed nothing.
        const DavResponse kept = client_->get(href);
        QVERIFY2(kept.ok(), qPrintable(kept.error.detail));
        QVERIFY(kept.body.contains("SUMMARY:second"));
        QCOMPARE(kept.etag, edited.etag);

        // Deleting with the current etag succeeds and a following get reports NotFound. This
        // leaves the calendar empty, which calendarObjectsAreListedAndFetched needs because it
        // compares the listing with exactly its own three hrefs.
        QVERIFY(client_->remove(href, edited.etag).ok());
        QCOMPARE(client_->get(href).error.kind, DavErrorKind::NotFound);
    }

    void syncCollectionShowsAddsEditsAndDeletes()
    {
        QVERIFY(!addressBook_.isEmpty());
        QHash<QString, QString> etags;
        // Three cards are created with putNew, and their etags are kept for the edit and the
        // delete below.
        for (const QString& name : {QStringLiteral("ana"), QStringLiteral("ion"), QStringLiteral("maria")}) {
            const DavResponse put =
                client_->putNew(addressBook_.resolved(QUrl(name + ".vcf")), card(name, name), "text/vcard");
            QVERIFY2(put.ok(), qPrintable(put.error.detail));
            etags[name] = put.etag;
        }
        // An empty token asks for everything: the three new cards, no deletions, and a token to
        // continue from.
        const DavSyncChanges first = dav_sync_collection(*client_, addressBook_, QString());
        QVERIFY2(first.ok(), qPrintable(first.response.error.detail));
        QCOMPARE(first.changed.size(), 3);
        QVERIFY(first.deleted.isEmpty());
        QVERIFY(!first.newToken.isEmpty());

        // An add, an edit and a delete.
        const QUrl george = addressBook_.resolved(QUrl("george.vcf"));
        QVERIFY(client_->putNew(george, card("george", "George"), "text/vcard").ok());
        const QUrl ion = addressBook_.resolved(QUrl("ion.vcf"));
        QVERIFY(client_->putReplacing(ion, card("ion", "Ion Popescu"), "text/vcard", etags["ion"]).ok());
        const QUrl maria = addressBook_.resolved(QUrl("maria.vcf"));
        QVERIFY(client_->remove(maria, etags["maria"]).ok());

        // From the first token, the server reports only what changed since then: the added and the
        // edited card under changed, and the removed one under deleted. They are compared as key
        // sets because the order is not fixed.
        const DavSyncChanges next = dav_sync_collection(*client_, addressBook_, first.newToken);
        QVERIFY2(next.ok(), qPrintable(next.response.error.detail));
        QCOMPARE(keys(next.changed), (QSet<QString>{dav_href_key(george), dav_href_key(ion)}));
        QCOMPARE(keys(next.deleted), QSet<QString>{dav_href_key(maria)});
        QVERIFY(next.newToken != first.newToken);

        // With the latest token and no writes in between, nothing is reported.
        const DavSyncChanges quiet = dav_sync_collection(*client_, addressBook_, next.newToken);
        QVERIFY2(quiet.ok(), qPrintable(quiet.response.error.detail));
        QVERIFY(quiet.changed.isEmpty());
        QVERIFY(quiet.deleted.isEmpty());

        // A token this server never issued must map to SyncTokenRefused rather than to a generic
        // failure.
        const DavSyncChanges refused = dav_sync_collection(
            *client_, addressBook_, QStringLiteral("http://radicale.org/ns/sync/unknown"));
        QCOMPARE(refused.response.error.kind, DavErrorKind::SyncTokenRefused);
    }

    void etagListingAndMultigetAgreeWithTheWrites()
    {
        // Uses the address book as syncCollectionShowsAddsEditsAndDeletes left it: three cards
        // after one delete and one add.
        QVERIFY(!addressBook_.isEmpty());
        const DavListing listing = dav_list_etags(*client_, addressBook_);
        QVERIFY2(listing.ok(), qPrintable(listing.response.error.detail));
        QCOMPARE(listing.members.size(), 3); // ana, ion, george
        QList<QUrl> hrefs;
        for (const DavMember& member : listing.members) {
            QVERIFY(!member.etag.isEmpty());
            hrefs << member.href;
        }
        // An href that was never written is added, to check that it comes back under missing
        // instead of failing the whole request.
        const QUrl missing = addressBook_.resolved(QUrl("nobody.vcf"));
        hrefs << missing;
        // Two per request, so that the batches and their joining are exercised.
        const DavMultiget got = dav_multiget(*client_, addressBook_, DavDataKind::AddressBook, hrefs, 2);
        QVERIFY2(got.ok(), qPrintable(got.response.error.detail));
        // Four hrefs in batches of two, so 2 + 2: the three objects and the one missing href must
        // be joined from both batches.
        QCOMPARE(got.objects.size(), 3);
        QCOMPARE(keys(got.missing), QSet<QString>{dav_href_key(missing)});
        // Each fetched object's etag must equal the one the listing reported for the same key, so
        // the listing and multiget see the same versions.
        for (const DavObject& object : got.objects) {
            const auto same =
                std::find_if(listing.members.cbegin(), listing.members.cend(), [&](const DavMember& m) {
                    return dav_href_key(m.href) == dav_href_key(object.href);
                });
            QVERIFY(same != listing.members.cend());
            QCOMPARE(object.etag, same->etag);
            QVERIFY(object.data.startsWith("BEGIN:VCARD"));
        }
        // The card edited in the sync test must come back with its new FN, not with the version
        // first written.
        const auto ion = std::find_if(got.objects.cbegin(), got.objects.cend(),
                                      [](const DavObject& o) { return o.href.path().endsWith("/ion.vcf"); });
        QVERIFY(ion != got.objects.cend());
        QVERIFY(ion->data.contains("FN:Ion Popescu"));
    }

    void calendarObjectsAreListedAndFetched()
    {
        QVERIFY(!calendar_.isEmpty());
        QList<QUrl> hrefs;
        for (int i = 0; i < 3; ++i) {
            // Hrefs containing a space and summaries with a non-ASCII letter exercise escaping of
            // paths and UTF-8 bodies end to end.
            const QUrl href = calendar_.resolved(QUrl(QStringLiteral("ev %1.ics").arg(i)));
            const DavResponse put = client_->putNew(
                href, vevent(QStringLiteral("ev-%1").arg(i), QString::fromUtf8("Ziua %1 ă").arg(i)),
                "text/calendar");
            QVERIFY2(put.ok(), qPrintable(put.error.detail));
            hrefs << href;
        }
        const DavListing listing = dav_list_etags(*client_, calendar_);
        QVERIFY2(listing.ok(), qPrintable(listing.response.error.detail));
        // The calendar must hold exactly these three objects, which is true only because the write
        // test deleted its object.
        QCOMPARE(keys(listing.members), keys(hrefs));
        // Called without a batch size, unlike the address-book test.
        const DavMultiget got = dav_multiget(*client_, calendar_, DavDataKind::Calendar, hrefs);
        QVERIFY2(got.ok(), qPrintable(got.response.error.detail));
        QCOMPARE(got.objects.size(), 3);
        QVERIFY(got.missing.isEmpty());
        for (const DavObject& object : got.objects) {
            // Recovers i from the decoded path by taking the part after the last space and before
            // the first dot. For example, a path ending in "ev 2.ics" gives 2, whose summary must
            // then contain "Ziua 2".
            const int i = object.href.path().section(' ', -1).section('.', 0, 0).toInt();
            QVERIFY2(QString::fromUtf8(object.data).contains(QString::fromUtf8("SUMMARY:Ziua %1 ă").arg(i)),
                     object.data.constData());
        }
    }

    // The server parses and stores cards its own way: what comes back must still read as the same
    // contact, photo included.
    void contactCardWithAPhotoComesBackTheSame()
    {
        QVERIFY(!addressBook_.isEmpty());
        Contact c;
        // The values mix commas, semicolons, backslashes, newlines and non-ASCII letters, which
        // vCard text has to escape or encode. The date is 29 February, so a leap day must survive
        // the round trip.
        c.nume = QStringLiteral("Ștefan Pop, jr.");
        c.data = QDate(2000, 2, 29);
        c.aniversare = true;
        c.alarma = QDate(2000, 2, 26);
        c.adresa = QStringLiteral("Str. Lungă 1; ap. 2\nBrașov");
        c.telefon = QStringLiteral("021 111");
        c.mobil = QStringLiteral("0722 222");
        c.tel_servici = QStringLiteral("031 333");
        c.mail = QStringLiteral("stefan@example.ro");
        c.im_yahoo = QStringLiteral("stefan_y");
        c.im_icq = QStringLiteral("4242");
        c.custom1 = QStringLiteral("vecin");
        c.detalii = QStringLiteral("Două rânduri,\nal doilea cu \\ și ; în el");
        c.tip_contact = 3;
        // Four fixed bytes followed by 2000 generated ones, each (i*31)%256. Since 31 is odd, the
        // first 256 values of i cover every byte value; for example, i=9 gives 279%256=23.
        QByteArray photo("\xFF\xD8\xFF\xE0", 4);
        for (int i = 0; i < 2000; ++i)
            photo += char(i * 31 % 256);
        // A fixed time keeps the generated card text the same on every run.
        const QDateTime now(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
        const QByteArray text = contact_card_text(c, QStringLiteral("photo-card-1"), photo, now);

        const QUrl href = addressBook_.resolved(QUrl("photo-card-1.vcf"));
        const DavResponse put = client_->putNew(href, text, "text/vcard");
        QVERIFY2(put.ok(), qPrintable(put.error.detail));
        const DavResponse got = client_->get(href);
        QVERIFY2(got.ok(), qPrintable(got.error.detail));
        // The contact is parsed from what the server returns, not from the text that was sent. Any
        // rewriting by the server must therefore still yield an equal Contact and identical photo
        // bytes.
        const ContactCard read = read_contact_card(got.body);
        QVERIFY2(read.ok, got.body.constData());
        QCOMPARE(read.uid, QStringLiteral("photo-card-1"));
        QVERIFY2(read.contact == c, got.body.constData());
        QCOMPARE(read.photo, photo);
        // Deleted with the fetched etag, so the address book holds only its earlier cards again.
        QVERIFY(client_->remove(href, got.etag).ok());
    }

    void wrongPasswordIsAuthRefused()
    {
        // A separate client with a wrong password, so the shared client keeps working for the
        // other tests.
        DavClient wrong(options(QStringLiteral("not-the-password")));
        const DavAccount account = dav_discover(wrong, server_.url().toString());
        // The kind must be auth-refused, the detail must not echo the password, and no principal
        // may be filled in.
        QCOMPARE(dav_error_kind_name(account.error.kind), "auth-refused");
        QVERIFY(!account.error.detail.contains(QStringLiteral("not-the-password")));
        QVERIFY(account.principal.isEmpty());
    }

    void worksFromAWorkerThreadAndStopsWhenCancelled()
    {
        DavResponse answered;
        // The client is built and used entirely inside the worker thread. answered is written
        // there and read only after wait() has returned, which orders the two accesses.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            DavClient client(options(RadicaleServer::password()));
            answered =
                client.propfind(server_.url(), 0, propfind_body({"DAV: current-user-principal"})).response;
        }));
        worker->start();
        // A 30-second limit makes a stuck request fail the test instead of hanging it.
        QVERIFY(worker->wait(30'000));
        QVERIFY2(answered.ok(), qPrintable(answered.error.detail));
        // 207 is the multi-status answer that a successful WebDAV PROPFIND returns.
        QCOMPARE(answered.status, 207);

        DavClient client(options(RadicaleServer::password()));
        // Cancelling before any request: the next get must end with kind cancelled and status 0,
        // meaning no HTTP answer was recorded.
        client.cancel();
        const DavResponse cancelled = client.get(server_.url());
        QCOMPARE(kind_name(cancelled), "cancelled");
        QCOMPARE(cancelled.status, 0);
    }

private:
    // Client settings shared by every client in this suite; only the password varies.
    static DavClientOptions options(const QString& password)
    {
        DavClientOptions o;
        o.user = RadicaleServer::user();
        o.password = password;
        o.idleTimeoutMs = 20'000;
        return o;
    }

    // Started in initTestCase and stopped in cleanupTestCase, so it serves every slot.
    RadicaleServer server_;
    std::unique_ptr<DavClient> client_;
    // Set by the discovery test and read by the later ones; both stay empty until then.
    QUrl calendar_;
    QUrl addressBook_;
};

// Runs the suite under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(RadicaleTest)
#include "radicale_qtest.moc"
