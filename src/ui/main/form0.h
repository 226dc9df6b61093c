#pragma once

#include "core/main_window_seam.h"
#include "core/session.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTabBar;
class QToolButton;

namespace pinvara {

// The main window: menu bar with the search box, side panel, the seven tabs over the one list
// host, the status bar. Every command of the program arrives at execute() by its numeric id.
class Form0 : public QMainWindow, public MainWindowSeam {
    Q_OBJECT

public:
    explicit Form0(QWidget* parent = nullptr);
    ~Form0() override;

    // The one main window of the process (nullptr before it exists or after it is gone).
    static Form0* instance();

    // MainWindowSeam
    void load(const SessionStart& start) override;
    void handleHandOver(const QString& command) override;

    // The command dispatcher: runs the command with this id; ids it does not know do nothing.
    // A parameter is carried by the month, year, status, percentage and reference commands.
    void execute(int id, const QString& parameter = QString());
    // The action of a command id (shared by menus, context menus and shortcuts); nullptr when the
    // window has none for that id.
    QAction* commandAction(int id) const;
    bool isCommandEnabled(int id) const;

    // The side panel's item handler, by item key ("ACON", "TCONT", ...).
    void executePanelItem(const QString& key);

    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    int displayedMonth() const { return displayedMonth_; }
    int displayedYear() const { return displayedYear_; }
    bool isMuted() const { return muted_; }
    bool isOnTop() const { return onTop_; }
    QString statusText() const { return statusText_; }

    // Redraws the month calendar (which rebuilds the month and upcoming lists), the wallpaper
    // when it is on, recounts the side-panel totals and refreshes the status bar.
    void refresh_after_change();
    // Recomputes the status text and the three indicator panes.
    void seteaza_bara_status();
    // Writes the time since start into the clock pane of the status bar.
    void setSessionClockText(const QString& text);
    // Draws the displayed month.
    void initializeaza_calendar();
    // Selects the item named by a calendar reference ("C12", "S3", "E7") in its list.
    void focus_obiect(const QString& reference);
    // Rewrites the captions of the "SUM" items from the totals of the data.
    void recount_totals();
    // Shows the window (command 20 and the tray): through the password window when a user
    // password is set; counts a tray opening when it was hidden.
    void showFromTray();
    // The exit path (command 41).
    void exitProgram();

signals:
    // A tab was chosen; the list host refills its grid for it.
    void tabChanged(int index);
    // The mute flag changed (the scheduler stops blinking and popups while muted).
    void mutedChanged(bool muted);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;

    int selectedTab_ = 0;
    int displayedMonth_ = 1;
    int displayedYear_ = 2000;
    bool muted_ = false;
    bool onTop_ = false;
    QString statusText_;
};

} // namespace pinvara
