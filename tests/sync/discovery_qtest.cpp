#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/scripted_server.h"

#include <QTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

DavClientOptions quick_options()
{
    DavClientOptions options;
    options.user = QStringLiteral("tester");
    options.password = QStringLiteral("very-secret-word");
    options.idleTimeoutMs = 5000;
    return options;
}

} // namespace

// Discovery against scripted servers: the paths it tries and where it stops.
class DiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    // A server without the well-known addresses, whose principal names its homes on two paths.
    void discoveryFallsBackToTheRootAndListsEachHome()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        const QByteArray head =
            "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:r=\"urn:ietf:params:xml:ns:carddav\">";
        auto one = [&](const QByteArray& href, const QByteArray& props) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const QHash<QByteArray, QByteArray> pages{
            {"/", one("/", "<d:current-user-principal><d:href>/p/ana/</d:href></d:current-user-principal>")},
            {"/p/ana/",
             one("/p/ana/", "<c:calendar-home-set><d:href>/cal/ana/</d:href></c:calendar-home-set>"
                            "<r:addressbook-home-set><d:href>/card/ana/</d:href></r:addressbook-home-set>")},
            {"/cal/ana/",
             one("/cal/ana/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                 one("/cal/ana/home/",
                     "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
                     "<d:displayname>Acasă</d:displayname><c:supported-calendar-component-set>"
                     "<c:comp name=\"VEVENT\"/><c:comp name=\"VTODO\"/></c:supported-calendar-component-set>"
                     "<d:sync-token>s1</d:sync-token>") +
                 one("/cal/ana/inbox/",
                     "<d:resourcetype><d:collection/><c:schedule-inbox/></d:resourcetype>")},
            {"/card/ana/",
             one("/card/ana/book/", "<d:resourcetype><d:collection/><r:addressbook/></d:resourcetype>"
                                    "<d:displayname>Contacts</d:displayname>")},
        };
        server.setScript([&](const Request& request, QTcpSocket* socket) {
            if (pages.contains(request.target))
                socket->write(answer(207, "Multi-Status", head + pages[request.target] + "</d:multistatus>"));
            else
                socket->write(answer(404, "Not Found", ""));
        });
        DavClient client(quick_options());
        const DavAccount account = dav_discover(client, server.url("/").toString());
        QVERIFY2(account.ok(), qPrintable(account.error.detail));
        QStringList asked;
        for (const Request& request : server.requests())
            asked << QString::fromUtf8(request.target);
        QCOMPARE(asked, (QStringList{"/.well-known/caldav", "/.well-known/carddav", "/", "/p/ana/",
                                     "/cal/ana/", "/card/ana/"}));
        QCOMPARE(account.principal, server.url("/p/ana/"));
        QCOMPARE(account.calendarHomes, QList<QUrl>{server.url("/cal/ana/")});
        QCOMPARE(account.addressBookHomes, QList<QUrl>{server.url("/card/ana/")});
        QCOMPARE(account.collections.size(), 2);
        const DavCollection& calendar = account.collections[0];
        QCOMPARE(calendar.url, server.url("/cal/ana/home/"));
        QCOMPARE(calendar.kind, DavCollectionKind::Calendar);
        QCOMPARE(calendar.displayName, QString::fromUtf8("Acasă"));
        QCOMPARE(calendar.components, (QStringList{"VEVENT", "VTODO"}));
        QCOMPARE(calendar.syncToken, QStringLiteral("s1"));
        QVERIFY(!calendar.offersSyncCollection);
        QCOMPARE(account.collections[1].kind, DavCollectionKind::AddressBook);
        QCOMPARE(account.collections[1].displayName, QStringLiteral("Contacts"));
    }

    void discoveryStopsAtAConnectionFault()
    {
        ScriptedServer server;
        QVERIFY(server.listen());
        server.setScript([](const Request&, QTcpSocket* socket) {
            socket->write(answer(301, "Moved", "", "Location: https://elsewhere.example.org/dav/\r\n"));
        });
        DavClient client(quick_options());
        const DavAccount account = dav_discover(client, server.url("/").toString());
        QCOMPARE(dav_error_kind_name(account.error.kind), "redirect-refused");
        QVERIFY(account.error.detail.contains("elsewhere.example.org"));
        QCOMPARE(server.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(DiscoveryTest)
#include "discovery_qtest.moc"
