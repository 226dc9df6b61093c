#pragma once

#include <QList>

#include <functional>

namespace pinvara {

class CommandRegistry;
class Form0;

// A feature built above the main window (the editors, the exchange formats, the online services)
// carries out some of the window's commands. The program adds its features before the main window
// is made; the window then installs each one's handlers into its command registry, and the
// commands it names become available in every menu, shortcut and context menu.
struct WindowFeature {
    QList<int> commands;
    std::function<void(Form0& window, CommandRegistry& registry)> install;
};

void add_window_feature(WindowFeature feature);
const QList<WindowFeature>& window_features();

} // namespace pinvara
