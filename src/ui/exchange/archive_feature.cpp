#include "archive_feature.h"

#include "archive_commands.h"
#include "frm_progress.h"
#include "holiday_package_commands.h"

#include "app/after_setup.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/settings.h"
#include "exchange/archive_restore.h"
#include "exchange/sample_dates.h"
#include "platform/file_types.h"
#include "store/connection.h"
#include "ui/main/command_table.h"
#include "ui/main/window_feature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pinvara {

namespace {
// The front beside the windowed program starts it; without one, the windowed program itself.
QString program_for_files()
{
    const QString front = QDir(QCoreApplication::applicationDirPath()).filePath("pinvara");
    return QFileInfo(front).isExecutable() ? front : QCoreApplication::applicationFilePath();
}
} // namespace

void install_archive_feature()
{
    add_window_feature([](FeatureWindow& window) -> QList<Command> {
        FeatureWindow* w = &window;
        // At the end of the window's load: the file types point at this program, then the
        // automatic backup runs when one is due (on the splash window while it is up).
        window.whenLoaded([w] {
            register_file_types(program_for_files(), paths::programFile("ico"));
            exporta_arhiva(*w, true);
        });
        return {
            {.id = cmd::ExportPvh,
             .caption = "mn_export_pvh",
             .icon = "export_pvh.ico",
             .menu = {Menu::Operations, 130},
             .run = [w] { salveaza_pvh(w->widget()); }},
            {.id = cmd::ImportPvh,
             .caption = "mn_import_pvh",
             .icon = "import_pvh.ico",
             .menu = {Menu::Operations, 150},
             .run = [w](const QString& file) { importa_pvh(&w->widget(), file); }},
            {.id = cmd::ExportArchive,
             .caption = "mn_exporta_tot",
             .icon = "export.ico",
             .menu = {Menu::Operations, 170},
             .keys = QKeySequence(Qt::CTRL | Qt::Key_S),
             .run = [w] { exporta_arhiva(*w, false); }},
            // A file name comes only from the command line or a second start.
            {.id = cmd::ImportArchive,
             .caption = "mn_import_tot",
             .icon = "import.ico",
             .menu = {Menu::Operations, 180},
             .run = [w](const QString& file) { importa_arhiva(*w, file); }},
        };
    });

    AfterSetupInstallers installers;
    // The sample is restored like any archive, and at once: the holiday package that follows goes
    // into it.
    installers.installSampleDatabase = [] {
        QString error;
        // Start-up is on the splash window: the reading shows there, in the same thread.
        frm_progress progress(frm_progress::SplashSample);
        const bool restored = restore_archive_now(
            paths::programFile("sample_database.pvd"), settings().user_dir, settings().archive_password,
            settings().db_key, &error, [&progress](int percent) { progress.setPercent(percent); });
        if (!restored) {
            log(log_line("Nu am putut instala sample database: " + error));
            return false;
        }
        try {
            bring_sample_dates_near(open_database(), appClock().today());
        } catch (const DatabaseError& e) {
            log(log_line("Datele exemplului au ramas neschimbate: " + QString::fromUtf8(e.what())));
        }
        return true;
    };
    // At the first run the main window is not made yet: no questions, no list to refill.
    installers.installHolidayPackage = [](const QString& packagePath) {
        return importa_pvh(nullptr, packagePath, true);
    };
    set_after_setup_installers(std::move(installers));
}

} // namespace pinvara
