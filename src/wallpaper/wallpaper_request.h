#pragma once

#include "wallpaper/wallpaper_run.h"

#include <QDate>

namespace pinvara {

class Database;

// The UI thread's part before a run: reads `curent`, computes the control key (and logs it) and
// the line table, with the settings of the moment.
WallpaperRequest wallpaper_request(Database& db, const QSize& screen, int panelHeight, const QDate& today,
                                   bool force);

// The UI thread's part after a run: writes the log lines, stores the key ("Salvat cheie control")
// and the user's picture; a missing base switches the wallpaper off and saves the settings.
// True when the user must be told that the base picture was not found ("err_nu_gasesc_wall").
bool apply_wallpaper_outcome(const WallpaperOutcome& outcome);

} // namespace pinvara
