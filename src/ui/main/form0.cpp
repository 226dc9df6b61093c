#include "ui/main/form0.h"

#include "app/hand_over.h"
#include "app/upcoming_list.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/version.h"
#include "engine/dates.h"
#include "notify/desktop_notifications.h"
#include "notify/notices.h"
#include "notify/quiet_gate.h"
#include "notify/reminder_book.h"
#include "notify/scheduler.h"
#include "notify/snoozed_menu.h"
#include "notify/tray_icon.h"
#include "platform/tray_renewal.h"
#include "ui/main/command_table.h"
#include "ui/main/form0_private.h"
#include "ui/main/icons.h"
#include "ui/main/keypad_keys.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"
#include "ui/main/password_window.h"
#include "ui/main/search_area.h"
#include "ui/main/side_panel.h"
#include "ui/main/size_band.h"
#include "ui/main/status_texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace pinvara {

namespace {

// Keeps the side panel's column as wide as its content: the counts of the summary are written
// after the panel is built, and a desktop font larger than ours widens every line, so a width
// fixed once would cut the texts and the calendar on the right.
class PanelWidthKeeper final : public QObject {
public:
    PanelWidthKeeper(QWidget* panel, QScrollArea* scroll) : QObject(scroll), panel_(panel), scroll_(scroll)
    {
        panel->installEventFilter(this);
    }
    void fit()
    {
        const int width = panel_->sizeHint().width();
        scroll_->setMinimumWidth(width + 4);
        scroll_->setMaximumWidth(width + 24);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::LayoutRequest)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* panel_;
    QScrollArea* scroll_;
};

} // namespace

namespace {

Form0* g_instance = nullptr;
QSize g_screenOverride;
std::function<void(int)> g_endHandler;
std::function<bool()> g_trayAvailable;

// The language keys of the tab captions, in tab order.
const char* const kTabCaptions[] = {"tc_in_curand",  "tc_agenda", "tc_aniversari", "tc_sarbatori",
                                    "tc_evenimente", "tc_todo",   "tc_notes"};

// Status bar panes after the message pane: width in pixels at the original font, initial text.
struct PaneInfo {
    StatusPane id;
    int width;
    const char* text;
    bool framed;
};
const PaneInfo kPanes[] = {
    {StatusPane::BeforeClock, 58, "", false}, {StatusPane::Clock, 43, "00:00:00", true},
    {StatusPane::AfterClock, 3, "", false},   {StatusPane::Popups, 18, "POP", true},
    {StatusPane::TrayBlink, 19, "ICO", true}, {StatusPane::Wallpaper, 26, "WALL", true},
    {StatusPane::Corner, 10, " ", false}};

} // namespace

Form0::Form0(QWidget* parent) : QMainWindow(parent), d(std::make_unique<Private>(*this))
{
    g_instance = this;
    setObjectName(QStringLiteral("Form0"));
    setWindowIcon(program_icon(QStringLiteral("ico_negru_final.ico")));
    setWindowTitle(window_caption(app_version()));
    buildStatusBar();
    buildCentralArea();
    buildSearchArea();
    buildHostParts();
    buildCommands();
    buildSidePanel();
    updateCommandStates();
    setAcceptDrops(true);
}

Form0::~Form0()
{
    set_program_commands(nullptr);
    delete d->passwordWindow;
    if (g_instance == this)
        g_instance = nullptr;
}

Form0* Form0::instance()
{
    return g_instance;
}

void Form0::setScreenSizeOverride(const QSize& size)
{
    g_screenOverride = size;
}

void Form0::setProgramEndHandler(std::function<void(int)> handler)
{
    g_endHandler = std::move(handler);
}

void Form0::endProgram(int code)
{
    if (g_endHandler) {
        g_endHandler(code);
        return;
    }
    // A start that cannot go on ends the process at once: the event loop has not begun.
    std::exit(code);
}

void Form0::setTrayAvailability(std::function<bool()> available)
{
    g_trayAvailable = std::move(available);
}

void Form0::notifyProgramEnd()
{
    if (g_endHandler)
        g_endHandler(0);
}

QSize Form0::screenSize() const
{
    if (g_screenOverride.isValid())
        return g_screenOverride;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->size() : QSize(1024, 768);
}

// --- building -------------------------------------------------------------------------------

QAction* Form0::actionFor(int id)
{
    // One action per command id: menus, context menus and shortcuts share it, so the icon, the
    // enabled state and the check mark are the same wherever the command appears.
    QAction*& action = d->actions[id];
    if (!action) {
        action = new QAction(this);
        action->setObjectName(QStringLiteral("cmd_%1").arg(id));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    }
    return action;
}

void Form0::buildCommands()
{
    QElapsedTimer timer;
    timer.start();
    declareCommands();
    set_program_commands(&d->commands);

    struct MenuEntry {
        int order;
        QAction* action;
    };
    QMap<Menu, QList<MenuEntry>> entries;
    auto* keypad = new KeypadKeys(this);
    for (int id : d->commands.ids()) {
        const Command& command = *d->commands.find(id);
        QAction* action = actionFor(id);
        action->setText(*command.text ? QString::fromLatin1(command.text)
                                      : lang(QString::fromLatin1(command.caption)));
        if (*command.icon)
            action->setIcon(program_icon(QString::fromLatin1(command.icon)));
        action->setCheckable(command.checkable);
        if (command.menu.menu != Menu::None)
            entries[command.menu.menu] << MenuEntry{command.menu.order, action};
        if (!command.keys.isEmpty()) {
            action->setShortcut(command.keys);
            action->setShortcutContext(Qt::WindowShortcut);
            // Commands outside the menus need the window to know them for their keys to work.
            addAction(action);
            const QKeyCombination keys = command.keys[0];
            if (keys.keyboardModifiers() == Qt::KeypadModifier)
                keypad->add(keys.key(), action);
        }
    }

    const struct {
        Menu menu;
        const char* caption;
    } menus[] = {{Menu::File, "mn_file"},
                 {Menu::Operations, "mn_operatii"},
                 {Menu::Records, "mn_inregistrari"},
                 {Menu::Settings, "mn_setari"},
                 {Menu::Help, "mn_help"}};
    for (const auto& shown : menus) {
        const QString key = QString::fromLatin1(shown.caption);
        QMenu* menu = menuBar()->addMenu(lang(key));
        menu->setObjectName(key);
        menu->setToolTipsVisible(true);
        QList<MenuEntry> ordered = entries.value(shown.menu);
        std::sort(ordered.begin(), ordered.end(),
                  [](const MenuEntry& a, const MenuEntry& b) { return a.order < b.order; });
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            if (i > 0 && ordered[i].order / 100 != ordered[i - 1].order / 100)
                menu->addSeparator();
            menu->addAction(ordered[i].action);
        }
    }
    log_timed(QStringLiteral("Initializat meniuri"), timer.elapsed());
}

void Form0::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    d->panes = new StatusPanes(this);
    auto* message = new QLabel(bar);
    message->setObjectName(QStringLiteral("pane_0"));
    bar->addWidget(message, 1);
    d->panes->add(StatusPane::Message, message);
    // Empty until a feature reports work of its own there (a sync under way, its summary).
    auto* work = new QLabel(bar);
    work->setObjectName(QStringLiteral("pane_%1").arg(int(StatusPane::Work)));
    bar->addWidget(work);
    d->panes->add(StatusPane::Work, work);
    const QFontMetrics metrics(bar->font());
    for (const PaneInfo& info : kPanes) {
        auto* pane = new QLabel(QString::fromLatin1(info.text), bar);
        pane->setObjectName(QStringLiteral("pane_%1").arg(int(info.id)));
        pane->setAlignment(Qt::AlignCenter);
        // The widths were chosen for a smaller font: keep them as a minimum and fit the text.
        const int textWidth = metrics.horizontalAdvance(QString::fromLatin1(info.text)) + 8;
        pane->setMinimumWidth(std::max(info.width, textWidth));
        if (info.framed)
            pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
        d->panes->add(info.id, pane);
    }
    // The clock changes every second: its pane keeps its place so that only the pane repaints.
    d->panes->holdSize(StatusPane::Clock);
}

void Form0::buildCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    d->panelScroll = new QScrollArea(central);
    d->panelScroll->setObjectName(QStringLiteral("vbx_scroll"));
    d->panelScroll->setAccessibleName(lang(QStringLiteral("acc_panou_lateral")));
    d->panelScroll->setWidgetResizable(true);
    d->panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->panelScroll->setFrameShape(QFrame::NoFrame);
    d->panel = new SidePanel;
    d->panelScroll->setWidget(d->panel);
    layout->addWidget(d->panelScroll);

    auto* right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 4, 0);
    rightLayout->setSpacing(0);
    d->tabs = new QTabBar(right);
    d->tabs->setObjectName(QStringLiteral("tc"));
    d->tabs->setDocumentMode(true);
    d->tabs->setExpanding(false);
    d->tabs->setDrawBase(true);
    // The list icons of the tabs' own items make the strip easier to scan.
    const char* const tabIcons[] = {"balon.ico", "user2.ico", "zodie_leu1.ico", "clopotei.ico",
                                    "event.ico", "task.ico",  "note.ico"};
    for (int i = 0; i < kTabCount; ++i)
        d->tabs->addTab(program_icon(QString::fromLatin1(tabIcons[i])),
                        lang(QString::fromLatin1(kTabCaptions[i])));
    rightLayout->addWidget(d->tabs);
    d->list = new ListHost(right);
    d->list->setObjectName(QStringLiteral("Form1"));
    rightLayout->addWidget(d->list, 1);
    // Shown in the side panel; made here, as it declares commands of its own.
    d->calendar = new MonthCalendar;
    d->calendar->setObjectName(QStringLiteral("grid_calendar"));
    layout->addWidget(right, 1);
    setCentralWidget(central);

    connect(d->tabs, &QTabBar::currentChanged, this, &Form0::onTabBarChanged);
    connect(d->list, &ListHost::listShown, this, [this](int tab) {
        // The host switched lists itself (go to an item): follow it without refilling again.
        const QSignalBlocker block(d->tabs);
        d->tabs->setCurrentIndex(tab);
        selectedTab_ = tab;
    });
    connect(d->list, &ListHost::commandRequested, this,
            [this](int id, const QString& parameter) { execute(id, parameter); });
    connect(d->list, &ListHost::columnWidthsResized, this, [this] {
        if (d->scheduler)
            d->scheduler->markColumnWidthsChanged();
    });
}

void Form0::buildSearchArea()
{
    // At the right end of the menu bar.
    d->search =
        new SearchArea(*d->list, actionFor(cmd::SearchPrevious), actionFor(cmd::SearchNext), menuBar());
    menuBar()->setCornerWidget(d->search, Qt::TopRightCorner);
    connect(d->search, &SearchArea::searchableChanged, this, &Form0::updateCommandStates);
}

void Form0::buildSidePanel()
{
    SidePanel* panel = d->panel;
    const QDate today = appClock().today();
    panel->addGroup(QStringLiteral("SUM"), formateaza_data(today, QStringLiteral("dd mmmm yyyy")),
                    program_icon(QStringLiteral("w_graph.ico")));
    // Provisional captions until the totals are counted; each item wears the icon of its list.
    const struct {
        const char* key;
        const char* icon;
    } totals[] = {{"TCONT", "user2.ico"}, {"TANIV", "balon.ico"}, {"TSARB", "clopotei.ico"},
                  {"TEV", "event.ico"},   {"TNOT", "note.ico"},   {"TTSK", "task.ico"}};
    for (const auto& item : totals)
        panel->addItem(QStringLiteral("SUM"), QString::fromLatin1(item.key), QStringLiteral("..."),
                       program_icon(QString::fromLatin1(item.icon)));

    panel->addGroup(QStringLiteral("BUT"), lang(QStringLiteral("men_comenzi_rapide")),
                    program_icon(QStringLiteral("shortcut.ico")));
    const struct {
        const char* key;
        int id;
    } quick[] = {{"ACON", cmd::NewContact},
                 {"AEVE", cmd::NewEvent},
                 {"AHOL", cmd::NewHoliday},
                 {"ATSK", cmd::NewTask},
                 {"ANOT", cmd::NewNote}};
    for (const auto& item : quick) {
        // A build without the editors shows the quick commands disabled.
        const QAction* action = d->actions.value(item.id);
        panel->addItem(QStringLiteral("BUT"), QString::fromLatin1(item.key),
                       action ? action->text() : QString(), action ? action->icon() : QIcon());
        panel->itemWidget(QString::fromLatin1(item.key))->setEnabled(d->commands.contains(item.id));
    }

    panel->addGroup(QStringLiteral("CAL"), lang(QStringLiteral("men_calendar")),
                    program_icon(QStringLiteral("calendar.ico")));
    panel->addWidgetItem(QStringLiteral("CAL"), QStringLiteral("MODIFIEDPANEL"), d->calendar);
    connect(d->calendar, &MonthCalendar::goToRequested, this, &Form0::focus_obiect);
    connect(d->calendar, &MonthCalendar::commandRequested, this,
            [this](int id, const QString& parameter) { execute(id, parameter); });

    panel->addGroup(QStringLiteral("UPDATE"), lang(QStringLiteral("titlu_updateuri")),
                    program_icon(QStringLiteral("update.ico")));
    panel->addTextItem(QStringLiteral("UPDATE"), QStringLiteral("TXUP"),
                       update_status_text(settings().verifica_vers_noua, settings().ultima_versiune_disp));
    panel->addItem(QStringLiteral("UPDATE"), QStringLiteral("HOME"), lang(QStringLiteral("viziteaza_acasa")),
                   program_icon(QStringLiteral("home.ico")));

    connect(panel, &SidePanel::itemClicked, this, &Form0::executePanelItem);
    const QSize screen = screenSize();
    panel->setGroupShown(QStringLiteral("SUM"), shows_summary_group(screen.width()));
    panel->setItemShown(QStringLiteral("HOME"), shows_home_item(screen.height()));

    (new PanelWidthKeeper(panel, d->panelScroll))->fit();
}

void Form0::buildHostParts()
{
    d->notices = new Notices(appClock(), d->icons, this);
    // The notices of the first moments of a start use the window rather than wait for the
    // desktop's notification service to answer.
    auto* desktop = new DesktopNotifications(QDBusConnection::sessionBus(), this);
    const auto attachDesktop = [this, desktop] { d->notices->setDesktopNotifications(desktop); };
    if (desktop->availability() == DesktopNotifications::Availability::Asking)
        connect(desktop, &DesktopNotifications::availabilityChanged, this, attachDesktop,
                Qt::SingleShotConnection);
    else
        attachDesktop();
    d->reminders = new ReminderBook(appClock(), this);
    d->quietGate = std::make_unique<QuietGate>(appClock());
    d->gatedNotices = new GatedNotices(*d->notices, *d->reminders, *d->quietGate, this);
    d->tray = new TrayIcon(d->icons, d->trayHost, this, g_trayAvailable);
    d->tray->setPeriodicRenewal(tray_icon_needs_renewal());
    d->scheduler = new Scheduler(appClock(), d->schedulerHost, *d->gatedNotices, this);
    buildReminderParts();
    d->scheduler->setTrayIcon(d->tray);
    connect(d->tray, &TrayIcon::commandTriggered, this, [this](int id) { execute(id); });
    connect(d->tray, &TrayIcon::trayMissing, this, [this] {
        // Without a tray the window is the only way back into the program: keep it reachable,
        // and say why it does not hide into the tray.
        d->notices->showNoTray();
        if (isHidden() && !exiting_)
            showMainWindow();
    });
    connect(d->notices, &Notices::showProgramRequested, this, [this] { execute(cmd::ShowProgram); });
    // Before the features above the window subscribe: they may follow the list too.
    d->upcoming = new UpcomingList(appClock(), data_changes(), this);
    connect(d->upcoming, &UpcomingList::changed, this, &Form0::followUpcomingList);
    connect(&data_changes(), &DataChanges::changed, this, &Form0::followDataChange);
}

void Form0::buildReminderParts()
{
    // The answers come from the notice window and from the desktop's notifications alike.
    connect(d->notices, &Notices::reminderAnswered, d->reminders, &ReminderBook::apply);
    d->notices->setReminderActions(d->reminders);
    connect(d->notices, &Notices::showUpcomingRequested, this, [this] {
        execute(cmd::ShowProgram);
        selectTab(0);
    });
    connect(d->reminders, &ReminderBook::openRequested, this, [this] { execute(cmd::ShowProgram); });
    connect(d->reminders, &ReminderBook::tasksChanged, this, [] { announce_data_change(DataKind::Tasks); });
    // The "Snoozed" menu goes before the exit command's group.
    d->snoozedMenu = new SnoozedMenu(*d->reminders, appClock(), this);
    if (QMenu* menu = d->tray->menu()) {
        const QList<QAction*> entries = menu->actions();
        QAction* before = entries.size() >= 2 ? entries[entries.size() - 2] : nullptr;
        menu->insertMenu(before, d->snoozedMenu);
    }
}

void Form0::updateCommandStates()
{
    d->actions[cmd::Mute]->setChecked(muted_);
    d->actions[cmd::OnTop]->setChecked(onTop_);
    // The commands follow the conditions their features gave (the search commands run only with a
    // search text).
    for (auto it = d->actions.cbegin(); it != d->actions.cend(); ++it)
        it.value()->setEnabled(d->commands.isEnabled(it.key()));
}

// --- load -------------------------------------------------------------------------------------

void Form0::load(const SessionStart& start)
{
    if (!seteaza_controale_rezolutie())
        return;
    setWindowTitle(window_caption(app_version()));

    d->tray->load(application_title());
    // The calendar, the status bar, the tray, the soon list and the wallpaper follow the first build.
    const int builds = d->upcoming->rebuilds();
    d->upcoming->rebuild();
    if (d->upcoming->rebuilds() == builds)
        initializeaza_calendar(); // the month is drawn even when the list could not be built
    recount_totals();
    selectTab(0);
    d->scheduler->setReplacedDatabase(start.replacedDatabase);
    d->scheduler->start(session().start.isValid() ? session().start : appClock().now(), screenSize());
    // What came due while the program was off, and the snoozes from before, once the list is built.
    d->gatedNotices->start();

    const QStringList commands = prelucreaza_command_line(start.arguments);

    save_start();
    if (start.startupWord)
        save_autostart();
    decideVisibility(start);
    // After the visibility is decided: with a user password they wait behind the password window.
    for (const QString& command : commands)
        runFromOutside(command);

    // The welcome points at the tray icon: without a tray the notice saying so stays instead.
    if (start.newUserFolder && d->tray->isAvailable())
        d->notices->showWelcome();
    if (start.replacedDatabase)
        d->notices->showImportDone();
    emit loaded(start);
}

void Form0::decideVisibility(const SessionStart& start)
{
    // Hidden at a start with the desktop only when the tray can bring the program back.
    if (start.startupWord && settings().minimize && d->tray->isAvailable()) {
        log(log_line(QStringLiteral("Fereastra programului nu e afisata (din cauza setarilor)")));
        return;
    }
    if (userPasswordSet()) {
        showPasswordWindow();
        return;
    }
    show();
    log(log_line(QStringLiteral("Afisat fereastra program")));
    seteaza_bara_status();
}

QStringList Form0::prelucreaza_command_line(const QStringList& arguments) const
{
    QStringList commands;
    QString line = arguments.join(QLatin1Char(' ')).trimmed();
    if (line.isEmpty())
        return commands;
    const QString tail = line.right(5).toLower();
    if (tail == QLatin1String(".pvd\"") || tail == QLatin1String(".pvh\"") || tail == QLatin1String(".ics\""))
        line = line.mid(1, line.size() - 2);
    if (QFileInfo(line).isFile()) {
        const QString lower = line.toLower();
        if (lower.endsWith(QLatin1String(".pvd"))) {
            log(log_line(QStringLiteral("Gasit parametru import PVD: '") + loggable_text(line) +
                         QLatin1Char('\'')));
            commands << QFileInfo(line).absoluteFilePath();
        } else if (lower.endsWith(QLatin1String(".pvh"))) {
            log(log_line(QStringLiteral("Gasit parametru import PVH: '") + loggable_text(line) +
                         QLatin1Char('\'')));
            commands << QFileInfo(line).absoluteFilePath();
        } else if (lower.endsWith(QLatin1String(".ics"))) {
            log(log_line(QStringLiteral("Gasit parametru import ICS: '") + loggable_text(line) +
                         QLatin1Char('\'')));
            commands << QFileInfo(line).absoluteFilePath();
        }
    }
    if (has_argument(arguments, QStringLiteral("note")))
        commands << QStringLiteral("note");
    return commands;
}

void Form0::handleHandOver(const QString& command)
{
    log(QStringLiteral("link > ") + loggable_text(command));
    runFromOutside(command);
}

bool Form0::outsideCommandWaitsForPassword(const QString& command) const
{
    if (!userPasswordSet())
        return false;
    // An archive replaces the data and a calendar adds many rows: both wait even with the window shown.
    return !isVisible() || command.endsWith(QLatin1String(".pvd"), Qt::CaseInsensitive) ||
           command.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

void Form0::runFromOutside(const QString& command)
{
    if (outsideCommandWaitsForPassword(command)) {
        d->outsideWaiting << command;
        showPasswordWindow();
        return;
    }
    runOutsideCommand(command);
}

QStringList Form0::waitingForPassword() const
{
    return d->outsideWaiting;
}

void Form0::runOutsideCommand(const QString& command)
{
    if (command == QLatin1String("show")) {
        showMainWindow();
        save_click_intern();
    } else if (command == QLatin1String("note")) {
        execute(cmd::NewNote);
    } else if (command.endsWith(QLatin1String(".pvh"), Qt::CaseInsensitive)) {
        execute(cmd::ImportPvh, command);
    } else if (command.endsWith(QLatin1String(".pvd"), Qt::CaseInsensitive)) {
        execute(cmd::ImportArchive, command);
    } else if (command.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive)) {
        execute(cmd::ImportIcs, command);
    }
}

bool Form0::seteaza_controale_rezolutie()
{
    QElapsedTimer timer;
    timer.start();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screen = screenSize();
    bool taskbarReserved = false;
    if (shown && !g_screenOverride.isValid())
        taskbarReserved = shown->availableGeometry().height() < shown->geometry().height();
    const SizeBand band = choose_size_band(screen.height(), taskbarReserved);
    d->sizeBand = band.kind;
    if (band.kind == SizeBand::TooSmall) {
        MessageBox::critical(nullptr, lang(QStringLiteral("err_rez_prea_mica")));
        endProgram(1);
        return false;
    }
    // The band sizes were laid out for a small 8-point interface font; with the larger fonts of
    // today's desktops the same layout needs proportionally more room, within the screen's free
    // area. The lists' column widths grow alike.
    const double fontScale = interface_font_scale(fontMetrics().height());
    d->list->setColumnScale(fontScale);
    QSize size = band.windowSize * fontScale;
    // Wide enough for the side panel and all seven tabs side by side.
    size.setWidth(std::max(size.width(), d->panelScroll->maximumWidth() + d->tabs->sizeHint().width() + 16));
    if (shown && !g_screenOverride.isValid())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
    d->listsRaise = band.listsRaise;
    log_timed(band.logText, timer.elapsed());
    if (band.centre && shown) {
        const QRect area = g_screenOverride.isValid() ? QRect(QPoint(0, 0), screen) : shown->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // A position the user chose on this screen size wins over the band's default.
    WindowGeometry current{geometry(), screen, false};
    const WindowGeometry stored = seteaza_pozitie_fereastra(current);
    if (stored.rect.isValid() && stored.rect != current.rect)
        setGeometry(stored.rect);
    if (stored.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// --- parts ------------------------------------------------------------------------------------

void Form0::setFeedbackRequest(FeedbackRequest request)
{
    d->feedback = std::move(request);
}

const Form0::FeedbackRequest& Form0::feedbackRequest() const
{
    return d->feedback;
}

QAction* Form0::commandAction(int id) const
{
    return d->actions.value(id);
}

bool Form0::isCommandEnabled(int id) const
{
    QAction* action = commandAction(id);
    return action ? action->isEnabled() : d->commands.isEnabled(id);
}

ListHost* Form0::listHost() const
{
    return d->list;
}
MonthCalendar* Form0::calendar() const
{
    return d->calendar;
}
SidePanel* Form0::sidePanel() const
{
    return d->panel;
}
TrayIcon* Form0::trayIcon() const
{
    return d->tray;
}
Scheduler* Form0::scheduler() const
{
    return d->scheduler;
}
Notices* Form0::notices() const
{
    return d->notices;
}
ReminderBook* Form0::reminderBook() const
{
    return d->reminders;
}
QuietGate* Form0::quietGate() const
{
    return d->quietGate.get();
}
UpcomingList* Form0::upcomingList() const
{
    return d->upcoming;
}

QString Form0::paneText(StatusPane pane) const
{
    return d->panes->shownText(pane);
}

void Form0::setPaneText(StatusPane pane, const QString& text)
{
    d->panes->setText(pane, text);
}

int Form0::paneTextChanges() const
{
    return d->panes->labelUpdates();
}

int Form0::displayedMonth() const
{
    return d->calendar->displayedMonth();
}
int Form0::displayedYear() const
{
    return d->calendar->displayedYear();
}

void Form0::selectTab(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    if (d->tabs->currentIndex() != index)
        d->tabs->setCurrentIndex(index); // fills through onTabBarChanged
    else
        onTabBarChanged(index);
}

void Form0::onTabBarChanged(int index)
{
    QElapsedTimer timer;
    timer.start();
    selectedTab_ = index;
    d->list->showList(index);
    d->search->countAgain();
    log_timed(QStringLiteral("Grid Mode ") + QString::number(index), timer.elapsed());
    emit tabChanged(index);
}

} // namespace pinvara
