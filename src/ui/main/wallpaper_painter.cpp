/*
 * Keeps one process-wide painter in a function-local static: set_wallpaper_painter replaces it,
 * and paint_wallpaper calls it only when one is set.
 */
#include "ui/main/wallpaper_painter.h"

namespace pinvara {

namespace {
WallpaperPainter& painter()
{
    static WallpaperPainter instance;
    return instance;
}
} // namespace

void set_wallpaper_painter(WallpaperPainter value)
{
    painter() = std::move(value);
}

void paint_wallpaper(bool force)
{
    if (painter())
        painter()(force);
}

} // namespace pinvara
