#include "archive_feature.h"

#include "holiday_package_commands.h"

#include "app/after_setup.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/window_feature.h"

namespace pinvara {

void install_archive_feature()
{
    add_window_feature({{cmd::ExportPvh, cmd::ImportPvh}, [](Form0& window, CommandRegistry& registry) {
                            registry.add(cmd::ExportPvh, [&window] { salveaza_pvh(window); });
                            registry.add(cmd::ImportPvh,
                                         [&window](const QString& file) { importa_pvh(&window, file); });
                        }});

    AfterSetupInstallers installers;
    // At the first run the main window is not made yet: no questions, no list to refill.
    installers.installHolidayPackage = [](const QString& packagePath) {
        return importa_pvh(nullptr, packagePath, true);
    };
    set_after_setup_installers(std::move(installers));
}

} // namespace pinvara
