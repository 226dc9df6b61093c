#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace pinvara {

// The calendar's text colour on the wallpaper.
inline const QColor kWallpaperTextColor = QColor(255, 216, 98);

// Tahoma 8 pt bold (11 pixels at 96 dpi) where it is installed; elsewhere the font configuration
// stands in a bold sans of the same size. Not smoothed, so that the outline stays crisp.
QFont wallpaper_font();

// Draws one line with an outline, (x, y) being the text's top left corner: the text in black at
// (x + dx, y + dy) for dx in 0..2 and dy in -2..0 except (x + 1, y - 1), then in `color` at
// (x + 1, y - 1).
void scrie_pe_poza(QImage& picture, const QString& text, int x, int y, const QColor& color);

} // namespace pinvara
