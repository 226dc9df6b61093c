// The windowed program, started by the `pinvara` front for everything that is not a terminal
// command: one instance per user, then start-up.
#include "app/session_watch.h"
#include "app/startup.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/version.h"
#include "platform/quit_signals.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "store/connection.h"
#include "ui/editors/contact_editor_feature.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/editors/sync_feature.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/contact_exchange_feature.h"
#include "ui/exchange/ics_export_feature.h"
#include "ui/exchange/ics_import_feature.h"
#include "ui/main/form0.h"
#include "ui/main/startup_ui.h"
#include "ui/online/online_feature.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    pinvara::registry::setUserStore(pinvara::open_user_settings);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pinvara");
    QApplication::setApplicationDisplayName(pinvara::app_title());
    QApplication::setApplicationVersion(pinvara::app_version());
    // Closing the main window only hides it; the session ends by the exit command.
    QApplication::setQuitOnLastWindowClosed(false);
    pinvara::install_contact_editor_feature();
    pinvara::install_online_feature();
    pinvara::install_record_editors();
    pinvara::install_options_feature();
    pinvara::install_contact_exchange_feature();
    pinvara::install_ics_import_feature();
    pinvara::install_archive_feature();
    pinvara::install_ics_export_feature();
    pinvara::install_sync_feature();
    pinvara::StartupWidgets ui;
    pinvara::SingleInstance instance;
    std::unique_ptr<pinvara::Form0> window;
    pinvara::Startup startup(ui, instance, [&window]() -> pinvara::MainWindowSeam* {
        window = std::make_unique<pinvara::Form0>();
        return window.get();
    });
    pinvara::SessionWatch sessionWatch(app);
    // Stopped by the system: the same end as the exit command, so nothing of the session is lost. A
    // request during start-up waits until the main window has loaded.
    bool running = false;
    bool stopRequested = false;
    pinvara::QuitSignals quitSignals([&](int signal) {
        pinvara::log(pinvara::log_line("Oprire ceruta de sistem (semnalul " + QString::number(signal) + ")"));
        if (running && window)
            window->exitProgram();
        else
            stopRequested = true;
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &sessionWatch,
                     [&sessionWatch](QSessionManager&) { sessionWatch.desktopAskedToSave(); });

    // Qt's own options (-platform, ...) are taken out of the arguments by QApplication.
    const pinvara::StartupResult result = startup.Main(QApplication::arguments().mid(1));
    if (!result.running)
        return result.exitCode;
    running = true;
    if (stopRequested)
        QTimer::singleShot(0, window.get(), &pinvara::Form0::exitProgram);
    const int exitCode = QApplication::exec();
    // The windows go before the database they read; closing the database folds its write-ahead log
    // back into the file.
    window.reset();
    pinvara::close_database();
    return exitCode;
}
