#pragma once

#include "ui/main/form0.h"
#include "ui/main/program_icon_source.h"
#include "ui/main/size_band.h"

#include <QHash>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTabBar;

namespace pinvara {
class PasswordWindow;
}

namespace pinvara {

// The main window's widgets and companions, shared by its source files.
class Form0::Private {
public:
    ProgramIconSource icons;
    QHash<int, QAction*> actions;
    QHash<int, QLabel*> panes;
    QLineEdit* searchBox = nullptr;
    QLabel* searchResult = nullptr;
    QScrollArea* panelScroll = nullptr;
    SidePanel* panel = nullptr;
    QTabBar* tabs = nullptr;
    ListHost* list = nullptr;
    MonthCalendar* calendar = nullptr;
    Notices* notices = nullptr;
    TrayIcon* tray = nullptr;
    Scheduler* scheduler = nullptr;
    SizeBand::Kind sizeBand = SizeBand::TooSmall;
    int listsRaise = 0;
    PasswordWindow* passwordWindow = nullptr;
    bool tipShown = false;
};

} // namespace pinvara
