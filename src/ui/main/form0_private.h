#pragma once

#include "notify/quiet_gate.h"
#include "ui/main/command_registry.h"
#include "ui/main/form0.h"
#include "ui/main/main_window_scheduler_host.h"
#include "ui/main/main_window_tray_host.h"
#include "ui/main/program_icon_source.h"
#include "ui/main/size_band.h"
#include "ui/main/status_panes.h"

#include <QHash>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QTabBar;

namespace pinvara {
class GatedNotices;
class PasswordWindow;
class ReminderBook;
class SnoozedMenu;
class SearchArea;
} // namespace pinvara

namespace pinvara {

// The main window's widgets and companions, shared by its source files.
class Form0::Private {
public:
    explicit Private(Form0& window) : schedulerHost(window), trayHost(window) {}

    ProgramIconSource icons;
    CommandRegistry commands;
    MainWindowSchedulerHost schedulerHost;
    MainWindowTrayHost trayHost;
    QHash<int, QAction*> actions;
    StatusPanes* panes = nullptr;
    SearchArea* search = nullptr;
    QScrollArea* panelScroll = nullptr;
    SidePanel* panel = nullptr;
    QTabBar* tabs = nullptr;
    ListHost* list = nullptr;
    MonthCalendar* calendar = nullptr;
    Notices* notices = nullptr;
    // Answers to reminders, the quiet-hours gate and the notices the scheduler asks for through it.
    ReminderBook* reminders = nullptr;
    std::unique_ptr<QuietGate> quietGate;
    GatedNotices* gatedNotices = nullptr;
    SnoozedMenu* snoozedMenu = nullptr;
    TrayIcon* tray = nullptr;
    Scheduler* scheduler = nullptr;
    UpcomingList* upcoming = nullptr;
    // The day the upcoming list was last followed for: a calendar left on its month follows today.
    QDate followedDay;
    SizeBand::Kind sizeBand = SizeBand::TooSmall;
    int listsRaise = 0;
    PasswordWindow* passwordWindow = nullptr;
    // Commands from outside that wait for the user password, in the order they came.
    QStringList outsideWaiting;
    bool tipShown = false;
    FeedbackRequest feedback;
};

} // namespace pinvara
