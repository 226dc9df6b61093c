/*
 * Builds the XML bodies of the WebDAV, CalDAV and CardDAV requests as byte arrays. Every public
 * builder goes through `document`, which opens the root element in the given namespace, declares
 * the shared prefixes on it, lets a lambda write the children, then closes the root and the
 * document. Property lists pass through `write_properties`, which takes each name as a "namespace
 * local" string. `dav_request_href` gives the path form that the multiget body writes for each
 * href.
 */
#include "sync/dav_requests.h"

#include "sync/multistatus.h"

#include <QXmlStreamWriter>

namespace pinvara {

namespace {

// Writes the usual prefixes once on the root so that the bodies stay readable in a server's log.
void declare_namespaces(QXmlStreamWriter& xml)
{
    // Declared on the root, these prefixes are reused by the writer for every descendant element
    // in the same namespaces.
    xml.writeNamespace(QLatin1String(kDavNs), QStringLiteral("D"));
    xml.writeNamespace(QLatin1String(kCalDavNs), QStringLiteral("C"));
    xml.writeNamespace(QLatin1String(kCardDavNs), QStringLiteral("CR"));
    xml.writeNamespace(QLatin1String(kCalendarServerNs), QStringLiteral("CS"));
}

// Splits each property at its last space, so "DAV: getetag" becomes namespace "DAV:" and local
// name "getetag". A colon inside the namespace part does not matter.
void write_properties(QXmlStreamWriter& xml, const QStringList& properties)
{
    xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("prop"));
    for (const QString& property : properties) {
        const qsizetype space = property.lastIndexOf(' ');
        xml.writeEmptyElement(property.left(space), property.mid(space + 1));
    }
    xml.writeEndElement();
}

// The body lambda runs synchronously between the opening and closing of the root. That is why the
// callers' lambdas can capture their arguments by reference.
template <typename Body> QByteArray document(const char* ns, const char* root, Body&& body)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(ns), QLatin1String(root));
    declare_namespaces(xml);
    body(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace

// Scheme, host and port are dropped, leaving an absolute path that keeps its percent-encoding; a
// path with a space goes out as "%20".
QString dav_request_href(const QUrl& url)
{
    return url.path(QUrl::FullyEncoded);
}

QByteArray propfind_body(const QStringList& properties)
{
    return document(kDavNs, "propfind", [&](QXmlStreamWriter& xml) { write_properties(xml, properties); });
}

QByteArray sync_collection_body(const QString& syncToken, const QStringList& properties)
{
    return document(kDavNs, "sync-collection", [&](QXmlStreamWriter& xml) {
        // An empty syncToken writes an empty sync-token element.
        xml.writeTextElement(QLatin1String(kDavNs), QStringLiteral("sync-token"), syncToken);
        // Level 1 asks only for the collection's direct members.
        xml.writeTextElement(QLatin1String(kDavNs), QStringLiteral("sync-level"), QStringLiteral("1"));
        write_properties(xml, properties);
    });
}

QByteArray multiget_body(DavDataKind kind, const QList<QUrl>& hrefs)
{
    const bool calendar = kind == DavDataKind::Calendar;
    const char* ns = calendar ? kCalDavNs : kCardDavNs;
    return document(ns, calendar ? "calendar-multiget" : "addressbook-multiget", [&](QXmlStreamWriter& xml) {
        // The second property is the root's namespace, a space and the data element's local name,
        // in the form `write_properties` splits.
        write_properties(xml, {QStringLiteral("DAV: getetag"),
                               QLatin1String(ns) + (calendar ? QStringLiteral(" calendar-data")
                                                             : QStringLiteral(" address-data"))});
        // One href element per URL, in the order given; an empty list still asks for nothing but
        // writes a valid body.
        for (const QUrl& href : hrefs)
            xml.writeTextElement(QLatin1String(kDavNs), QStringLiteral("href"), dav_request_href(href));
    });
}

QByteArray mkcalendar_body(const QString& displayName, const QStringList& components)
{
    return document(kCalDavNs, "mkcalendar", [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("set"));
        xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("prop"));
        xml.writeTextElement(QLatin1String(kDavNs), QStringLiteral("displayname"), displayName);
        // Each component becomes an empty comp element with a name attribute, for example
        // name="VTODO".
        xml.writeStartElement(QLatin1String(kCalDavNs), QStringLiteral("supported-calendar-component-set"));
        for (const QString& component : components) {
            xml.writeEmptyElement(QLatin1String(kCalDavNs), QStringLiteral("comp"));
            xml.writeAttribute(QStringLiteral("name"), component);
        }
        // Closes the component set, then prop, then set; the root is closed by `document`.
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray mkcol_address_book_body(const QString& displayName)
{
    return document(kDavNs, "mkcol", [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("set"));
        xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("prop"));
        // The resource type marks the new collection as both a plain collection and an address
        // book.
        xml.writeStartElement(QLatin1String(kDavNs), QStringLiteral("resourcetype"));
        xml.writeEmptyElement(QLatin1String(kDavNs), QStringLiteral("collection"));
        xml.writeEmptyElement(QLatin1String(kCardDavNs), QStringLiteral("addressbook"));
        xml.writeEndElement();
        xml.writeTextElement(QLatin1String(kDavNs), QStringLiteral("displayname"), displayName);
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

} // namespace pinvara
