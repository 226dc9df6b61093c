#include "notice_style.h"

namespace pinvara {

NoticeStyle notice_style_from_setting(int value)
{
    switch (value) {
    case int(NoticeStyle::Desktop):
        return NoticeStyle::Desktop;
    case int(NoticeStyle::Popup):
        return NoticeStyle::Popup;
    default:
        return NoticeStyle::Automatic;
    }
}

bool wayland_session(const QString& platformName, const QString& sessionType)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        return true;
    // An X11 window places itself, under XWayland too.
    if (platformName == QLatin1String("xcb"))
        return false;
    return sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

bool notices_go_to_desktop(NoticeStyle style, bool serviceMissing, bool wayland)
{
    switch (style) {
    case NoticeStyle::Popup:
        return false;
    case NoticeStyle::Desktop:
        // Tried every time: a service that starts later is found, and a failure falls back.
        return true;
    case NoticeStyle::Automatic:
        break;
    }
    return wayland || !serviceMissing;
}

} // namespace pinvara
