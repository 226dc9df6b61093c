#include "ui/main/form0.h"

#include "core/clock.h"

#include <QAction>
#include <QCloseEvent>

namespace pinvara {

namespace {
Form0* g_instance = nullptr;
}

class Form0::Private {
public:
    QHash<int, QAction*> actions;
};

Form0::Form0(QWidget* parent) : QMainWindow(parent), d(std::make_unique<Private>())
{
    g_instance = this;
    const QDate today = appClock().today();
    displayedMonth_ = today.month();
    displayedYear_ = today.year();
}

Form0::~Form0()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Form0* Form0::instance() { return g_instance; }

void Form0::load(const SessionStart&) { show(); }

void Form0::handleHandOver(const QString& command)
{
    if (command == QLatin1String("show"))
        showFromTray();
}

void Form0::execute(int, const QString&) {}

QAction* Form0::commandAction(int id) const { return d->actions.value(id); }

bool Form0::isCommandEnabled(int id) const
{
    QAction* action = commandAction(id);
    return action && action->isEnabled();
}

void Form0::executePanelItem(const QString&) {}

void Form0::selectTab(int index)
{
    selectedTab_ = index;
    emit tabChanged(index);
}

void Form0::refresh_after_change() {}
void Form0::seteaza_bara_status() {}
void Form0::setSessionClockText(const QString&) {}
void Form0::initializeaza_calendar() {}
void Form0::focus_obiect(const QString&) {}
void Form0::recount_totals() {}

void Form0::showFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void Form0::exitProgram() { close(); }

void Form0::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void Form0::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

} // namespace pinvara
