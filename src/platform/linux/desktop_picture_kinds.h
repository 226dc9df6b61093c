#pragma once

#include "platform/desktop_picture.h"

namespace pinvara {

// The desktops whose pictures live in GSettings: GNOME and the desktops built on its settings
// (Unity, Budgie, Pantheon...), Cinnamon and MATE.
std::unique_ptr<DesktopPicture> make_gnome_desktop_picture();
std::unique_ptr<DesktopPicture> make_cinnamon_desktop_picture();
std::unique_ptr<DesktopPicture> make_mate_desktop_picture();
// KDE Plasma: its own tool sets the picture; its applet configuration tells the current one.
std::unique_ptr<DesktopPicture> make_kde_desktop_picture();
// Xfce: every monitor's and workspace's picture through xfconf-query.
std::unique_ptr<DesktopPicture> make_xfce_desktop_picture();

} // namespace pinvara
