#include "platform/quit_signals.h"

#include <QSocketNotifier>

namespace pinvara {

// The desktop ends a Windows session through the session manager, which the program already
// follows; there are no such signals to watch.
QuitSignals::QuitSignals(std::function<void(int)> quit) : quit_(std::move(quit)) {}

QuitSignals::~QuitSignals() = default;

bool QuitSignals::watching() const
{
    return false;
}

} // namespace pinvara
