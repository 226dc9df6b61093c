// pinvara-tool: answers the terminal commands the front `pinvara` hands over, in a process that loads
// only Qt Core, the network and bus libraries the sync needs and the database libraries; every other
// start is the windowed program's, which takes this process over.
#include "app/agenda.h"
#include "core/registry.h"
#include "core/version.h"
#include "exchange/archive_command_line.h"
#include "exchange/contact_command_line.h"
#include "exchange/ics_export_command_line.h"
#include "exchange/ics_import_command_line.h"
#include "platform/settings_store.h"
#include "platform/windowed_program.h"
#include "sync/sync_command_line.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Our own options start with "--"; Qt's (-platform, -session) and the hand-over words go to the
// windowed program.
bool asksForTool(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            return true;
    }
    return false;
}

int runTool(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Pinvara");
    QCoreApplication::setApplicationVersion(pinvara::app_version());
    int exitCode = 2;
    if (pinvara::run_agenda_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    if (pinvara::run_contact_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    if (pinvara::run_archive_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    if (pinvara::run_ics_export_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    if (pinvara::run_ics_import_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    if (pinvara::run_sync_command(argumentsOf(argc, argv), &exitCode))
        return exitCode;
    std::fprintf(stderr, "pinvara: unknown option\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (!asksForTool(argc, argv)) {
        pinvara::start_windowed_program(argv);
        // Still here: the windowed program is missing or cannot be run. The system's own words say
        // why, after the file that was tried.
        const int error = errno;
        std::fprintf(stderr, "pinvara: %s: %s\n", pinvara::windowed_program_path(argv[0]).c_str(),
                     std::strerror(error));
        return 127;
    }
    pinvara::registry::setUserStore(pinvara::open_user_settings);
    return runTool(argc, argv);
}
