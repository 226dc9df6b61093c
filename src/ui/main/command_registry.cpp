/*
 * Keeps the declared commands in a hash keyed by id, where a later add replaces an earlier one.
 * contains requires a handler, and isEnabled also requires the condition to hold when there is
 * one. execute checks isEnabled and then runs a copy of the handler.
 */
#include "ui/main/command_registry.h"

#include <algorithm>

namespace pinvara {

void CommandRegistry::add(Command command)
{
    const int id = command.id;
    // QHash::insert replaces any entry with the same id, which lets a later declaration or a test
    // fake win.
    commands_.insert(id, std::move(command));
}

void CommandRegistry::add(const QList<Command>& commands)
{
    for (const Command& command : commands)
        add(command);
}

void CommandRegistry::add(int id, Handler handler, Condition enabled)
{
    Command command;
    command.id = id;
    command.run = std::move(handler);
    command.enabled = std::move(enabled);
    add(std::move(command));
}

const Command* CommandRegistry::find(int id) const
{
    const auto found = commands_.constFind(id);
    return found == commands_.constEnd() ? nullptr : &*found;
}

bool CommandRegistry::contains(int id) const
{
    const Command* command = find(id);
    // A declaration without a handler, one that only lends its icon, counts as not carried out.
    return command && command->run;
}

bool CommandRegistry::isEnabled(int id) const
{
    const Command* command = find(id);
    return command && command->run && (!command->enabled || command->enabled());
}

bool CommandRegistry::execute(int id, const QString& parameter) const
{
    if (!isEnabled(id))
        return false;
    // A copy: the handler may replace or remove commands while it runs.
    const CommandHandler run = find(id)->run;
    run(parameter);
    return true;
}

QList<int> CommandRegistry::ids() const
{
    QList<int> result = commands_.keys();
    // QHash keys come in no fixed order, so they are sorted to make the ids ascend.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace pinvara
