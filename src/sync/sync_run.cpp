#include "sync_run.h"

#include "exchange/contact_card.h"
#include "exchange/ics_components.h"
#include "records/sync_items.h"
#include "store/database.h"
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/local_rows.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <thread>

namespace pinvara {

namespace {

// Server items asked for in one request.
constexpr int kBatch = 200;
// Server items written per transaction: short enough that a save in the window never waits long for
// the sync's lock, and a sync cut while reading loses little.
constexpr int kWriteBatch = 20;

// The file name of a new item: its UID where that is a plain name, else a digest of it, so that a
// sync cut between sending and recording finds the same address again.
QString itemFileName(const QString& uid, bool addressBook)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._@-]{1,100}$"));
    const QString base =
        plain.match(uid).hasMatch()
            ? uid
            : QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex());
    return base + (addressBook ? QStringLiteral(".vcf") : QStringLiteral(".ics"));
}

// The base of a first merge (both sides had the item before they ever synced): the values only
// Pinvara keeps (X-PINVARA-…) that the server's text does not carry at all count as unchanged there,
// so this side's stay; every other field both sides hold differently is a conflict.
QByteArray ownOnlyBase(const QByteArray& rendered, const QByteArray& serverText)
{
    QByteArray base;
    QByteArray line;
    const auto flush = [&] {
        const bool frame =
            line.startsWith("BEGIN:") || line.startsWith("END:") || line.startsWith("VERSION:");
        const qsizetype nameEnd = line.indexOf(':') < 0 ? line.size() : line.indexOf(':');
        const QByteArray name =
            line.left(std::min(nameEnd, line.indexOf(';') < 0 ? nameEnd : line.indexOf(';')));
        if (frame || (name.startsWith("X-PINVARA-") && !serverText.contains(name)))
            base += line + "\r\n";
        line.clear();
    };
    for (QByteArray part : rendered.split('\n')) {
        if (part.endsWith('\r'))
            part.chop(1);
        if (part.startsWith(' ') || part.startsWith('\t')) {
            line += part.mid(1);
            continue;
        }
        if (!line.isEmpty())
            flush();
        line = part;
    }
    if (!line.isEmpty())
        flush();
    return base;
}

class CollectionSync {
public:
    CollectionSync(Database& db, DavClient& client, const SyncCollectionRecord& collection,
                   const QDateTime& now, SyncSummary& summary, const SyncProgress& progress)
        : db_(db), client_(client), collection_(collection), local_(db, collection.isAddressBook(), now),
          store_(db, collection.id, collection.roles), summary_(summary), progress_(progress)
    {
    }

    // False when the server failed; summary.error says why. What was done before stays done.
    bool run()
    {
        for (const SyncItemState& item : store_.load())
            items_.insert(dav_href_key(QUrl(item.href)), item);
        QHash<QString, QUrl> changed;
        QSet<QString> deleted;
        QString token;
        if (!readServer(&changed, &deleted, &token))
            return false;
        if (!fetchAndApply(changed))
            return false;
        applyDeleted(deleted);
        if (!pushChanges() || !pushNewRows())
            return false;
        store_.saveToken(token);
        return true;
    }

private:
    bool readServer(QHash<QString, QUrl>* changed, QSet<QString>* deleted, QString* token);
    bool fetchAndApply(const QHash<QString, QUrl>& changed);
    void applyDeleted(const QSet<QString>& deleted);
    bool pushChanges();
    bool pushNewRows();
    void applyObject(const QString& key, const DavObject& object, const QList<SyncLink>& unlinked,
                     QSet<SyncLink>& candidates);
    void mergeInto(SyncItemState& item, const QByteArray& serverText, const QString& etag, bool localChanged);
    bool sendLocal(SyncItemState& item, bool isNew);
    bool refetch(SyncItemState& item, bool localChanged);
    bool failed(const DavError& error)
    {
        summary_.error = error;
        return false;
    }
    void forgetItem(const QString& key) { store_.forget(items_.take(key)); }
    QString uidOfText(const QByteArray& text) const;
    QString itemName(const SyncItemState& item);
    void tick(int done, int total)
    {
        if (progress_)
            progress_(collection_.url.toDisplayString(), done, total);
    }
    QByteArray contentType() const
    {
        return collection_.isAddressBook() ? QByteArrayLiteral("text/vcard; charset=utf-8")
                                           : QByteArrayLiteral("text/calendar; charset=utf-8");
    }

    Database& db_;
    DavClient& client_;
    SyncCollectionRecord collection_;
    LocalRows local_;
    SyncItemStore store_;
    SyncSummary& summary_;
    const SyncProgress& progress_;
    QHash<QString, SyncItemState> items_; // by href key
};

bool CollectionSync::readServer(QHash<QString, QUrl>* changed, QSet<QString>* deleted, QString* token)
{
    QString from = collection_.syncToken;
    bool full = from.isEmpty();
    QList<DavMember> members;
    for (;;) {
        DavSyncChanges changes = dav_sync_collection(client_, collection_.url, from);
        if (!changes.ok()) {
            const DavErrorKind kind = changes.response.error.kind;
            if (kind == DavErrorKind::SyncTokenRefused && !from.isEmpty()) {
                // The server forgot the token: everything is listed again.
                from.clear();
                full = true;
                members.clear();
                deleted->clear();
                continue;
            }
            if (kind == DavErrorKind::Forbidden || kind == DavErrorKind::UnexpectedStatus ||
                kind == DavErrorKind::NotFound || kind == DavErrorKind::SyncTokenRefused) {
                // No sync-collection here: every ETag is compared.
                DavListing listing = dav_list_etags(client_, collection_.url);
                if (!listing.ok())
                    return failed(listing.response.error);
                members = listing.members;
                deleted->clear();
                full = true;
                token->clear();
                break;
            }
            return failed(changes.response.error);
        }
        members += changes.changed;
        for (const QUrl& gone : changes.deleted)
            deleted->insert(dav_href_key(gone));
        *token = changes.newToken;
        if (!changes.truncated || changes.newToken.isEmpty() || changes.newToken == from)
            break;
        from = changes.newToken;
    }
    QSet<QString> present;
    for (const DavMember& member : members) {
        const QString key = dav_href_key(member.href);
        present.insert(key);
        deleted->remove(key);
        const auto item = items_.constFind(key);
        if (item == items_.cend() || member.etag.isEmpty() || item->etag != member.etag)
            changed->insert(key, member.href);
    }
    if (full)
        for (auto it = items_.cbegin(); it != items_.cend(); ++it)
            if (!present.contains(it.key()))
                deleted->insert(it.key());
    return true;
}

QString CollectionSync::uidOfText(const QByteArray& text) const
{
    if (collection_.isAddressBook())
        return read_contact_card(text).uid;
    const auto spans = ics_component_spans(text);
    return spans.empty() ? QString() : ics_component_head(text, spans.front()).uid;
}

bool CollectionSync::fetchAndApply(const QHash<QString, QUrl>& changed)
{
    if (changed.isEmpty())
        return true;
    QList<QUrl> hrefs = changed.values();
    std::sort(hrefs.begin(), hrefs.end());
    // Rows that no item holds yet may be the same as a new server item (both sides had data before
    // the first sync): matched, never duplicated.
    const QList<SyncLink> unlinked = store_.unlinkedRows();
    QSet<SyncLink> candidates(unlinked.cbegin(), unlinked.cend());
    const DavDataKind kind = collection_.isAddressBook() ? DavDataKind::AddressBook : DavDataKind::Calendar;
    const int total = int(hrefs.size());
    for (int start = 0; start < total; start += kBatch) {
        const QList<QUrl> batch = hrefs.mid(start, kBatch);
        DavMultiget fetched = dav_multiget(client_, collection_.url, kind, batch);
        if (!fetched.ok())
            return failed(fetched.response.error);
        for (qsizetype first = 0; first < fetched.objects.size(); first += kWriteBatch) {
            Transaction transaction(db_, TransactionMode::Immediate);
            const qsizetype end = std::min(first + kWriteBatch, fetched.objects.size());
            for (qsizetype i = first; i < end; ++i)
                applyObject(dav_href_key(fetched.objects[i].href), fetched.objects[i], unlinked, candidates);
            transaction.commit();
            // A save in the window waiting for the lock gets its turn before the next unit.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Transaction transaction(db_, TransactionMode::Immediate);
        // Gone between the listing and the reading: deleted there.
        for (const QUrl& missing : fetched.missing) {
            const QString key = dav_href_key(missing);
            if (items_.contains(key) && !items_.value(key).dirty) {
                local_.remove(items_.value(key).rows);
                forgetItem(key);
            }
        }
        transaction.commit();
        tick(std::min(start + kBatch, total), total);
    }
    return true;
}

void CollectionSync::applyObject(const QString& key, const DavObject& object, const QList<SyncLink>& unlinked,
                                 QSet<SyncLink>& candidates)
{
    const bool isNew = !items_.contains(key);
    SyncItemState& item = items_[key];
    bool localChanged = item.dirty;
    if (isNew) {
        item.href = object.href.toString(QUrl::FullyEncoded);
        std::optional<SyncLink> match;
        const QString uid = uidOfText(object.data);
        if (!uid.isEmpty())
            if (const auto identity = find_calendar_uid(db_, uid);
                identity && candidates.contains({identity->kind, identity->rowId}))
                match = SyncLink{identity->kind, identity->rowId};
        if (!match && !candidates.isEmpty()) {
            match = local_.sameContent(object.data, unlinked);
            if (match && !candidates.contains(*match))
                match.reset();
        }
        if (match) {
            candidates.remove(*match);
            item.rows = {*match};
            localChanged = true; // merged with an empty base: differences are conflicts
        }
    }
    mergeInto(item, object.data, object.etag, localChanged);
    store_.save(item);
}

void CollectionSync::mergeInto(SyncItemState& item, const QByteArray& serverText, const QString& etag,
                               bool localChanged)
{
    store_.readTexts(item);
    const QByteArray local = localChanged ? local_.render(item.rows) : QByteArray();
    const bool wasLinked = !item.rows.isEmpty();
    bool deletedHere = wasLinked;
    for (const SyncLink& row : item.rows)
        deletedHere = deletedHere && !local_.exists(row);
    AppliedItem applied = local_.apply(serverText, item.rows, collection_.roles);
    item.etag = etag;
    item.serverText = serverText;
    if (!applied.ok) {
        // Reported and skipped; its ETag is kept so that it is read again only once it changes. Rows
        // of ours linked to it stay, and a change of them here replaces it.
        summary_.skipped.append(QUrl(item.href).fileName() + QStringLiteral(": ") + applied.skipReason);
        return;
    }
    item.uid = applied.uid;
    item.rows = applied.rows;
    summary_.changedRoles |= applied.changedRoles;
    if (applied.changedRoles)
        (wasLinked && !deletedHere ? summary_.toHere.changed : summary_.toHere.added)++;
    // Deleted here, changed there: the change wins and the item comes back.
    if (deletedHere)
        summary_.conflicts.append(applied.name);
    const QByteArray server = local_.render(item.rows);
    if (!local.isEmpty() && !server.isEmpty() && comparable_text(local) != comparable_text(server)) {
        const QByteArray base = item.baseText.isEmpty() ? ownOnlyBase(server, serverText) : item.baseText;
        const FieldMerge merge = merge_fields(base, local, server);
        if (comparable_text(merge.text) != comparable_text(server)) {
            const AppliedItem merged = local_.apply(merge.text, item.rows, collection_.roles);
            if (merged.ok)
                item.rows = merged.rows;
        }
        if (!merge.conflicts.isEmpty()) {
            local_.keepConflicts(item.rows, applied.name, merge.conflicts);
            summary_.conflicts.append(applied.name);
            summary_.changedRoles |= collection_.roles;
        }
    }
    // The base is the server's version; what the merge kept of ours differs from it and goes back.
    item.baseText = server;
    const QByteArray now = local_.render(item.rows);
    item.dirty = !now.isEmpty() && comparable_text(now) != comparable_text(server);
}

void CollectionSync::applyDeleted(const QSet<QString>& deleted)
{
    if (deleted.isEmpty())
        return;
    Transaction transaction(db_, TransactionMode::Immediate);
    for (const QString& key : deleted) {
        if (!items_.contains(key))
            continue;
        SyncItemState item = items_.value(key);
        store_.readTexts(item);
        bool edited = false;
        for (const SyncLink& row : item.rows)
            edited = edited || local_.exists(row);
        edited = edited && item.dirty &&
                 comparable_text(local_.render(item.rows)) != comparable_text(item.baseText);
        if (edited) {
            // Changed here, deleted there: the edit wins and the item goes back as new.
            summary_.conflicts.append(itemName(item));
        } else {
            for (const SyncLink& row : item.rows)
                if (local_.exists(row)) {
                    summary_.changedRoles |= 1u << static_cast<int>(row.kind);
                    summary_.toHere.deleted++;
                    break;
                }
            local_.remove(item.rows);
        }
        forgetItem(key);
    }
    transaction.commit();
}

bool CollectionSync::pushChanges()
{
    QStringList keys = items_.keys();
    std::sort(keys.begin(), keys.end());
    int sent = 0;
    // One read per table instead of one per item: most syncs find nothing to send.
    const QSet<SyncLink> present = store_.presentRows();
    for (const QString& key : keys) {
        SyncItemState& item = items_[key];
        if (item.rows.isEmpty())
            continue;
        bool exists = false;
        for (const SyncLink& row : item.rows)
            exists = exists || present.contains(row);
        if (!exists) {
            // Deleted here: deleted there too, unless it changed there meanwhile.
            const DavResponse removed = client_.remove(QUrl(item.href), item.etag);
            if (removed.ok() || removed.error.kind == DavErrorKind::NotFound) {
                Transaction transaction(db_, TransactionMode::Immediate);
                forgetItem(key);
                transaction.commit();
                summary_.toServer.deleted++;
                tick(++sent, int(keys.size()));
                continue;
            }
            if (removed.error.kind != DavErrorKind::PreconditionFailed)
                return failed(removed.error);
            // Changed there: the server's version comes back here.
            item.rows.clear();
            if (!refetch(item, false))
                return false;
            continue;
        }
        if (!item.dirty)
            continue;
        if (!sendLocal(item, false))
            return false;
        tick(++sent, int(keys.size()));
    }
    return true;
}

bool CollectionSync::refetch(SyncItemState& item, bool localChanged)
{
    const DavResponse got = client_.get(QUrl(item.href));
    if (!got.ok())
        return failed(got.error);
    Transaction transaction(db_, TransactionMode::Immediate);
    mergeInto(item, got.body, got.etag, localChanged);
    store_.save(item);
    transaction.commit();
    return true;
}

// Sends the rows' text; on a clash with a change there, merges and sends once more.
bool CollectionSync::sendLocal(SyncItemState& item, bool isNew)
{
    store_.readTexts(item);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray local = local_.render(item.rows);
        if (isNew && local.isEmpty())
            return true; // nothing to send (an event without a date): it stays unlinked, never "deleted
                         // there"
        if (local.isEmpty() || (!isNew && comparable_text(local) == comparable_text(item.baseText))) {
            Transaction transaction(db_, TransactionMode::Immediate);
            item.dirty = false;
            store_.save(item);
            transaction.commit();
            return true;
        }
        const QByteArray text = local_.withServerExtras(local, item.serverText);
        const DavResponse put = isNew || item.etag.isEmpty()
                                    ? client_.putNew(QUrl(item.href), text, contentType())
                                    : client_.putReplacing(QUrl(item.href), text, contentType(), item.etag);
        if (put.ok()) {
            // A weak ETag may never match a later If-Match: the next sync reads the item again.
            item.etag = put.etag.startsWith(QLatin1String("W/")) ? QString() : put.etag;
            item.serverText = text;
            item.baseText = local;
            item.dirty = false;
            item.uid = local_.uid(item.rows.first());
            Transaction transaction(db_, TransactionMode::Immediate);
            store_.save(item);
            transaction.commit();
            (isNew ? summary_.toServer.added : summary_.toServer.changed)++;
            return true;
        }
        if (put.error.kind != DavErrorKind::PreconditionFailed)
            return failed(put.error);
        // Changed there meanwhile (or, for a new item, already there): merged, then sent again.
        if (!refetch(item, true))
            return false;
        isNew = false;
        if (!item.dirty)
            return true;
    }
    return true; // still differing after a second clash: the next sync tries again
}

bool CollectionSync::pushNewRows()
{
    const QList<SyncLink> rows = store_.unlinkedRows();
    const int total = int(rows.size());
    int done = 0;
    QString base = collection_.url.toString(QUrl::FullyEncoded);
    if (!base.endsWith('/'))
        base += '/';
    for (const SyncLink& row : rows) {
        SyncItemState item;
        item.rows = {row};
        QString uid;
        {
            Transaction transaction(db_, TransactionMode::Immediate);
            uid = local_.uid(row);
            transaction.commit();
        }
        item.uid = uid;
        item.href = base + QString::fromLatin1(
                               QUrl::toPercentEncoding(itemFileName(uid, collection_.isAddressBook())));
        item.dirty = true;
        const QString key = dav_href_key(QUrl(item.href));
        if (items_.contains(key))
            continue; // a row split from an item already there
        items_.insert(key, item);
        if (!sendLocal(items_[key], true))
            return false;
        if (items_.value(key).serverText.isEmpty())
            items_.remove(key);
        tick(++done, total);
    }
    return true;
}

QString CollectionSync::itemName(const SyncItemState& item)
{
    for (const SyncLink& row : item.rows)
        if (local_.exists(row))
            return local_.name(row);
    return item.uid.isEmpty() ? QUrl(item.href).fileName() : item.uid;
}

} // namespace

SyncSummary run_sync(Database& db, DavClient& client, const SyncAccountRecord& account,
                     const SyncProgress& progress)
{
    SyncSummary summary;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    try {
        for (const SyncCollectionRecord& collection : account.collections) {
            CollectionSync sync(db, client, collection, now, summary, progress);
            if (!sync.run())
                break;
        }
    } catch (const DatabaseError& error) {
        summary.databaseError = QString::fromUtf8(error.what());
    }
    return summary;
}

} // namespace pinvara
