#pragma once

#include <QImage>
#include <QStringList>

namespace pinvara {

constexpr int kWallpaperLineHeight = 15;
constexpr int kWallpaperRightMargin = 250;
constexpr int kWallpaperPanelGap = 5;
// Kept clear between the longest line and the right edge of the picture.
constexpr int kWallpaperEdgeGap = 5;

// Where the first line goes: 250 pixels left of the right edge, and so high that the top of the
// last line lies 5 pixels above the panel.
QPoint wallpaper_origin(const QSize& picture, int panelHeight, int lineCount);

// The lines as drawn and the top left corner of the first. Each line is cut to 40 characters; a
// line too wide for the room left of the right edge moves the column left (not past the middle of
// the picture), and a line still too wide is cut with an ellipsis, so that every line stays inside.
struct WallpaperColumn {
    QPoint origin;
    QStringList lines;
};
WallpaperColumn wallpaper_column(const QSize& picture, const QStringList& lines, int panelHeight);

// The scaled base with the column of lines written in the lower right corner.
QImage compune_wallpaper(const QImage& resized, const QStringList& lines, int panelHeight);

} // namespace pinvara
