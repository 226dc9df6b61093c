#include "wallpaper/wallpaper_compose.h"

#include "wallpaper/wallpaper_lines.h"
#include "wallpaper/wallpaper_text.h"

#include <QFontMetrics>

#include <algorithm>

namespace pinvara {

QPoint wallpaper_origin(const QSize& picture, int panelHeight, int lineCount)
{
    return {picture.width() - kWallpaperRightMargin,
            picture.height() - panelHeight - kWallpaperPanelGap - (lineCount - 1) * kWallpaperLineHeight};
}

namespace {
// The outline reaches two pixels right of the text.
constexpr int kOutlineWidth = 2;

int drawnWidth(const QFontMetrics& metrics, const QString& text)
{
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1) + kOutlineWidth;
}
} // namespace

WallpaperColumn wallpaper_column(const QSize& picture, const QStringList& lines, int panelHeight)
{
    WallpaperColumn column;
    const QFontMetrics metrics(wallpaper_font());
    int widest = 0;
    for (const QString& line : lines) {
        column.lines << cut_wallpaper_line(line);
        widest = std::max(widest, drawnWidth(metrics, column.lines.constLast()));
    }
    column.origin = wallpaper_origin(picture, panelHeight, static_cast<int>(lines.size()));
    // A line wider than the room left of the edge moves the column left, at most to the middle
    // of the picture; what still does not fit is cut with an ellipsis.
    const int right = picture.width() - kWallpaperEdgeGap;
    const int leftmost = std::max(0, picture.width() / 2);
    column.origin.setX(
        std::max(std::min(column.origin.x(), right - widest), std::min(leftmost, column.origin.x())));
    const int room = right - column.origin.x() - kOutlineWidth;
    for (QString& line : column.lines) {
        if (drawnWidth(metrics, line) > room + kOutlineWidth)
            line = metrics.elidedText(line, Qt::ElideRight, std::max(room, 0));
    }
    return column;
}

QImage compune_wallpaper(const QImage& resized, const QStringList& lines, int panelHeight)
{
    QImage picture = resized.convertToFormat(QImage::Format_RGB32);
    const WallpaperColumn column = wallpaper_column(picture.size(), lines, panelHeight);
    int y = column.origin.y();
    for (const QString& line : column.lines) {
        scrie_pe_poza(picture, line, column.origin.x(), y, kWallpaperTextColor);
        y += kWallpaperLineHeight;
    }
    return picture;
}

} // namespace pinvara
