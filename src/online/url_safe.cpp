/*
 * Percent-encodes a text for use in an address and logs its QString length before and its byte
 * count after.
 */
#include "online/url_safe.h"

#include "core/log.h"

#include <QUrl>

namespace pinvara {

QByteArray url_safe_text(const QString& text)
{
    const QByteArray safe = QUrl::toPercentEncoding(text);
    log(log_line(QStringLiteral("Convertit text > URL safe (hex). Dimensiune initiala ") +
                 QString::number(text.size()) + QStringLiteral(", dimensiune finala ") +
                 QString::number(safe.size())));
    return safe;
}

} // namespace pinvara
