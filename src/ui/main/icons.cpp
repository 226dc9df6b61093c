#include "ui/main/icons.h"

#include "core/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace pinvara {

namespace {

// The drawings keep the base name of the historical icon file; the ending on disk is ours.
QString icon_path(const QString& fileName)
{
    QString base = QFileInfo(fileName).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    if (base.isEmpty())
        return QString();
    const QDir folder(paths::programFile(QStringLiteral("ico")));
    for (const char* ending : {".svg", ".png"}) {
        const QString candidate = folder.filePath(base + QLatin1String(ending));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QHash<QString, QIcon>& icon_cache()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

} // namespace

QIcon program_icon(const QString& fileName)
{
    const QString key = fileName.toLower();
    auto& cache = icon_cache();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QString path = icon_path(key);
    QIcon icon = path.isEmpty() ? QIcon() : QIcon(path);
    cache.insert(key, icon);
    return icon;
}

QPixmap program_pixmap(const QString& fileName, int size, qreal pixelRatio)
{
    const QString path = icon_path(fileName.toLower());
    if (path.isEmpty() || size < 0)
        return QPixmap();
    // A screen at 200 % draws each logical pixel with four: the picture is made with as many, so
    // that it stays sharp instead of being stretched.
    if (pixelRatio <= 0)
        pixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    pixelRatio = qBound<qreal>(1.0, pixelRatio, 8.0);
    if (path.endsWith(QLatin1String(".svg"))) {
        // Rendered directly so that small sizes stay sharp and no icon engine is needed.
        QSvgRenderer renderer(path);
        const QSize logical = size == 0 ? renderer.defaultSize() : QSize(size, size);
        if (logical.isEmpty())
            return QPixmap();
        QPixmap pixmap(logical * pixelRatio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(pixelRatio);
        return pixmap;
    }
    QPixmap picture(path);
    if (picture.isNull())
        return picture;
    const QSize logical = size == 0 ? picture.size() : QSize(size, size);
    picture = picture.scaled(logical * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

bool has_program_icon(const QString& fileName)
{
    return !icon_path(fileName.toLower()).isEmpty();
}

} // namespace pinvara
