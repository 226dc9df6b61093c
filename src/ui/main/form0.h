#pragma once

#include "app/data_changes.h"
#include "app/main_window_seam.h"
#include "core/session.h"
#include "ui/main/status_panes.h"
#include "ui/main/window_feature.h"

#include <QHash>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;

namespace pinvara {

class CommandRegistry;
class ListHost;
class MonthCalendar;
class Notices;
class QuietGate;
class ReminderBook;
class Scheduler;
class SidePanel;
class TrayIcon;
class UpcomingList;

// The main window: menu bar with the search box, side panel, the seven tabs over the one list
// host, the status bar. Its menus, shortcuts and dispatcher are built from the commands its parts
// and the features above it declare; every command arrives at execute() by its numeric id. It also owns the
// scheduler and the tray icon, which reach the window through small host adapters, and the owner of the
// upcoming list, whose changes its readers follow.
class Form0 : public QMainWindow, public MainWindowSeam, public FeatureWindow {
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

    // Every command from outside the window (the first start's own command line, a second start's
    // hand-over): "show", "note" or the path of a ".pvh"/".pvd" file. While a user password is set
    // and the window is hidden, the commands wait behind the password window and a cancel drops
    // them; a restore from outside replaces every record, so it waits for the password even when
    // the window is open.
    void runFromOutside(const QString& command);
    // Commands from outside still waiting for the password (tests).
    QStringList waitingForPassword() const;

    // The command dispatcher: runs the command with this id; ids it does not know and commands not
    // available in this build do nothing. A parameter is carried by the month, year, status,
    // percentage and reference commands.
    void execute(int id, const QString& parameter = QString());
    // The commands, by id, as the window's parts and the features declared them.
    const CommandRegistry& commands() const;
    // The action of a command id (shared by menus and shortcuts); nullptr when there is none.
    QAction* commandAction(int id) const;
    bool isCommandEnabled(int id) const;
    // The actions follow their commands' conditions again (a feature whose condition changed).
    void updateCommandStates();

    // The side panel's item handler, by item key ("ACON", "TCONT", ...).
    void executePanelItem(const QString& key);

    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    int displayedMonth() const;
    int displayedYear() const;
    bool isMuted() const { return muted_; }
    bool isOnTop() const { return onTop_; }
    QString statusText() const { return statusText_; }

    // For a writer that cannot tell what it wrote: announces that any kind of data may have
    // changed and lets every reader follow before it returns. A writer that knows the kind calls
    // announce_data_change() with it instead.
    void refresh_after_change();
    // Recomputes the status text and the three indicator panes.
    void seteaza_bara_status();
    // Draws the displayed month (it reads the data; it writes nothing).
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
    void exitProgram() override;
    // The exit path has begun: the windows still open are being closed.
    bool isExiting() const { return exiting_; }

    // Parts for tests and the other windows.
    ListHost* listHost() const;
    MonthCalendar* calendar() const;
    SidePanel* sidePanel() const;
    TrayIcon* trayIcon() const;
    Scheduler* scheduler() const;
    Notices* notices() const;
    // The answers given to reminders (ReminderActions for the desktop's notifications too), and
    // the gate that holds notices in quiet hours (its desktop do-not-disturb question is set there).
    ReminderBook* reminderBook() const;
    QuietGate* quietGate() const;
    // The owner of the upcoming list; the window's readers of it follow its `changed`.
    UpcomingList* upcomingList() const;
    // The text a status bar pane shows.
    QString paneText(StatusPane pane) const;
    // A feature's text in a pane (the work pane: a sync under way and how it ended).
    void setPaneText(StatusPane pane, const QString& text);
    // How many times a pane was given a new text (each one repaints that pane).
    int paneTextChanges() const;

    // The window's own work for the scheduler and the tray.
    QSize screenSize() const;
    // The running time (seconds since start) in the clock pane, and the status text again.
    void showRunningTime(qint64 secondsSinceStart);
    // A user password is set: a hidden program opens only through the password window.
    bool userPasswordSet() const;
    // Shows the password window; the main window opens after the right password.
    void showPasswordWindow();
    // Shows the main window in normal state and brings it to the front.
    void showMainWindow() override;

    // FeatureWindow
    QWidget& widget() override { return *this; }
    qint64 commandRecord(DataKind kind, const QString& parameter) const override;
    void showOver(QDialog* window) override;
    void announceChange(DataKind kind, qint64 selectId) override;
    void whenLoaded(std::function<void()> run) override;
    const ListContent* shownList(int tab) const override;
    ContactDetailsPanel& contactDetails() override;
    Form0& mainWindow() override { return *this; }

    // The scheduler's feedback request: the hours in which it may appear and the window it shows.
    // Until a feature sets them the request is never due.
    struct FeedbackRequest {
        std::function<bool(const QDateTime&)> hourAllows;
        std::function<void()> show;
    };
    void setFeedbackRequest(FeedbackRequest request);
    const FeedbackRequest& feedbackRequest() const;

signals:
    // A tab was chosen; the list host has refilled its grid for it.
    void tabChanged(int index);
    // The mute flag changed (no blinking and no popups while muted).
    void mutedChanged(bool muted);
    // The load step has ended (the window shown, hidden or behind the password window); the
    // features above the window start their own work here.
    void loaded(const pinvara::SessionStart& start);
    // The tray asks for the tips window (once per run, after an opening from the tray).
    void tipWindowRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A calendar file (".ics") dropped on the window is imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;

    // The commands' actions, the menu bar and the shortcuts, from the declarations.
    void buildCommands();
    // The action of a command id, made at its first use.
    QAction* actionFor(int id);
    void buildSearchArea();
    void buildCentralArea();
    void buildSidePanel();
    void buildStatusBar();
    void buildHostParts();
    // The answers to reminders: the notices' buttons, the tray's "Snoozed" menu.
    void buildReminderParts();
    // Every part and feature declares its own commands.
    void declareCommands();
    QList<Command> windowCommands();
    void onTabBarChanged(int index);
    // The readers of the upcoming list: the month calendar, the status bar, the tray, the notices
    // and the soon list.
    void followUpcomingList();
    // The side panel's totals count every kind of record and show today's date.
    void followDataChange(DataKinds kinds);
    // The commands the first start's own command line carries, in the order they run.
    QStringList prelucreaza_command_line(const QStringList& arguments) const;
    bool outsideCommandWaitsForPassword(const QString& command) const;
    void runOutsideCommand(const QString& command);
    void decideVisibility(const SessionStart& start);
    void toggleOnTop();
    void toggleMute();
    void mailToContact();
    void mailProfile();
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
