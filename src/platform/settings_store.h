#pragma once

#include <QSettings>

#include <memory>

namespace pinvara {

// The per-user settings store of this system, for the settings layer of core
// (registry::setUserStore).
std::unique_ptr<QSettings> open_user_settings();

} // namespace pinvara
