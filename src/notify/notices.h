#pragma once

#include "notify/scheduler_host.h"

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace pinvara {

class Clock;
class IconSource;
class NoticeWindow;
struct CurentRow;

// The six notices on the one notice window: current events, welcome, idle, screen too small,
// import done and full hour. Showing one replaces the notice showing before, except the notice
// that the desktop has no tray: it stays until it is closed, and the last notice asked for
// meanwhile shows after it.
// Clicks: the close item closes; the link of the screen-too-small notice switches that notice off
// for good; the full-hour text asks for the main window (showProgramRequested).
class Notices : public QObject, public NoticeRequests {
    Q_OBJECT

public:
    Notices(Clock& clock, const IconSource& icons, QObject* parent = nullptr);
    ~Notices() override;

    // NoticeRequests. showCurrentEvents reads the upcoming list of the user's database.
    void showCurrentEvents() override;
    void showFixedHour() override;
    void showIdle() override;
    void showLowResolution() override;
    void showWelcome();
    void showImportDone();

    // The current-events notice for rows already read (tests, callers holding the list).
    void showCurrentEvents(const QList<CurentRow>& rows);
    // The upcoming list was rebuilt: a current-events notice on screen shows the new list.
    void followUpcomingList();
    // The desktop has no tray ("msg_no_tray"); connect TrayIcon::trayMissing to it. It stays
    // until the user closes it.
    void showNoTray();
    // A plain notice with one text.
    void showMessage(const QString& text, int width, int displayMs);

    NoticeWindow* window() const { return window_; }

signals:
    // The full-hour notice's text was clicked: show the main window (command 20).
    void showProgramRequested();

private:
    // True when a notice that stays until closed is showing: `show` then runs once it is closed.
    bool waitForStayingNotice(std::function<void()> show);
    void showWaitingNotice();
    void handleClick(int id);
    void showTextNotice(const QString& text, int animationMs, int displayMs, int width,
                        const QString& linkText = QString());
    void addCloseItem(int width);

    Clock& clock_;
    const IconSource& icons_;
    NoticeWindow* window_;
    std::function<void()> waiting_;
    // The notice on screen (if any) is the current-events notice.
    bool currentEventsShown_ = false;
};

} // namespace pinvara
