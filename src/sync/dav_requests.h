#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pinvara {

// The XML bodies of the requests. Properties are named "namespace local" ("DAV: getetag"), as
// DavPropStat lists them.

enum class DavDataKind { Calendar, AddressBook };

QByteArray propfind_body(const QStringList& properties);
// RFC 6578; an empty token asks for the whole collection.
QByteArray sync_collection_body(const QString& syncToken, const QStringList& properties);
// calendar-multiget or addressbook-multiget asking for the ETag and the data of each href.
QByteArray multiget_body(DavDataKind kind, const QList<QUrl>& hrefs);
QByteArray mkcalendar_body(const QString& displayName, const QStringList& components);
QByteArray mkcol_address_book_body(const QString& displayName);

// The href a request names a resource by: its path, percent-encoded.
QString dav_request_href(const QUrl& url);

} // namespace pinvara
