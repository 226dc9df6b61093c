/*
 * Returns a copy of the application font, resized only when pointSize is positive, with boldness
 * set.
 */
#include "ui/main/desktop_font.h"

#include <QGuiApplication>

namespace pinvara {

QFont desktop_font(qreal pointSize, bool bold)
{
    QFont font = QGuiApplication::font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace pinvara
