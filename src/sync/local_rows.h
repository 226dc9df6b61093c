#pragma once

#include "exchange/ics_import.h"
#include "records/calendar_identity.h"
#include "records/sync_items.h"
#include "sync/field_merge.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pinvara {

class Database;
class IcsItemWriter;

// What writing a server's text into the local rows gave.
struct AppliedItem {
    bool ok = false;
    QString uid;
    QString name;       // for the report
    QString skipReason; // why the text could not be read, when !ok
    QList<SyncLink> rows;
    unsigned changedRoles = 0;
};

// The local side of sync: local rows as the text a server keeps, and a server's text written into
// local rows, for one collection kind (address book or calendar). Everything runs in the caller's
// transaction.
class LocalRows {
public:
    LocalRows(Database& db, bool addressBook, const QDateTime& now);
    ~LocalRows();
    LocalRows(const LocalRows&) = delete;
    LocalRows& operator=(const LocalRows&) = delete;

    bool addressBook() const { return addressBook_; }
    // The text of the item's rows; empty when they are gone, or for an item the server split into
    // several rows here (a series with changed occurrences), which the server keeps as it has it.
    QByteArray render(const QList<SyncLink>& rows);
    bool exists(const SyncLink& row);
    // The UID of a row, given one when it has none.
    QString uid(const SyncLink& row);
    // The name of a row, for the report.
    QString name(const SyncLink& row);
    // Writes the text into the rows (updated in place, added, or deleted when the text has fewer),
    // taking over a local row with the same UID that belongs to no item yet.
    AppliedItem apply(const QByteArray& text, const QList<SyncLink>& rows, unsigned roles);
    void remove(const QList<SyncLink>& rows);
    // Keeps the local lines of fields both sides changed with the item: in its own notes where it
    // has them, else as a note of its own.
    void keepConflicts(const QList<SyncLink>& rows, const QString& name,
                       const QList<FieldConflict>& conflicts);
    // The text to send: ours, with what the server's last text holds that we do not model.
    QByteArray withServerExtras(const QByteArray& ours, const QByteArray& server) const;

    // A row of one of these kinds that no item of the collection holds yet and that has the same
    // content (a contact's name and birthday, an item's title and date) as the server's text.
    std::optional<SyncLink> sameContent(const QByteArray& text, const QList<SyncLink>& candidates);

private:
    AppliedItem applyCard(const QByteArray& text, const QList<SyncLink>& current);
    AppliedItem applyCalendar(const QByteArray& text, const QList<SyncLink>& current, unsigned roles);
    QString contentKey(const SyncLink& row);

    IcsDatabaseView view_;
    bool viewRead_ = false;

    Database& db_;
    bool addressBook_;
    QDateTime now_;
    std::unique_ptr<IcsItemWriter> writer_;
    QHash<QString, SyncLink> byContent_;
    bool contentIndexed_ = false;
};

// The text without the lines that only say when it was written (REV, DTSTAMP), so that two
// renderings of the same data compare equal.
QByteArray comparable_text(const QByteArray& text);

} // namespace pinvara
