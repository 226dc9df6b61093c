#pragma once

#include <QString>

namespace pinvara {

// The setting notice_style.
enum class NoticeStyle {
    Automatic = 0, // the desktop's notifications where there are some, and always under Wayland
    Desktop = 1,   // the desktop's notifications; the program's window only when they fail
    Popup = 2,     // the program's own notice window
};

// Any other stored number reads as automatic.
NoticeStyle notice_style_from_setting(int value);

// A Wayland session: there a window cannot place itself at a corner of the screen. The platform
// plugin decides; a plugin that is no display's (offscreen, minimal) leaves it to the session type.
bool wayland_session(const QString& platformName, const QString& sessionType);

// Whether a notice goes to the desktop's notification service. serviceMissing: the service did
// not answer when it was asked.
bool notices_go_to_desktop(NoticeStyle style, bool serviceMissing, bool wayland);

} // namespace pinvara
