/*
 * Reads the members of a calendar or address-book collection through a DavClient, in three ways:
 * the changes since a sync-token, a full listing of hrefs and ETags, or the data of chosen hrefs
 * fetched in batches. Each function sends a REPORT or PROPFIND, keeps the transport status in its
 * result's response, and sorts the multistatus entries into members, deletions or objects. Entries
 * for the collection itself are set aside by comparing decoded paths. A caller would typically
 * list or sync first, then pass the changed hrefs to dav_multiget.
 */
#include "sync/collection_reader.h"

#include <QHash>
#include <QSet>

namespace pinvara {

namespace {

// The property name as the multistatus parser presumably keys it: namespace, a space, then the
// local name; resource.has and the request bodies use the same spelling.
const QString kGetEtag = QStringLiteral("DAV: getetag");

// Compares decoded paths with a trailing slash added to both, so "/cal" and "/cal/" match, and
// "/a%20b/" matches "/a b/".
bool same_collection(const QUrl& a, const QUrl& b)
{
    QString left = dav_href_key(a);
    QString right = dav_href_key(b);
    if (!left.endsWith('/'))
        left += '/';
    if (!right.endsWith('/'))
        right += '/';
    return left == right;
}

// A token the server no longer accepts. 401, 404 and 407 say something else (credentials, a
// collection that is gone), and keep their own kinds.
bool token_refused(const DavResponse& response, const QString& syncToken)
{
    // Only 4xx answers can be a refused token. For example, 500 is never one, whatever its body
    // says.
    if (response.status < 400 || response.status >= 500)
        return false;
    const QStringList conditions = parse_dav_error_conditions(response.body);
    // The named precondition wins even on 401 or 404.
    if (conditions.contains(QStringLiteral("DAV: valid-sync-token")))
        return true;
    // Without the precondition, a 4xx other than 401, 404 and 407 counts only when a token was
    // sent. 409 with a token gives true, while 400 with an empty token gives false.
    return !syncToken.isEmpty() && response.status != 401 && response.status != 404 && response.status != 407;
}

} // namespace

QString dav_href_key(const QUrl& href)
{
    // Only the path is compared, so scheme, host, port and query never tell two hrefs apart.
    return href.path(QUrl::FullyDecoded);
}

DavSyncChanges dav_sync_collection(DavClient& client, const QUrl& collection, const QString& syncToken)
{
    DavSyncChanges changes;
    // The report is defined at depth 0 only; sync-level 1 in the body asks for the members.
    DavMultistatusResponse answer = client.report(collection, 0, sync_collection_body(syncToken, {kGetEtag}));
    changes.response = answer.response;
    if (!answer.ok()) {
        if (token_refused(answer.response, syncToken)) {
            changes.response.error = {DavErrorKind::SyncTokenRefused,
                                      QStringLiteral("the server refused sync-token %1 (status %2)")
                                          .arg(syncToken)
                                          .arg(answer.response.status)};
        }
        return changes;
    }
    // On success the raw XML is dropped, since the members are already parsed. On failure the body
    // stays for the caller.
    changes.response.body.clear();
    changes.newToken = answer.multistatus.syncToken;
    for (const DavResource& resource : answer.multistatus.responses) {
        // The collection's own entry is not a member; a 507 on it marks a truncated answer.
        if (same_collection(resource.href, collection)) {
            changes.truncated = changes.truncated || resource.status == 507;
            continue;
        }
        // 404 and 410 entries are removals. Other entries count as changed only if they carry an
        // ETag; the rest are dropped.
        if (resource.status == 404 || resource.status == 410)
            changes.deleted.append(resource.href);
        else if (resource.has(kGetEtag))
            changes.changed.append({resource.href, resource.etag});
    }
    // An answer that parsed but names no new token is treated as an error, yet the changes already
    // collected are still returned.
    if (changes.newToken.isEmpty()) {
        changes.response.error = {DavErrorKind::ServerNonsense,
                                  QStringLiteral("a sync-collection answer without a new sync-token")};
    }
    return changes;
}

DavListing dav_list_etags(DavClient& client, const QUrl& collection)
{
    DavListing listing;
    // resourcetype is requested so that sub-collections can be recognised and skipped.
    DavMultistatusResponse answer =
        client.propfind(collection, 1, propfind_body({kGetEtag, QStringLiteral("DAV: resourcetype")}));
    listing.response = answer.response;
    listing.response.body.clear();
    if (!answer.ok())
        return listing;
    for (const DavResource& resource : answer.multistatus.responses) {
        // Members without an ETag cannot be compared later, so they are left out rather than
        // listed with an empty one.
        if (resource.isCollection || same_collection(resource.href, collection) || !resource.has(kGetEtag))
            continue;
        listing.members.append({resource.href, resource.etag});
    }
    return listing;
}

DavMultiget dav_multiget(DavClient& client, const QUrl& collection, DavDataKind kind,
                         const QList<QUrl>& hrefs, int batchSize)
{
    DavMultiget result;
    // A batch size of zero or less falls back to the default, which keeps the loop step positive.
    const int batch = batchSize > 0 ? batchSize : kDavMultigetBatch;
    const QString dataProperty = kind == DavDataKind::Calendar
                                     ? QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-data")
                                     : QStringLiteral("urn:ietf:params:xml:ns:carddav address-data");
    // With 450 hrefs and batches of 200, three requests go out, covering 0–199, 200–399 and
    // 400–449.
    for (qsizetype start = 0; start < hrefs.size(); start += batch) {
        const QList<QUrl> part = hrefs.mid(start, batch);
        DavMultistatusResponse answer = client.report(collection, 1, multiget_body(kind, part));
        // Overwritten on each batch, so after success the response is that of the last batch;
        // after a failure, that of the failed one.
        result.response = answer.response;
        result.response.body.clear();
        if (!answer.ok())
            return result;
        // Answers are matched to requests through a hash: a batch costs its length, in any order.
        QSet<QString> answered;
        for (const DavResource& resource : answer.multistatus.responses) {
            // An entry without the data property is not counted as answered, so its href ends up
            // in missing.
            if (resource.status == 404 || resource.status == 410 || !resource.has(dataProperty))
                continue;
            answered.insert(dav_href_key(resource.href));
            result.objects.append(
                {resource.href, resource.etag,
                 kind == DavDataKind::Calendar ? resource.calendarData : resource.addressData});
        }
        for (const QUrl& href : part) {
            // The requested href is resolved against the collection first, so a relative href and
            // the absolute one in the answer give the same key.
            if (!answered.contains(dav_href_key(collection.resolved(href))))
                result.missing.append(href);
        }
    }
    return result;
}

} // namespace pinvara
