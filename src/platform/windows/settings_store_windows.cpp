#include "platform/settings_store.h"

#include <QSettings>

namespace pinvara {

// The program's own key of the user's registry.
std::unique_ptr<QSettings> open_user_settings()
{
    return std::make_unique<QSettings>("HKEY_CURRENT_USER\\SOFTWARE\\Pinvara", QSettings::NativeFormat);
}

} // namespace pinvara
