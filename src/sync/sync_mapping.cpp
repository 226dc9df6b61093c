/*
 * Proposes which server collection each kind of data syncs with. Contacts, events and tasks each
 * take the first discovered collection of the right kind, or else the one dav_find_or_create
 * returns. Holidays always share the events collection. The first failure stops the proposal and
 * is reported through error.
 */
#include "sync_run.h"

#include "sync/discovery.h"

namespace pinvara {

namespace {

// The first collection of the kind that takes the component, or a "Pinvara" one made for it.
QUrl firstOrMade(DavClient& client, DavAccount& account, PinvaraCollection which, DavError* error)
{
    const bool contacts = which == PinvaraCollection::Contacts;
    // Every kind except Tasks looks for VEVENT, so events never take a tasks-only calendar.
    const QString component =
        which == PinvaraCollection::Tasks ? QStringLiteral("VTODO") : QStringLiteral("VEVENT");
    for (const DavCollection& collection : account.collections) {
        if (contacts ? collection.kind == DavCollectionKind::AddressBook
                     : collection.kind == DavCollectionKind::Calendar && collection.holds(component))
            return collection.url;
    }
    return dav_find_or_create(client, account, which, error).url;
}

} // namespace

SyncMapping propose_sync_mapping(DavClient& client, DavAccount& discovered, DavError* error)
{
    SyncMapping mapping;
    DavError failure;
    mapping.contacts = firstOrMade(client, discovered, PinvaraCollection::Contacts, &failure);
    // After a failure the later kinds are skipped and keep empty URLs, while holidays still copies
    // whatever events holds.
    if (failure.ok())
        mapping.events = firstOrMade(client, discovered, PinvaraCollection::Events, &failure);
    if (failure.ok())
        mapping.tasks = firstOrMade(client, discovered, PinvaraCollection::Tasks, &failure);
    mapping.holidays = mapping.events;
    if (error)
        *error = failure;
    return mapping;
}

} // namespace pinvara
