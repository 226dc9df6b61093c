/*
 * Reads the version XML into a VersionDocument and chooses the download address.
 * parse_version_document walks the tokens once, taking CURRENTVERSION and DOWNLOAD from anywhere
 * below an APPLICATION root; download_address keeps the document's address only on the site's
 * host.
 */
#include "online/version_document.h"

#include "online/version_number.h"

#include <QXmlStreamReader>

namespace pinvara {

std::optional<VersionDocument> parse_version_document(const QByteArray& bytes)
{
    // The cap is checked here as well, so every caller of this parser gets the same limit.
    if (bytes.size() > kVersionDocumentLimit)
        return std::nullopt;
    QXmlStreamReader reader(bytes);
    VersionDocument document;
    bool inApplication = false;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // A declared document type may define entities; the document we expect never has one.
        if (reader.tokenType() == QXmlStreamReader::DTD ||
            reader.tokenType() == QXmlStreamReader::EntityReference)
            return std::nullopt;
        if (reader.isStartElement()) {
            if (!sawRoot) {
                sawRoot = true;
                // Only the first element decides: a root of another name leaves inApplication
                // false, so nothing is taken from the document.
                inApplication = reader.name() == QLatin1String("APPLICATION");
                continue;
            }
            if (inApplication && reader.name() == QLatin1String("CURRENTVERSION"))
                document.currentVersion = reader.readElementText().trimmed();
            else if (inApplication && reader.name() == QLatin1String("DOWNLOAD"))
                document.download = QUrl(reader.readElementText().trimmed(), QUrl::StrictMode);
        }
    }
    // A reader error also ends the loop (atEnd becomes true), so it is caught here rather than
    // inside the loop.
    if (reader.hasError() || !is_version_number(document.currentVersion))
        return std::nullopt;
    return document;
}

QUrl download_address(const QUrl& fromDocument, const QUrl& site)
{
    const bool web =
        fromDocument.scheme() == QLatin1String("https") || fromDocument.scheme() == QLatin1String("http");
    // Hosts are compared without regard to case. An empty site host never matches, so the site
    // itself is returned, as it is for a document address on any other host.
    if (fromDocument.isValid() && web && !site.host().isEmpty() &&
        fromDocument.host().compare(site.host(), Qt::CaseInsensitive) == 0)
        return fromDocument;
    return site;
}

} // namespace pinvara
