#pragma once

#include "sync/dav_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pinvara {

// One property group of a response and the status the server gave it ("HTTP/1.1 404 Not Found"
// for the properties it does not have). Names are "namespace local", as in "DAV: getetag".
struct DavPropStat {
    int status = 0;
    QStringList properties;
};

// One <response> of a multistatus answer. Property values are taken from 2xx property groups only.
struct DavResource {
    // Resolved against the URL the request went to; path() gives it percent-decoded.
    QUrl href;
    // The response's own status (a sync-collection answer names a deleted member with 404); 0 when
    // the response carries property groups instead.
    int status = 0;
    QList<DavPropStat> propStats;

    QString etag; // verbatim, quotes included, as If-Match wants it back
    bool isCollection = false;
    bool isCalendar = false;
    bool isAddressBook = false;
    QString displayName;
    QStringList components; // VEVENT, VTODO, VJOURNAL as the server lists them
    bool offersSyncCollection = false;
    QString syncToken;
    QString ctag;
    QByteArray calendarData; // UTF-8
    QByteArray addressData;  // UTF-8
    QUrl currentUserPrincipal;
    QList<QUrl> calendarHomeSet;
    QList<QUrl> addressBookHomeSet;

    // Whether the property ("DAV: getetag") came in a 2xx group.
    bool has(const QString& property) const;
};

struct DavMultistatus {
    QList<DavResource> responses;
    QString syncToken; // the new token of a sync-collection answer
};

// XML namespaces of the protocols.
inline constexpr char kDavNs[] = "DAV:";
inline constexpr char kCalDavNs[] = "urn:ietf:params:xml:ns:caldav";
inline constexpr char kCardDavNs[] = "urn:ietf:params:xml:ns:carddav";
inline constexpr char kCalendarServerNs[] = "http://calendarserver.org/ns/";

// Nesting deeper than this is refused: no answer of these protocols comes near it.
inline constexpr int kDavMaxXmlDepth = 64;

// Reads a 207 body. A document type declaration (and so any entity declaration), nesting deeper
// than kDavMaxXmlDepth, XML that is not well formed or a root other than DAV:multistatus give
// ServerNonsense in *error and an empty result.
DavMultistatus parse_multistatus(const QByteArray& body, const QUrl& requestUrl, DavError* error);

// The precondition and postcondition names of a DAV:error body ("DAV: valid-sync-token"); empty
// for a body that is not one (an HTML page, nothing), refused XML included.
QStringList parse_dav_error_conditions(const QByteArray& body);

// "HTTP/1.1 404 Not Found" -> 404; 0 when the line is not a status line.
int parse_status_line(const QString& line);

// A server's href resolved against the request URL. Hrefs arrive percent-encoded or, from careless
// servers, with raw spaces and non-ASCII letters; both give the same URL.
QUrl resolve_href(const QUrl& requestUrl, const QString& href);

} // namespace pinvara
