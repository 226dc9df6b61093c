#pragma once

#include "core/settings.h"

#include <QObject>

namespace pinvara {

// Says that the settings record was given new values and saved. The parts that follow a setting
// (the wallpaper, the start with the desktop, the lists, the notices, the tray) listen here, so the
// options dialog only writes. UI thread only.
class SettingsChanges : public QObject {
    Q_OBJECT
public:
    // `before` is the record as it was; settings() holds the new values.
    void announce(const Settings& before) { emit changed(before); }

signals:
    void changed(const pinvara::Settings& before);
};

SettingsChanges& settings_changes();

} // namespace pinvara
