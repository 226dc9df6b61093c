#include "ui/editors/options_feature.h"

#include "core/settings.h"
#include "core/settings_changes.h"
#include "platform/autostart.h"
#include "ui/editors/frm_optiuni.h"
#include "ui/editors/wallpaper_redraw.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/one_window.h"
#include "ui/main/wallpaper_painter.h"
#include "ui/main/window_feature.h"
#include "wallpaper/wallpaper_run.h"

#include <QFileInfo>

#include <QPointer>

namespace pinvara {

namespace {

// One dialog at a time: a second Ctrl+O or tray click brings the open one forward.
void showOptions(Form0& window)
{
    QPointer<frm_optiuni> open = window.findChild<frm_optiuni*>();
    show_one(open, [&window] {
        auto* dialog = new frm_optiuni(window);
        QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
        dialog->open();
        return dialog;
    });
}

QList<Command> options_commands(FeatureWindow& feature)
{
    Form0* window = &feature.mainWindow();
    auto* redraw = new WallpaperRedraw(*window);
    const QPointer<WallpaperRedraw> guarded(redraw);
    set_wallpaper_painter([guarded](bool force) {
        if (guarded)
            guarded->request(force);
    });
    QObject::connect(redraw, &QObject::destroyed, [] { set_wallpaper_painter({}); });
    // The window's load draws the wallpaper when it is on, as the first build of the upcoming list
    // is followed. When it is off and our picture was ever made, the desktop may still show it
    // (switched off while Pinvara was not running, or an end before the user's picture was put
    // back): the removal puts the user's picture back if so.
    QObject::connect(window, &Form0::loaded, redraw, [redraw] {
        if (!settings().wallpaper && QFileInfo::exists(wallpaper_files(settings().user_dir).composed))
            redraw->requestRemoval();
    });
    // The start with the desktop follows every save of the options.
    QObject::connect(&settings_changes(), &SettingsChanges::changed, window,
                     [] { apply_autostart_setting(); });
    return {
        {.id = cmd::Options,
         .caption = "men_optiuni",
         .icon = "options.ico",
         .menu = {Menu::Settings, 100},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_O),
         .run = [window] { showOptions(*window); }},
        {.id = cmd::DrawWallpaper,
         .caption = "mn_wallpaper",
         .icon = "wallpaper.ico",
         .menu = {Menu::Settings, 120},
         .run = [] { paint_wallpaper(true); },
         .enabled = [] { return settings().wallpaper; }},
    };
}

} // namespace

void install_options_feature()
{
    add_window_feature(options_commands);
}

} // namespace pinvara
