#include "ui/main/mail_link.h"

#include "core/log.h"
#include "core/settings.h"

#include <QDesktopServices>

namespace pinvara {

bool is_usable_mail_address(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
        return false;
    // The whole text is checked: trimming would quietly drop a trailing line break or NEL.
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('?') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QUrl mail_link(const QString& address, const QString& subject, const QString& body)
{
    const QString trimmed = address.trimmed();
    if (!address.isEmpty() && !is_usable_mail_address(address))
        return QUrl();
    // "@" stays readable; everything outside the unreserved set is encoded, so "&", "#", "%" and
    // "," in a stored address cannot change the link's meaning.
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(trimmed, "@");
    QList<QByteArray> fields;
    if (!subject.isEmpty())
        fields << "subject=" + QUrl::toPercentEncoding(subject);
    if (!body.isEmpty()) {
        QString lines = body;
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        fields << "body=" + QUrl::toPercentEncoding(lines);
    }
    if (!fields.isEmpty())
        encoded += '?' + fields.join('&');
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QUrl site_page(const QString& page)
{
    QString base = settings().link_site.trimmed();
    if (base.isEmpty() || base == QLatin1String("Not Found"))
        base = default_site_url();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl url(base + page, QUrl::StrictMode);
    // Only web addresses leave the program this way; a settings file cannot turn it into a file launcher.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return QUrl();
    return url;
}

bool open_link(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const bool opened = QDesktopServices::openUrl(url);
    // The body of a mail link can carry a whole contact profile: the log names the kind only.
    const QString shown =
        url.scheme() == QLatin1String("mailto") ? QStringLiteral("mailto:") : url.toString();
    log(log_line((opened ? QStringLiteral("Deschis ") : QStringLiteral("Nu s-a putut deschide ")) + shown));
    return opened;
}

} // namespace pinvara
