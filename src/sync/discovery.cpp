/*
 * Turns what a user typed into a CalDAV/CardDAV account and finds or creates the app's own
 * collections on it. `dav_discover` normalises the input with `dav_start_url`, tries candidate
 * paths through `principal_at` until one yields a principal, asks that principal for its home
 * sets, and lists each home with `dav_list_collections`, dropping URLs already seen.
 * `dav_find_or_create` then searches `account.collections` for a collection of the right kind and
 * display name, or creates one in the first matching home. It reads the new collection back and
 * appends it to the account, so a later call finds it instead of creating another. All traffic
 * goes through DavClient, whose errors are copied into DavError values.
 */
#include "sync/discovery.h"

#include "sync/dav_requests.h"

#include <QUuid>

#include <algorithm>

namespace pinvara {

namespace {

// The properties asked of each candidate path: a principal link, or home sets that show the path
// is itself a principal.
const QString kPrincipal = QStringLiteral("DAV: current-user-principal");
const QString kCalendarHome = QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-home-set");
const QString kAddressBookHome = QStringLiteral("urn:ietf:params:xml:ns:carddav addressbook-home-set");

// Errors after which another path of the same server cannot do better.
bool ends_discovery(DavErrorKind kind)
{
    // Kinds not listed here, such as NotFound, fall to the default, so the next candidate path is
    // tried.
    switch (kind) {
    case DavErrorKind::Unreachable:
    case DavErrorKind::Timeout:
    case DavErrorKind::Tls:
    case DavErrorKind::InsecureRefused:
    case DavErrorKind::AuthRefused:
    case DavErrorKind::RedirectRefused:
    case DavErrorKind::Cancelled:
        return true;
    default:
        return false;
    }
}

QUrl with_path(QUrl url, const QString& path)
{
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void add_unique(QList<QUrl>& to, const QList<QUrl>& urls)
{
    // Linear search keeps the first-seen order, which later decides the first home used by
    // `dav_find_or_create`.
    for (const QUrl& url : urls) {
        if (!to.contains(url))
            to.append(url);
    }
}

// The principal a context path names, or the path itself when it is a principal (it has a home set).
QUrl principal_at(DavClient& client, const QUrl& url, DavError* error)
{
    // Depth 0 asks about the candidate resource alone, not its children.
    DavMultistatusResponse answer =
        client.propfind(url, 0, propfind_body({kPrincipal, kCalendarHome, kAddressBookHome}));
    *error = answer.response.error;
    if (!answer.ok())
        return {};
    // The first response that names a principal wins. One that has home sets but no principal link
    // is itself the principal, and its own href is returned.
    for (const DavResource& resource : answer.multistatus.responses) {
        if (resource.currentUserPrincipal.isValid() && !resource.currentUserPrincipal.isEmpty())
            return resource.currentUserPrincipal;
        if (!resource.calendarHomeSet.isEmpty() || !resource.addressBookHomeSet.isEmpty())
            return resource.href;
    }
    *error = {DavErrorKind::NotFound, QStringLiteral("%1 names no principal").arg(url.toDisplayString())};
    return {};
}

DavCollection collection_of(const DavResource& resource)
{
    DavCollection collection;
    collection.url = resource.href;
    collection.displayName = resource.displayName;
    // Any resource that is not a calendar is labelled an address book; callers pass only resources
    // that are one or the other, or overwrite the kind.
    collection.kind = resource.isCalendar ? DavCollectionKind::Calendar : DavCollectionKind::AddressBook;
    collection.components = resource.components;
    collection.offersSyncCollection = resource.offersSyncCollection;
    collection.syncToken = resource.syncToken;
    collection.ctag = resource.ctag;
    return collection;
}

// Asked at depth 1 of each home. The sync token and ctag let later syncs tell whether a collection
// changed.
const QStringList kCollectionProperties{
    QStringLiteral("DAV: resourcetype"),
    QStringLiteral("DAV: displayname"),
    QStringLiteral("urn:ietf:params:xml:ns:caldav supported-calendar-component-set"),
    QStringLiteral("DAV: supported-report-set"),
    QStringLiteral("DAV: sync-token"),
    QStringLiteral("http://calendarserver.org/ns/ getctag"),
};

} // namespace

bool DavCollection::holds(const QString& component) const
{
    // An address book never holds a component. A calendar with an empty list is taken to hold any
    // component.
    return kind == DavCollectionKind::Calendar && (components.isEmpty() || components.contains(component));
}

QUrl dav_start_url(const QString& hostOrUrl)
{
    const QString text = hostOrUrl.trimmed();
    QUrl url = text.contains(QLatin1String("://"))
                   ? QUrl(text, QUrl::TolerantMode)
                   : QUrl(QStringLiteral("https://") + text, QUrl::TolerantMode);
    // Credentials typed into the address are discarded here.
    url.setUserInfo(QString());
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

QList<DavCollection> dav_list_collections(DavClient& client, const QUrl& home, DavError* error)
{
    QList<DavCollection> collections;
    // Depth 1 returns the home itself and its members. Only those reported as calendars or address
    // books are kept, so the home itself is usually skipped.
    DavMultistatusResponse answer = client.propfind(home, 1, propfind_body(kCollectionProperties));
    if (error)
        *error = answer.response.error;
    if (!answer.ok())
        return collections;
    for (const DavResource& resource : answer.multistatus.responses) {
        if (resource.isCalendar || resource.isAddressBook)
            collections.append(collection_of(resource));
    }
    return collections;
}

DavAccount dav_discover(DavClient& client, const QString& hostOrUrl)
{
    DavAccount account;
    const QUrl start = dav_start_url(hostOrUrl);
    // Input such as an empty string, or a URL without a host, stops here without any request.
    if (!start.isValid() || start.host().isEmpty()) {
        account.error = {DavErrorKind::Unreachable,
                         QStringLiteral("\"%1\" is not a server address").arg(hostOrUrl)};
        return account;
    }
    QList<QUrl> candidates;
    if (start.path() != QLatin1String("/"))
        candidates << start;
    candidates << with_path(start, QStringLiteral("/.well-known/caldav"))
               << with_path(start, QStringLiteral("/.well-known/carddav"))
               << with_path(start, QStringLiteral("/"));

    // Holds the error of the latest candidate; its detail goes into the NotFound message when
    // every path fails softly.
    DavError last;
    for (const QUrl& candidate : candidates) {
        account.principal = principal_at(client, candidate, &last);
        if (!account.principal.isEmpty())
            break;
        if (ends_discovery(last.kind)) {
            account.error = last;
            return account;
        }
    }
    if (account.principal.isEmpty()) {
        account.error = {
            DavErrorKind::NotFound,
            QStringLiteral("no principal found at %1 (%2)").arg(start.toDisplayString(), last.detail)};
        return account;
    }

    // The principal is asked again for its home sets, because `principal_at` may have returned a
    // principal URL that was never itself queried.
    DavMultistatusResponse homes =
        client.propfind(account.principal, 0, propfind_body({kCalendarHome, kAddressBookHome}));
    if (!homes.ok()) {
        account.error = homes.response.error;
        return account;
    }
    for (const DavResource& resource : homes.multistatus.responses) {
        add_unique(account.calendarHomes, resource.calendarHomeSet);
        add_unique(account.addressBookHomes, resource.addressBookHomeSet);
    }
    // A URL that is both a calendar home and an address book home is listed only once.
    QList<QUrl> allHomes = account.calendarHomes;
    add_unique(allHomes, account.addressBookHomes);
    for (const QUrl& home : allHomes) {
        DavError error;
        const QList<DavCollection> found = dav_list_collections(client, home, &error);
        // A failing home ends discovery, but collections already gathered from earlier homes stay
        // in the returned account next to the error.
        if (!error.ok()) {
            account.error = error;
            return account;
        }
        for (const DavCollection& collection : found) {
            // Collections reached through two homes are kept once, matched by URL.
            const bool known = std::any_of(account.collections.cbegin(), account.collections.cend(),
                                           [&](const DavCollection& c) { return c.url == collection.url; });
            if (!known)
                account.collections.append(collection);
        }
    }
    return account;
}

DavCollection dav_find_or_create(DavClient& client, DavAccount& account, PinvaraCollection which,
                                 DavError* error)
{
    const bool contacts = which == PinvaraCollection::Contacts;
    // Events and Tasks both look for a calendar and differ only in the component, VEVENT or VTODO.
    const QString component =
        which == PinvaraCollection::Tasks ? QStringLiteral("VTODO") : QStringLiteral("VEVENT");
    const DavCollectionKind kind = contacts ? DavCollectionKind::AddressBook : DavCollectionKind::Calendar;
    for (const DavCollection& collection : account.collections) {
        // The first collection in account order whose kind and display name match is used.
        if (collection.kind != kind || collection.displayName != QLatin1String(kPinvaraCollectionName))
            continue;
        // A calendar Pinvara made holds one component; one the user made may hold several.
        if (contacts || collection.holds(component))
            return collection;
    }
    const QList<QUrl>& homes = contacts ? account.addressBookHomes : account.calendarHomes;
    if (homes.isEmpty()) {
        if (error)
            *error = {DavErrorKind::NotFound, contacts
                                                  ? QStringLiteral("the account has no address book home")
                                                  : QStringLiteral("the account has no calendar home")};
        return {};
    }
    // A fresh name of our own: the user's collections may use any readable name already.
    QUrl url = homes.first();
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + QStringLiteral("pinvara-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + '/');
    // A new calendar is created for this one component only, so events and tasks each get their
    // own.
    const DavResponse made =
        contacts ? client.makeAddressBook(url, QLatin1String(kPinvaraCollectionName))
                 : client.makeCalendar(url, QLatin1String(kPinvaraCollectionName), {component});
    if (error)
        *error = made.error;
    if (!made.ok())
        return {};
    // Read back so the returned collection carries the server's sync token, ctag and report
    // support.
    DavMultistatusResponse answer = client.propfind(url, 0, propfind_body(kCollectionProperties));
    if (error)
        *error = answer.response.error;
    if (!answer.ok() || answer.multistatus.responses.isEmpty())
        return {};
    DavCollection collection = collection_of(answer.multistatus.responses.first());
    // The kind comes from the request, not from `collection_of`, which would label anything the
    // server does not report as a calendar an address book.
    collection.kind = kind;
    // Appended so the next call for the same kind finds this collection instead of making another.
    account.collections.append(collection);
    return collection;
}

} // namespace pinvara
