#pragma once

#include "notify/reminder_action.h"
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
    // "While you were away": what came due while the program was off, newest first, at most a
    // screenful and then a line that opens the upcoming list. It stays until it is closed.
    void showAway(const QList<CurentRow>& rows);

    NoticeWindow* window() const { return window_; }
    // The current-events notice is on screen.
    bool showsCurrentEvents() const;

signals:
    // The full-hour notice's text was clicked: show the main window (command 20).
    void showProgramRequested();
    // An answer was clicked on a current-events notice: it holds for every item the notice listed.
    void reminderAnswered(pinvara::ReminderAction action, const QList<pinvara::ReminderRef>& items);
    // The "and N more" line of the away notice: open the upcoming list.
    void showUpcomingRequested();

private:
    // True when a notice that stays until closed is showing: `show` then runs once it is closed.
    bool waitForStayingNotice(std::function<void()> show);
    void showWaitingNotice();
    void handleClick(int id);
    void showTextNotice(const QString& text, int animationMs, int displayMs, int width,
                        const QString& linkText = QString());
    void addCloseItem(int width);
    // The answers (snooze 10 minutes, 1 hour, until morning, done) on one line from `top`.
    void addAnswerItems(int top, int width);

    Clock& clock_;
    const IconSource& icons_;
    NoticeWindow* window_;
    std::function<void()> waiting_;
    // The notice on screen (if any) is the current-events notice.
    bool currentEventsShown_ = false;
    // The items of the current-events notice on screen, which its answers are about.
    QList<ReminderRef> answeredItems_;
};

} // namespace pinvara
