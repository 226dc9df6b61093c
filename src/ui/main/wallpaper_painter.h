#pragma once

#include <functional>

namespace pinvara {

// The wallpaper calendar is drawn by a feature above the main window; it hands the window its
// painter here. Without one (the feature not installed) a redraw does nothing.
using WallpaperPainter = std::function<void(bool force)>;
void set_wallpaper_painter(WallpaperPainter painter);
// Redraws the wallpaper: `force` draws even when nothing has changed.
void paint_wallpaper(bool force);

} // namespace pinvara
