/*
 * Reads and writes sync accounts with their collections in tables sync_account and
 * sync_collection. Reading fetches the accounts, all of them or one by name, and then the
 * collections of each account, by id. Saving runs in one transaction. It updates or inserts the
 * account by name, turns the mapping into one collection per distinct URL with the role bits
 * combined, and stores those collections. It then forgets every other collection of the account,
 * together with its sync_row and sync_item rows. Removing forgets each collection of the account
 * before it deletes the account row.
 */
#include "sync_account.h"

#include "store/database.h"

#include <QSet>

namespace pinvara {

namespace {

// A value for a NOT NULL text column: an unset text is stored empty.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QList<SyncCollectionRecord> readCollections(Database& db, qint64 accountId)
{
    QList<SyncCollectionRecord> collections;
    Statement row = db.prepare("SELECT id, url, roles, sync_token FROM sync_collection WHERE account_id = ?1 "
                               "ORDER BY id");
    row.bind(1, accountId);
    // The url was stored as fully encoded text by save_sync_account and is parsed back here; the
    // roles column becomes the SyncRole bit set.
    while (row.next())
        collections.append({row.toInt64(0), QUrl(row.toText(1)), unsigned(row.toInt(2)), row.toText(3)});
    return collections;
}

QList<SyncAccountRecord> readAccounts(Database& db, const QString* name)
{
    QList<SyncAccountRecord> accounts;
    // A null name reads every account; a given name adds a WHERE clause bound to ?1.
    Statement row = db.prepare(QStringLiteral("SELECT id, name, url, user, password_command, allow_http, "
                                              "trusted_cert FROM sync_account %1 ORDER BY name")
                                   .arg(name ? QStringLiteral("WHERE name = ?1") : QString()));
    if (name)
        row.bind(1, *name);
    while (row.next()) {
        SyncAccountRecord account;
        account.id = row.toInt64(0);
        account.name = row.toText(1);
        account.url = row.toText(2);
        account.user = row.toText(3);
        account.passwordCommand = row.toText(4);
        account.allowPlainHttp = row.toBool(5);
        account.trustedCertificateSha256 = row.toText(6);
        accounts.append(account);
    }
    for (SyncAccountRecord& account : accounts)
        account.collections = readCollections(db, account.id);
    return accounts;
}

// The collections of a mapping, one per URL with the roles it carries.
QList<SyncCollectionRecord> collectionsOf(const SyncMapping& mapping)
{
    QList<SyncCollectionRecord> collections;
    // An empty URL leaves its kind out, and a URL already added only gains the role bit. Example:
    // events and holidays both mapped to one calendar URL give a single record with roles
    // kSyncEvents | kSyncHolidays. Id 0 and an empty token mark a record not stored yet.
    const auto add = [&](const QUrl& url, SyncRole role) {
        if (url.isEmpty())
            return;
        for (SyncCollectionRecord& c : collections)
            if (c.url == url) {
                c.roles |= role;
                return;
            }
        collections.append({0, url, unsigned(role), QString()});
    };
    add(mapping.contacts, kSyncContacts);
    add(mapping.events, kSyncEvents);
    add(mapping.holidays, kSyncHolidays);
    add(mapping.tasks, kSyncTasks);
    return collections;
}

void forgetCollection(Database& db, qint64 collectionId)
{
    // Links and item states are deleted before the collection row; the local rows the links point
    // to are not touched.
    db.run("DELETE FROM sync_row WHERE collection_id = ?1", collectionId);
    db.run("DELETE FROM sync_item WHERE collection_id = ?1", collectionId);
    db.run("DELETE FROM sync_collection WHERE id = ?1", collectionId);
}

} // namespace

QList<SyncAccountRecord> read_sync_accounts(Database& db)
{
    return readAccounts(db, nullptr);
}

std::optional<SyncAccountRecord> read_sync_account(Database& db, const QString& name)
{
    // With no account of that name the result is empty; otherwise it is the first row in name
    // order.
    const QList<SyncAccountRecord> accounts = readAccounts(db, &name);
    if (accounts.isEmpty())
        return std::nullopt;
    return accounts.first();
}

qint64 save_sync_account(Database& db, const SyncAccountRecord& account, const SyncMapping& mapping)
{
    Transaction transaction(db);
    // A zero id is taken as no account of that name, which chooses insert over update; the update
    // never changes the name.
    qint64 id = db.scalar("SELECT id FROM sync_account WHERE name = ?1", account.name);
    if (id) {
        db.run("UPDATE sync_account SET url = ?2, user = ?3, password_command = ?4, allow_http = ?5, "
               "trusted_cert = ?6 WHERE id = ?1",
               id, text(account.url), text(account.user), text(account.passwordCommand),
               account.allowPlainHttp, text(account.trustedCertificateSha256));
    } else {
        db.run("INSERT INTO sync_account (name, url, user, password_command, allow_http, trusted_cert) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
               text(account.name), text(account.url), text(account.user), text(account.passwordCommand),
               account.allowPlainHttp, text(account.trustedCertificateSha256));
        id = db.lastInsertId();
    }
    const QList<SyncCollectionRecord> wanted = collectionsOf(mapping);
    QSet<QString> kept;
    for (const SyncCollectionRecord& c : wanted) {
        // URLs are stored and compared in fully encoded form, so the cleanup below matches the
        // URLs written by this loop.
        const QString url = c.url.toString(QUrl::FullyEncoded);
        kept.insert(url);
        const qint64 existing =
            db.scalar("SELECT id FROM sync_collection WHERE account_id = ?1 AND url = ?2", id, url);
        if (existing) {
            // The old roles are read before they are overwritten. Example: old roles events |
            // holidays, new roles events only: the holiday bit is set only in the old roles, so
            // this collection's sync_row links of holiday kind are deleted, while its items and
            // token stay.
            const qint64 roles = db.scalar("SELECT roles FROM sync_collection WHERE id = ?1", existing);
            db.run("UPDATE sync_collection SET roles = ?2 WHERE id = ?1", existing, qint64(c.roles));
            // Rows of a kind that no longer travels there are forgotten by this collection.
            for (int kind = 1; kind <= 5; ++kind)
                if ((roles & (1u << kind)) && !(c.roles & (1u << kind)))
                    db.run("DELETE FROM sync_row WHERE collection_id = ?1 AND kind = ?2", existing, kind);
        } else {
            db.run("INSERT INTO sync_collection (account_id, url, roles) VALUES (?1, ?2, ?3)", id, url,
                   qint64(c.roles));
        }
    }
    // Every collection of the account whose URL was not kept above is forgotten with its links and
    // items.
    for (const SyncCollectionRecord& old : readCollections(db, id))
        if (!kept.contains(old.url.toString(QUrl::FullyEncoded)))
            forgetCollection(db, old.id);
    transaction.commit();
    return id;
}

void remove_sync_account(Database& db, const QString& name)
{
    Transaction transaction(db);
    const qint64 id = db.scalar("SELECT id FROM sync_account WHERE name = ?1", name);
    // An unknown name changes nothing, and the transaction still commits.
    if (id) {
        for (const SyncCollectionRecord& c : readCollections(db, id))
            forgetCollection(db, c.id);
        db.run("DELETE FROM sync_account WHERE id = ?1", id);
    }
    transaction.commit();
}

} // namespace pinvara
