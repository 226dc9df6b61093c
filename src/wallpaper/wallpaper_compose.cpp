#include "wallpaper/wallpaper_compose.h"

#include "wallpaper/wallpaper_lines.h"
#include "wallpaper/wallpaper_text.h"

namespace pinvara {

QPoint wallpaper_origin(const QSize& picture, int panelHeight, int lineCount)
{
    return {picture.width() - kWallpaperRightMargin,
            picture.height() - panelHeight - kWallpaperPanelGap - (lineCount - 1) * kWallpaperLineHeight};
}

QImage compune_wallpaper(const QImage& resized, const QStringList& lines, int panelHeight)
{
    QImage picture = resized.convertToFormat(QImage::Format_RGB32);
    const QPoint origin = wallpaper_origin(picture.size(), panelHeight, static_cast<int>(lines.size()));
    int y = origin.y();
    for (const QString& line : lines) {
        scrie_pe_poza(picture, cut_wallpaper_line(line), origin.x(), y, kWallpaperTextColor);
        y += kWallpaperLineHeight;
    }
    return picture;
}

} // namespace pinvara
