#pragma once

#include "notify/reminder_action.h"
#include "notify/scheduler_host.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <utility>

class QWidget;

namespace pinvara {

class Clock;
class DesktopNotifications;
class IconSource;
struct DesktopNotice;
class NoticeWindow;
struct CurentRow;
struct CurrentEventsContent;

// The six notices on the one notice window: current events, welcome, idle, screen too small,
// import done and full hour. Showing one replaces the notice showing before, except the notice
// that the desktop has no tray: it stays until it is closed, and the last notice asked for
// meanwhile shows after it.
// Clicks: the close item closes; the link of the screen-too-small notice switches that notice off
// for good; the full-hour text asks for the main window (showProgramRequested).
// With the desktop's notification service (setDesktopNotifications) the notices go there when the
// setting notice_style says so, the window being the fallback when a call fails. While the service
// says "do not disturb" (and while it is first asked) notices wait, and each kind shows once after.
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
    // The upcoming list was rebuilt: a current-events notice on screen shows the new list; a
    // desktop notification of current events is closed when the list is empty.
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

    // The desktop's notification service (nullptr: the notice window only). Not owned.
    void setDesktopNotifications(DesktopNotifications* desktop);
    // Carries out the snooze and done answers of desktop notifications (nullptr: only a click on
    // the notification is followed, and no other answer is offered). Not owned.
    void setReminderActions(ReminderActions* actions) { reminderActions_ = actions; }
    // Whether a notice now goes to the desktop's notifications.
    bool goesToDesktop() const;
    // Notices waiting for the desktop's "do not disturb" to end.
    int heldCount() const { return int(held_.size()); }

signals:
    // The full-hour notice's text was clicked: show the main window (command 20).
    void showProgramRequested();
    // An answer was clicked on a current-events notice: it holds for every item the notice listed.
    void reminderAnswered(pinvara::ReminderAction action, const QList<pinvara::ReminderRef>& items);
    // The "and N more" line of the away notice: open the upcoming list.
    void showUpcomingRequested();

private:
    // The kinds of notice; a held notice replaces the one of its kind held before.
    enum class Kind {
        CurrentEvents,
        Away,
        FixedHour,
        Idle,
        LowResolution,
        Welcome,
        ImportDone,
        NoTray,
        Message
    };
    // A desktop notification sent and not closed yet.
    struct Sent {
        Kind kind;
        QList<ReminderRef> items;
    };

    // True when the notice is taken care of here: held while the desktop says "do not disturb",
    // or sent to the desktop (`show` runs again for the window if that fails). False: the caller
    // shows it on the window.
    bool holdOrSend(Kind kind, const std::function<void()>& show,
                    const std::function<DesktopNotice()>& desktopNotice, QList<ReminderRef> items = {});
    // Whether notices wait now (the desktop says "do not disturb", or has not answered yet).
    bool holding() const;
    void hold(Kind kind, const std::function<void()>& show);
    DesktopNotice textNotification(const QString& text) const;
    // A notification of a list: its header, its lines and the first item's icon; it opens the window.
    DesktopNotice listNotification(const CurrentEventsContent& content) const;
    void releaseHeld();
    void showNextReleased();
    void handleDesktopAction(unsigned int id, const QString& key);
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

    DesktopNotifications* desktop_ = nullptr;
    ReminderActions* reminderActions_ = nullptr;
    // Set while a notice the desktop refused shows on the window instead.
    bool windowOnly_ = false;
    QList<std::pair<Kind, std::function<void()>>> held_;
    QList<std::function<void()>> released_;
    QMap<unsigned int, Sent> sent_;
    unsigned int currentEventsId_ = 0;
    QString activationToken_;
    // The items of the current-events notice on screen, which its answers are about.
    QList<ReminderRef> answeredItems_;
};

} // namespace pinvara
