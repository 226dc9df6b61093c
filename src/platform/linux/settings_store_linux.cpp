#include "platform/settings_store.h"

#include <QSettings>

namespace pinvara {

// One INI file in the XDG config folder: ~/.config/Pinvara/Pinvara.ini.
std::unique_ptr<QSettings> open_user_settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pinvara", "Pinvara");
}

} // namespace pinvara
