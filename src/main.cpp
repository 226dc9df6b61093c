// Pinvara: its own command-line tools run first and never start the window; then one instance per
// user, then start-up.
#include "app/agenda.h"
#include "app/session_watch.h"
#include "app/startup.h"
#include "core/registry.h"
#include "core/version.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "ui/main/form0.h"
#include "ui/main/startup_ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Our own options start with "--"; they need no display.
bool asksForTool(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.startsWith("--"))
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
    std::fprintf(stderr, "pinvara: unknown option\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    pinvara::registry::setUserStore(pinvara::open_user_settings);
    if (asksForTool(argumentsOf(argc, argv)))
        return runTool(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Pinvara");
    QApplication::setApplicationDisplayName(pinvara::app_title());
    QApplication::setApplicationVersion(pinvara::app_version());
    // Closing the main window only hides it; the session ends by the exit command.
    QApplication::setQuitOnLastWindowClosed(false);

    pinvara::StartupWidgets ui;
    pinvara::SingleInstance instance;
    std::unique_ptr<pinvara::Form0> window;
    pinvara::Startup startup(ui, instance, [&window]() -> pinvara::MainWindowSeam* {
        window = std::make_unique<pinvara::Form0>();
        return window.get();
    });
    pinvara::SessionWatch sessionWatch(app);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &sessionWatch,
                     [&sessionWatch](QSessionManager&) { sessionWatch.desktopAskedToSave(); });

    // Qt's own options (-platform, ...) are taken out of the arguments by QApplication.
    const pinvara::StartupResult result = startup.Main(QApplication::arguments().mid(1));
    if (!result.running)
        return result.exitCode;
    return QApplication::exec();
}
