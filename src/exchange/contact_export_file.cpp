#include "contact_export_file.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace pinvara {

bool save_export_file(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString cut_to_utf8_bytes(const QString& text, int maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char32_t code = text[end].unicode();
        // A surrogate pair is one character of four bytes; a lone surrogate becomes three.
        const bool pair =
            QChar::isHighSurrogate(code) && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        const int width = pair ? 4 : code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString safe_contact_file_name(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe += (c.unicode() < 32 || c.unicode() == 127 || refused.contains(c)) ? QChar('_') : c;
    safe = safe.trimmed();
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    // File systems count a name's bytes (255 at most on most): cut at a character boundary so that
    // the name, its " (n)" and ".vcf" always fit.
    safe = cut_to_utf8_bytes(safe, kMaxFileNameBytes);
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    if (safe.isEmpty())
        return QStringLiteral("contact");
    // Windows keeps these names for devices, with or without an extension.
    static const QStringList reserved = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                         "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                         "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (reserved.contains(safe.section(QLatin1Char('.'), 0, 0).trimmed(), Qt::CaseInsensitive))
        safe.prepend(QLatin1Char('_'));
    return safe;
}

} // namespace pinvara
