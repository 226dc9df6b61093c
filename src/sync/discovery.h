#pragma once

#include "sync/dav_client.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pinvara {

enum class DavCollectionKind { Calendar, AddressBook };

// A calendar or address book found in a home set.
struct DavCollection {
    QUrl url;
    QString displayName;
    DavCollectionKind kind = DavCollectionKind::Calendar;
    QStringList components; // of a calendar: VEVENT, VTODO, VJOURNAL; empty when the server does not say
    bool offersSyncCollection = false;
    QString syncToken;
    QString ctag;
    // Whether a calendar takes this component; a calendar that lists none takes them all.
    bool holds(const QString& component) const;
};

struct DavAccount {
    QUrl principal;
    QList<QUrl> calendarHomes;
    QList<QUrl> addressBookHomes;
    QList<DavCollection> collections;
    DavError error;
    bool ok() const { return error.ok(); }
};

// The address the user typed: a bare host ("dav.example.org") means HTTPS at its root; a URL
// keeps its scheme, port and path.
QUrl dav_start_url(const QString& hostOrUrl);

// Finds the account's principal from a host name or any URL of the server (the URL itself, then
// /.well-known/caldav and /.well-known/carddav, then the root: RFC 6764), its calendar and address
// book home sets, and lists the collections of each home. An error of the connection, the
// certificate or the credentials ends it at once; a path that does not answer leads to the next.
DavAccount dav_discover(DavClient& client, const QString& hostOrUrl);

// The collections of one home set (PROPFIND depth 1), with their kinds and components.
QList<DavCollection> dav_list_collections(DavClient& client, const QUrl& home, DavError* error);

// What Pinvara keeps on a server: its events, its tasks, its contacts.
enum class PinvaraCollection { Events, Tasks, Contacts };

// The display name of the collections Pinvara creates.
inline constexpr char kPinvaraCollectionName[] = "Pinvara";

// A collection named "Pinvara" of that kind among the account's collections, or a new one created
// in the first home set of its kind (a calendar for VEVENT, one for VTODO, an address book). The
// new one is added to account.collections. Empty url and *error set when it could not be made.
DavCollection dav_find_or_create(DavClient& client, DavAccount& account, PinvaraCollection which,
                                 DavError* error);

} // namespace pinvara
