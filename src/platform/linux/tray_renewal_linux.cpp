#include "platform/tray_renewal.h"

namespace pinvara {

bool tray_icon_needs_renewal()
{
    // Both the system tray protocol and StatusNotifierItem hand the icons of running programs to a
    // restarted tray themselves.
    return false;
}

} // namespace pinvara
