/*
 * Holds a pointer to the main window's command registry for the code that shows commands without
 * holding the window. The registry is not owned here. While none is set, command_icon_file returns
 * an empty string and command_available returns false.
 */
#include "ui/main/command_table.h"

#include "ui/main/command_registry.h"

namespace pinvara {

namespace {
const CommandRegistry* g_commands = nullptr;
} // namespace

void set_program_commands(const CommandRegistry* commands)
{
    g_commands = commands;
}

QString command_icon_file(int id)
{
    const Command* command = g_commands ? g_commands->find(id) : nullptr;
    return command ? QString::fromLatin1(command->icon) : QString();
}

bool command_available(int id)
{
    return g_commands && g_commands->contains(id);
}

} // namespace pinvara
