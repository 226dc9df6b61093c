#include "autostart.h"

#include "core/settings.h"

#include <QCoreApplication>

namespace pinvara {

bool apply_autostart_setting()
{
    return set_autostart(settings().startup, QCoreApplication::applicationFilePath());
}

} // namespace pinvara
