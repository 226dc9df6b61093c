#include "ui/main/command_registry.h"

#include <algorithm>

namespace pinvara {

void CommandRegistry::add(int id, Handler handler, Condition enabled)
{
    commands_.insert(id, Command{std::move(handler), std::move(enabled)});
}

void CommandRegistry::add(int id, std::function<void()> handler, Condition enabled)
{
    add(id, Handler([run = std::move(handler)](const QString&) { run(); }), std::move(enabled));
}

bool CommandRegistry::isEnabled(int id) const
{
    const auto found = commands_.constFind(id);
    if (found == commands_.constEnd())
        return false;
    return !found->enabled || found->enabled();
}

bool CommandRegistry::execute(int id, const QString& parameter) const
{
    if (!isEnabled(id))
        return false;
    // A copy: the handler may replace or remove commands while it runs.
    const Handler run = commands_.value(id).run;
    run(parameter);
    return true;
}

QList<int> CommandRegistry::ids() const
{
    QList<int> result = commands_.keys();
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace pinvara
