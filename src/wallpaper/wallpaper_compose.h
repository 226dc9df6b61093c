#pragma once

#include <QImage>
#include <QStringList>

namespace pinvara {

constexpr int kWallpaperLineHeight = 15;
constexpr int kWallpaperRightMargin = 250;
constexpr int kWallpaperPanelGap = 5;

// Where the first line goes: 250 pixels left of the right edge, and so high that the top of the
// last line lies 5 pixels above the panel.
QPoint wallpaper_origin(const QSize& picture, int panelHeight, int lineCount);

// The scaled base with the lines written in the lower right corner, each cut to 40 characters.
QImage compune_wallpaper(const QImage& resized, const QStringList& lines, int panelHeight);

} // namespace pinvara
