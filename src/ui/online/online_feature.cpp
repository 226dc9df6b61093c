#include "ui/online/online_feature.h"

#include "ui/main/command_table.h"
#include "ui/main/window_feature.h"
#include "ui/online/online_services.h"

namespace pinvara {

void install_online_feature()
{
    add_window_feature({{cmd::CheckUpdates, cmd::HelpFile, cmd::Tips, cmd::About, cmd::Feedback,
                         cmd::HelpCentre, cmd::BugReport},
                        [](Form0& window, CommandRegistry& registry) {
                            // The main window owns it (its QObject parent).
                            auto* services = new OnlineServices(window);
                            services->registerCommands(registry);
                        }});
}

} // namespace pinvara
