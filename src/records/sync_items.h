#pragma once

#include "records/calendar_identity.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace pinvara {

class Database;

// A local row that belongs to an item of a collection.
struct SyncLink {
    CalendarItemKind kind = CalendarItemKind::kEvent;
    qint64 rowId = 0;
    bool operator==(const SyncLink&) const = default;
};

inline size_t qHash(const SyncLink& link, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(link.kind), link.rowId);
}

// What is kept of one item of a collection between syncs.
struct SyncItemState {
    QString href;
    QString uid;
    QString etag;
    QByteArray serverText; // the server's text at the last sync
    QByteArray baseText;   // the local rows' text when they last agreed with the server
    bool textsRead = true; // both texts are read only for the items a sync works on
    QList<SyncLink> rows;
    bool dirty = false; // changed here since
};

// The sync state of one collection in the database: its items, the local rows of each, its token.
// Writes go into the caller's transaction.
class SyncItemStore {
public:
    SyncItemStore(Database& db, qint64 collectionId, unsigned roles)
        : db_(db), collectionId_(collectionId), roles_(roles)
    {
    }

    // Every item, with the local rows of each, without its texts.
    QList<SyncItemState> load();
    void readTexts(SyncItemState& item);
    void save(const SyncItemState& item);
    void forget(const SyncItemState& item);
    void saveToken(const QString& token);

    // Local rows of the collection's kinds that no item holds yet, in the order they were made.
    QList<SyncLink> unlinkedRows();
    // Every local row of the collection's kinds, read in one pass per table.
    QSet<SyncLink> presentRows();

private:
    Database& db_;
    qint64 collectionId_;
    unsigned roles_;
};

} // namespace pinvara
