/*
 * Draws outlined calendar text onto a picture. wallpaper_font fixes an 11-pixel bold, unsmoothed
 * sans font. scrie_pe_poza stamps the text eight times in black around one point, then draws it at
 * that point in the given colour, leaving a black rim.
 */
#include "wallpaper/wallpaper_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace pinvara {

QFont wallpaper_font()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

void scrie_pe_poza(QImage& picture, const QString& text, int x, int y, const QColor& color)
{
    QPainter painter(&picture);
    const QFont font = wallpaper_font();
    painter.setFont(font);
    // drawText places text by its baseline, so the ascent turns the top-left y into a baseline.
    const int ascent = QFontMetrics(font).ascent();
    painter.setPen(Qt::black);
    for (int dx = 0; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 0; ++dy) {
            // The skipped offset is the centre, where the coloured text is drawn last.
            if (dx == 1 && dy == -1)
                continue;
            painter.drawText(x + dx, y + dy + ascent, text);
        }
    }
    painter.setPen(color);
    painter.drawText(x + 1, y - 1 + ascent, text);
}

} // namespace pinvara
