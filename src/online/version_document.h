#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace pinvara {

// What the site's version document says: the latest version ("APPLICATION/CURRENTVERSION") and,
// when it names one, the download address ("APPLICATION/DOWNLOAD").
struct VersionDocument {
    QString currentVersion;
    QUrl download;
};

// The largest version document read; anything longer counts as a failed load.
inline constexpr qint64 kVersionDocumentLimit = 64 * 1024;

// Reads the document. Nothing when it is larger than the limit, not well-formed, carries a
// document type declaration (no entities are ever expanded), has no version or one that is not a
// dotted number.
std::optional<VersionDocument> parse_version_document(const QByteArray& bytes);

// The address the download button opens: the document's address when it is a web address on the
// host of the site, else the site's own page.
QUrl download_address(const QUrl& fromDocument, const QUrl& site);

} // namespace pinvara
