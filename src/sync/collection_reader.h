#pragma once

#include "sync/dav_client.h"
#include "sync/dav_requests.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace pinvara {

// A member of a collection as a listing names it.
struct DavMember {
    QUrl href;
    QString etag;
};

// What changed in a collection since a sync-token (RFC 6578).
struct DavSyncChanges {
    QList<DavMember> changed; // added or edited: fetch them (dav_multiget)
    QList<QUrl> deleted;
    QString newToken;
    // The server sent part of the changes (507 on the collection): ask again with newToken.
    bool truncated = false;
    DavResponse response; // status and error; SyncTokenRefused: start again without a token
    bool ok() const { return response.ok(); }
};

// sync-collection REPORT. An empty token lists every member. A token the server no longer knows
// (403/409 with DAV:valid-sync-token, or another 4xx answering a token) gives SyncTokenRefused.
DavSyncChanges dav_sync_collection(DavClient& client, const QUrl& collection, const QString& syncToken);

struct DavListing {
    QList<DavMember> members;
    DavResponse response;
    bool ok() const { return response.ok(); }
};

// Every member and its ETag (PROPFIND depth 1), for servers without sync-collection: the caller
// compares them with the ETags it holds. Sub-collections are left out.
DavListing dav_list_etags(DavClient& client, const QUrl& collection);

struct DavObject {
    QUrl href;
    QString etag;
    QByteArray data; // the iCalendar or vCard text, UTF-8
};

struct DavMultiget {
    QList<DavObject> objects;
    QList<QUrl> missing; // asked for but answered 404 or not at all
    DavResponse response;
    bool ok() const { return response.ok(); }
};

// The hrefs this many at a time: large enough that 10,000 contacts take 50 requests, small enough
// that one answer stays far below the response cap.
inline constexpr int kDavMultigetBatch = 200;

// calendar-multiget / addressbook-multiget in batches. Stops at the first failed batch, keeping the
// objects of the batches before it.
DavMultiget dav_multiget(DavClient& client, const QUrl& collection, DavDataKind kind,
                         const QList<QUrl>& hrefs, int batchSize = kDavMultigetBatch);

// The key two spellings of one href share ("a%20b.ics" and "a b.ics"): the decoded path.
QString dav_href_key(const QUrl& href);

} // namespace pinvara
