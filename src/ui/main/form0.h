#pragma once

#include "app/main_window_seam.h"
#include "core/session.h"
#include "notify/scheduler_host.h"
#include "notify/tray_host.h"

#include <QHash>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QAction;

namespace pinvara {

class ListHost;
class MonthCalendar;
class Notices;
class Scheduler;
class SidePanel;
class TrayIcon;

// The main window: menu bar with the search box, side panel, the seven tabs over the one list
// host, the status bar. Every command of the program arrives at execute() by its numeric id.
// It also hosts the scheduler and the tray icon, which ask it for the window's work.
class Form0 : public QMainWindow, public MainWindowSeam, public SchedulerHost, public TrayHost {
    Q_OBJECT

public:
    explicit Form0(QWidget* parent = nullptr);
    ~Form0() override;

    // The one main window of the process (nullptr before it exists or after it is gone).
    static Form0* instance();

    // Test seams: the screen size the layout decisions use, and what happens when the program
    // must end (a screen too small). By default the real screen and the end of the process.
    static void setScreenSizeOverride(const QSize& size);
    static void setProgramEndHandler(std::function<void(int)> handler);
    // Whether the desktop has a tray (by default the system tray's own answer).
    static void setTrayAvailability(std::function<bool()> available);

    // MainWindowSeam
    void load(const SessionStart& start) override;
    void handleHandOver(const QString& command) override;

    // The command dispatcher: runs the command with this id; ids it does not know and commands not
    // available in this build do nothing. A parameter is carried by the month, year, status,
    // percentage and reference commands.
    void execute(int id, const QString& parameter = QString());
    // The action of a command id (shared by menus and shortcuts); nullptr when there is none.
    QAction* commandAction(int id) const;
    bool isCommandEnabled(int id) const;

    // The side panel's item handler, by item key ("ACON", "TCONT", ...).
    void executePanelItem(const QString& key);

    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    int displayedMonth() const;
    int displayedYear() const;
    bool isMuted() const { return muted_; }
    bool isOnTop() const { return onTop_; }
    QString statusText() const { return statusText_; }

    // Redraws the month calendar (which rebuilds the month and upcoming lists), the wallpaper
    // when it is on, recounts the side-panel totals, refreshes the status bar and the tray.
    void refresh_after_change();
    // Recomputes the status text and the three indicator panes.
    void seteaza_bara_status();
    // Draws the displayed month.
    void initializeaza_calendar();
    // Selects the item named by a calendar reference ("C12", "S3", "E7") in its list.
    void focus_obiect(const QString& reference);
    // Rewrites the captions of the "SUM" items from the totals of the data.
    void recount_totals();
    // Chooses the window size from the screen height; false when the screen is too small.
    bool seteaza_controale_rezolutie();
    // Command 20 and the tray: through the password window when a user password is set.
    void showFromTray();
    // The exit path (command 41).
    void exitProgram();

    // Parts for tests and the other windows.
    ListHost* listHost() const;
    MonthCalendar* calendar() const;
    SidePanel* sidePanel() const;
    TrayIcon* trayIcon() const;
    Scheduler* scheduler() const;
    Notices* notices() const;
    // The text of a status bar pane by its id (0 the message pane, 5001 "POP", 5004 the clock...).
    QString paneText(int paneId) const;

    // SchedulerHost
    bool mainWindowVisible() const override;
    bool mainWindowMinimized() const override;
    WindowGeometry mainWindowGeometry() const override;
    bool editorWindowOpen() const override;
    QSize screenSize() const override;
    void showRunningTime(qint64 secondsSinceStart) override;
    void dayChanged(const QDate& today) override;
    void saveColumnWidths() override;
    void resetRecurringTasks(const QDateTime& now) override;
    void logUsageMinute() override;

    // TrayHost
    bool userPasswordSet() const override;
    void showPasswordWindow() override;
    void showMainWindow() override;
    bool quietMode() const override { return muted_; }
    bool commandAvailable(int id) const override { return isCommandEnabled(id); }

signals:
    // A tab was chosen; the list host has refilled its grid for it.
    void tabChanged(int index);
    // The mute flag changed (no blinking and no popups while muted).
    void mutedChanged(bool muted);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;

    void initializeaza_bara();
    void buildCentralArea();
    void buildSidePanel();
    void buildStatusBar();
    void buildHostParts();
    void updateCommandStates();
    void onTabBarChanged(int index);
    void onSearchTextChanged(const QString& text);
    void prelucreaza_command_line(const QStringList& arguments);
    void decideVisibility(const SessionStart& start);
    void toggleOnTop();
    void toggleMute();
    void mailToContact();
    void mailProfile();
    void openPage(const QString& page);
    void hideMainWindow();
    void endProgram(int code);
    // Tells the test seam that the program ended normally (the session end has quit the loop).
    void notifyProgramEnd();

    int selectedTab_ = 0;
    bool muted_ = false;
    bool onTop_ = false;
    bool exiting_ = false;
    QString statusText_;
};

} // namespace pinvara
