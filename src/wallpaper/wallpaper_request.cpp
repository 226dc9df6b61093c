/*
 * Gathers what a wallpaper draw needs and applies its result to the settings. wallpaper_request
 * reads the upcoming rows once and derives both the control key and the lines from them, so the
 * two describe the same rows. apply_wallpaper_outcome logs the outcome's texts and stores what
 * changed. It returns true only for NoBase, the one result that switches the wallpaper setting
 * off.
 */
#include "wallpaper/wallpaper_request.h"

#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "records/upcoming_row.h"
#include "wallpaper/wallpaper_key.h"
#include "wallpaper/wallpaper_lines.h"

namespace pinvara {

WallpaperRequest wallpaper_request(Database& db, const QSize& screen, int panelHeight, const QDate& today,
                                   bool force)
{
    const QList<CurentRow> rows = read_curent(db);
    const Settings& s = settings();
    WallpaperRequest request;
    request.userDir = s.user_dir;
    request.screen = screen;
    request.panelHeight = panelHeight;
    // The language code comes from the table's "_limba" entry, and the text is reduced in the code
    // page from the settings.
    request.key = cheie_control_curenta(cheie_control_text(screen, lang("_limba"), rows, today), s.code_page);
    log(log_line("Calculat cheia control curenta (" + QString::number(request.key) + ")"));
    // The stored key travels with the new key so the drawing side can compare them. force is
    // passed on as given.
    request.storedKey = s.cheie_control;
    request.force = force;
    request.lines = wallpaper_lines(rows, today);
    return request;
}

bool apply_wallpaper_outcome(const WallpaperOutcome& outcome)
{
    for (const QString& text : outcome.log)
        log(log_line(text));
    Settings& s = settings();
    switch (outcome.result) {
    case WallpaperOutcome::Result::Drawn:
        // The user's picture path is stored and written to the registry only when it is non-empty
        // and differs from the saved one.
        if (!outcome.userPicture.isEmpty() && outcome.userPicture != s.wallpaper_original) {
            s.wallpaper_original = outcome.userPicture;
            write_registry(QStringLiteral("wallpaper_original"), s.wallpaper_original);
        }
        // The key saved is the one the outcome carries, not one recomputed here.
        s.cheie_control = outcome.keyToSave;
        save_control_key();
        log(log_line(QStringLiteral("Schimbat wallpaper")));
        return false;
    case WallpaperOutcome::Result::NoBase:
        // With no base picture the wallpaper feature is switched off and saved, and true tells the
        // caller so.
        s.wallpaper = false;
        save_settings_record();
        return true;
    // These results store nothing beyond the log lines written above.
    case WallpaperOutcome::Result::Unchanged:
    case WallpaperOutcome::Result::NoDesktop:
    case WallpaperOutcome::Result::Restored:
        return false;
    }
    return false;
}

} // namespace pinvara
