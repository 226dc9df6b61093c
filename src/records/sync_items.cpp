/*
 * Keeps the sync state of one collection, given by its id and role bits, in tables sync_item and
 * sync_row. load reads the items without their texts and attaches each item's local rows.
 * readTexts fetches one item's texts when needed; save rewrites an item and all its links; forget
 * drops both. unlinkedRows and presentRows look only at the local tables whose kind bit is set in
 * the roles.
 */
#include "sync_items.h"

#include "store/database.h"

#include <QUrl>

namespace pinvara {

namespace {

// The kinds of rows a collection may carry.
constexpr CalendarItemKind kSyncedKinds[] = {CalendarItemKind::kBirthday, CalendarItemKind::kEvent,
                                             CalendarItemKind::kHoliday, CalendarItemKind::kTask};

// A value for a NOT NULL text column: an unset text is stored empty.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

QList<SyncItemState> SyncItemStore::load()
{
    // Keyed by href so that the links read next can find their item; textsRead false lets
    // readTexts fetch the texts later.
    QHash<QString, SyncItemState> items;
    Statement item = db_.prepare("SELECT href, uid, etag FROM sync_item WHERE collection_id = ?1");
    item.bind(1, collectionId_);
    while (item.next()) {
        SyncItemState state;
        state.href = item.toText(0);
        state.uid = item.toText(1);
        state.etag = item.toText(2);
        state.textsRead = false;
        items.insert(state.href, state);
    }
    Statement link = db_.prepare("SELECT href, kind, row_id, dirty FROM sync_row WHERE collection_id = ?1");
    link.bind(1, collectionId_);
    while (link.next()) {
        // A link whose href has no item is skipped.
        const auto found = items.find(link.toText(0));
        if (found == items.end())
            continue;
        found->rows.append({CalendarItemKind(link.toInt(1)), link.toInt64(2)});
        // An item is dirty when any one of its links is dirty.
        found->dirty = found->dirty || link.toBool(3);
    }
    // QHash returns the items in no set order.
    return items.values();
}

void SyncItemStore::readTexts(SyncItemState& item)
{
    if (item.textsRead)
        return;
    Statement texts =
        db_.prepare("SELECT server_text, base_text FROM sync_item WHERE collection_id = ?1 AND href = ?2");
    texts.bindAll(collectionId_, item.href);
    // With no stored row the texts stay as they were, yet the item is still marked read, so the
    // query is not repeated.
    if (texts.next()) {
        item.serverText = texts.toText(0).toUtf8();
        item.baseText = texts.toText(1).toUtf8();
    }
    item.textsRead = true;
}

void SyncItemStore::save(const SyncItemState& item)
{
    db_.run("INSERT OR REPLACE INTO sync_item (collection_id, href, uid, etag, server_text, base_text) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            collectionId_, item.href, text(item.uid), text(item.etag),
            text(QString::fromUtf8(item.serverText)), text(QString::fromUtf8(item.baseText)));
    // The item's old links are deleted first, so rows no longer in item.rows stop pointing to it;
    // each link written carries the item's dirty flag.
    db_.run("DELETE FROM sync_row WHERE collection_id = ?1 AND href = ?2", collectionId_, item.href);
    Statement link = db_.prepare("INSERT OR REPLACE INTO sync_row (kind, row_id, collection_id, href, dirty) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const SyncLink& row : item.rows) {
        link.bindAll(static_cast<int>(row.kind), row.rowId, collectionId_, item.href, item.dirty);
        link.exec();
        // Reset so the one prepared statement can be bound and run again for the next link.
        link.reset();
    }
}

void SyncItemStore::forget(const SyncItemState& item)
{
    db_.run("DELETE FROM sync_row WHERE collection_id = ?1 AND href = ?2", collectionId_, item.href);
    db_.run("DELETE FROM sync_item WHERE collection_id = ?1 AND href = ?2", collectionId_, item.href);
}

void SyncItemStore::saveToken(const QString& token)
{
    db_.run("UPDATE sync_collection SET sync_token = ?2 WHERE id = ?1", collectionId_, text(token));
}

QList<SyncLink> SyncItemStore::unlinkedRows()
{
    QList<SyncLink> rows;
    for (const CalendarItemKind kind : kSyncedKinds) {
        // Kinds whose bit is not in the roles are skipped; each bit is shifted by the kind's
        // value, the same way SyncRole is built.
        if (!(roles_ & (1u << static_cast<int>(kind))))
            continue;
        Statement row =
            db_.prepare(QStringLiteral("SELECT id FROM %1 WHERE id NOT IN (SELECT row_id FROM "
                                       "sync_row WHERE collection_id = ?1 AND kind = ?2) ORDER BY id")
                            .arg(calendar_item_table(kind)));
        row.bindAll(collectionId_, static_cast<int>(kind));
        while (row.next())
            rows.append({kind, row.toInt64(0)});
    }
    return rows;
}

QSet<SyncLink> SyncItemStore::presentRows()
{
    QSet<SyncLink> present;
    for (const CalendarItemKind kind : kSyncedKinds)
        if (roles_ & (1u << static_cast<int>(kind)))
            for (const qint64 id : calendar_row_ids(db_, kind))
                present.insert({kind, id});
    return present;
}

} // namespace pinvara
