/*
 * Turns the user's data into the figures of an about view: the size of the user folder, the total
 * time of use and the version. Each text function fills a language key's "*" through
 * text_cu_numar.
 */
#include "online/about_figures.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/usage_time.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace pinvara {

qint64 user_data_size(const QString& userDir)
{
    // The trailing slash makes the prefix match only entries inside temp, not a sibling folder
    // such as temp2.
    const QString temp = QDir(userDir).absoluteFilePath(QStringLiteral("temp")) + QLatin1Char('/');
    qint64 total = 0;
    // Hidden and system files count too; the iterator descends into every subfolder, and folders
    // themselves add no size.
    QDirIterator it(userDir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link's size is never added, so a file reached through a link is not counted as the
        // user's data.
        if (info.isSymLink() || info.absoluteFilePath().startsWith(temp))
            continue;
        total += info.size();
    }
    return total;
}

QString data_size_text(qint64 bytes)
{
    const double kilobytes = double(bytes) / 1024.0;
    // Exactly 1024 KB still shows in KB: 1 048 576 bytes give "1024.00 KB", and one byte more
    // gives "1.00 MB".
    const QString size = kilobytes > 1024.0
                             ? QString::number(kilobytes / 1024.0, 'f', 2) + QStringLiteral(" MB")
                             : QString::number(kilobytes, 'f', 2) + QStringLiteral(" KB");
    return text_cu_numar(QStringLiteral("about_total_data"), size);
}

qint64 total_usage_seconds(Database& db)
{
    qint64 total = 0;
    // The seconds of each stored day are summed in a 64-bit total.
    for (const UsageDay& day : read_usage_days(db))
        total += day.timp;
    return total;
}

QString usage_time_text(qint64 seconds)
{
    // Whole days first, then whole hours of the rest; minutes and seconds are dropped. 90 000 s is
    // 1 day and 3 600 s, so "1 zi 1 ora" before translation.
    const qint64 days = seconds / 86400;
    const qint64 hours = (seconds - days * 86400) / 3600;
    // One day and one hour read in the singular.
    const QString text = QString::number(days) + QLatin1Char(' ') +
                         lang(days == 1 ? QStringLiteral("zi") : QStringLiteral("zile")) + QLatin1Char(' ') +
                         QString::number(hours) + QLatin1Char(' ') +
                         lang(hours == 1 ? QStringLiteral("ora") : QStringLiteral("ore"));
    return text_cu_numar(QStringLiteral("about_usage_time"), text);
}

QString about_version_text(const QString& version)
{
    // A missing or non-numeric minor reads 0 and is padded to two digits: "3.5.812" gives "3.05"
    // and build "812"; "3" gives "3.00" and build "0".
    const QStringList parts = version.split(QLatin1Char('.'));
    const QString number = parts.value(0, QStringLiteral("0")) + QLatin1Char('.') +
                           QStringLiteral("%1").arg(parts.value(1).toInt(), 2, 10, QLatin1Char('0'));
    // The build part is appended after the filled key, outside the translated text.
    return text_cu_numar(QStringLiteral("versiunea_x"), number) + QStringLiteral(" (build ") +
           parts.value(2, QStringLiteral("0")) + QLatin1Char(')');
}

} // namespace pinvara
