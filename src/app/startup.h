#pragma once

#include "core/session.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

namespace pinvara {

class MainWindowSeam;
class SingleInstance;

// What start-up needs to show. The program's windows implement it (ui/main/startup_ui.h); tests
// use a fake, so start-up runs without a display.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // The debug window that echoes every log line, at the top left corner of the screen.
    virtual void showLogWindow() = 0;
    virtual QSize screenSize() const = 0;
    // Returns once the splash window is fully visible.
    virtual void showSplash() = 0;
    virtual void setSplashText(const QString& text) = 0;
    virtual void closeSplash() = 0;
    // A message after which the process ends; no icon unless critical.
    virtual void showFatal(const QString& text, bool critical) = 0;
    // A message after which the start goes on; returns once the user has read it.
    virtual void showMessage(const QString& text) = 0;
    // A Yes/No question with the holiday picture; true on Yes.
    virtual bool askHolidayQuestion(const QString& text) = 0;
};

// How start-up ended: the program runs on (the main window is loaded), or the process ends now.
struct StartupResult {
    bool running = false;
    int exitCode = 0;
};

// The start-up routine `Main`: single instance and hand-over, session header, first run, settings,
// language, user folder and database, then the main window. While the program runs it receives the
// commands of later starts and passes the accepted ones to the main window.
class Startup : public QObject {
    Q_OBJECT
public:
    using MainWindowFactory = std::function<MainWindowSeam*()>;
    Startup(StartupUi& ui, SingleInstance& instance, MainWindowFactory createMainWindow,
            QObject* parent = nullptr);
    ~Startup() override;

    StartupResult Main(const QStringList& arguments);

    const SessionStart& sessionStart() const { return start_; }
    // The main window once loaded (nullptr before).
    MainWindowSeam* mainWindow() const { return mainWindow_; }

private:
    bool handOverToRunningInstance(const QStringList& arguments, int* exitCode);
    void writeSessionHeader();
    bool firstRunCheck();
    bool prepareDatabase();
    bool createUserFolderOrStop(const QString& userDir, const QString& key);
    void receive(const QString& message);
    void deliver(const QString& command);

    StartupUi& ui_;
    SingleInstance& instance_;
    MainWindowFactory createMainWindow_;
    MainWindowSeam* mainWindow_ = nullptr;
    SessionStart start_;
    QString userDir_;     // the user folder of this whole run, chosen before the settings are read
    QStringList waiting_; // commands received before the main window was loaded
};

} // namespace pinvara
