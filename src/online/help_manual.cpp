#include "online/help_manual.h"

#include "core/app_paths.h"
#include "core/language.h"

#include <QDir>
#include <QFileInfo>

namespace pinvara {

QUrl help_page(const QString& page)
{
    QString start = lang(QStringLiteral("_help"));
    if (start.isEmpty())
        start = QStringLiteral("help/en/index.html");
    QFileInfo file(paths::programFile(start));
    // Only a plain file name beside the start page: a caller cannot reach outside the manual.
    if (!page.isEmpty()) {
        if (QFileInfo(page).fileName() != page || page.startsWith(QLatin1Char('.')))
            return QUrl();
        file = QFileInfo(file.dir().filePath(page));
    }
    if (!file.isFile())
        return QUrl();
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

} // namespace pinvara
