#include "ui/online/online_feature.h"

#include "ui/main/window_feature.h"
#include "ui/online/online_services.h"

namespace pinvara {

void install_online_feature()
{
    add_window_feature([](FeatureWindow& window) {
        // The main window owns it (its QObject parent).
        return (new OnlineServices(window.mainWindow()))->commands();
    });
}

} // namespace pinvara
