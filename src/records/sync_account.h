#pragma once

#include "records/calendar_identity.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace pinvara {

class Database;

// Which local rows a collection carries, as bits of CalendarItemKind (a contact travels as the vCard
// of its row; its birthday with it).
enum SyncRole : unsigned {
    kSyncContacts = 1u << static_cast<int>(CalendarItemKind::kBirthday),
    kSyncEvents = 1u << static_cast<int>(CalendarItemKind::kEvent),
    kSyncHolidays = 1u << static_cast<int>(CalendarItemKind::kHoliday),
    kSyncTasks = 1u << static_cast<int>(CalendarItemKind::kTask),
};

struct SyncCollectionRecord {
    qint64 id = 0;
    QUrl url;
    unsigned roles = 0; // SyncRole bits; events and holidays may share a calendar, or tasks too
    QString syncToken;  // empty: the next sync lists every member
    bool isAddressBook() const { return (roles & kSyncContacts) != 0; }
};

// A server account as the user set it up. The password is never here: it comes from the desktop's
// secret store or from the output of `passwordCommand`.
struct SyncAccountRecord {
    qint64 id = 0;
    QString name;
    QString url; // what the user typed: a host name or a URL
    QString user;
    QString passwordCommand; // empty: the secret store
    bool allowPlainHttp = false;
    QString trustedCertificateSha256;
    QList<SyncCollectionRecord> collections;
};

// Where each kind of local data goes on the server; an empty URL leaves that kind unsynced.
struct SyncMapping {
    QUrl contacts;
    QUrl events;
    QUrl holidays;
    QUrl tasks;
};

QList<SyncAccountRecord> read_sync_accounts(Database& db);
std::optional<SyncAccountRecord> read_sync_account(Database& db, const QString& name);
// Adds the account or replaces the one of the same name with its collections (a collection whose
// URL stays keeps its token and items; the items of a collection no longer mapped are forgotten,
// never deleted anywhere). Returns the account's id.
qint64 save_sync_account(Database& db, const SyncAccountRecord& account, const SyncMapping& mapping);
// Forgets the account and what was synced through it; the local rows stay.
void remove_sync_account(Database& db, const QString& name);

} // namespace pinvara
