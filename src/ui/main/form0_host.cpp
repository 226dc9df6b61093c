// The main window's refreshes, its status bar, the work it does for the scheduler and the tray,
// hiding and the exit path.
#include "ui/main/form0.h"

#include "app/hand_over.h"
#include "app/upcoming_list.h"
#include "core/clock.h"
#include "core/duration.h"
#include "core/language.h"
#include "core/log.h"
#include "core/session_end.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/upcoming.h"
#include "notify/notices.h"
#include "notify/scheduler.h"
#include "notify/tray_icon.h"
#include "notify/tray_warning_window.h"
#include "records/upcoming_row.h"
#include "records/usage_time.h"
#include "store/connection.h"
#include "ui/main/command_table.h"
#include "ui/main/form0_private.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/month_calendar.h"
#include "ui/main/password_window.h"
#include "ui/main/side_panel.h"
#include "ui/main/status_texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace pinvara {

void Form0::initializeaza_calendar()
{
    try {
        d->calendar->refresh();
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la desenarea calendarului: ") + QString::fromUtf8(error.what())));
    }
}

void Form0::refresh_after_change()
{
    DataChanges& changes = data_changes();
    changes.announce(DataKind::Everything);
    changes.flush();
}

void Form0::followUpcomingList()
{
    const QDate day = d->upcoming->day();
    // A calendar left on the month of the day before moves on with today (31 December at midnight
    // shows January); one the user turned to another month stays there.
    const QDate before = std::exchange(d->followedDay, day);
    if (before.isValid() && day.isValid() && (before.month() != day.month() || before.year() != day.year()) &&
        d->calendar->displayedMonth() == before.month() && d->calendar->displayedYear() == before.year())
        d->calendar->showMonth(day.month(), day.year());
    initializeaza_calendar();
    seteaza_bara_status();
    if (d->tray)
        d->tray->ref_lst(day);
    d->notices->followUpcomingList();
    d->list->refreshList(kTabSoon);
    d->scheduler->setCalendarDay(day);
}

void Form0::followDataChange(DataKinds kinds)
{
    Q_UNUSED(kinds); // every kind is counted, and the title shows today's date
    recount_totals();
}

void Form0::recount_totals()
{
    try {
        Database& db = open_database();
        Totals totals = totaluri(db);
        const bool empty = totals.contacts == 0 && totals.holidays == 0 && totals.events == 0 &&
                           totals.tasks == 0 && totals.notes == 0;
        // The count says what the events list shows, which may leave the past one-off events out.
        if (settings().ascunde_ev_vechi)
            totals.events = shown_event_count(db, appClock().today(), true);
        for (const auto& [key, caption] : totaluri_captions(totals))
            d->panel->setItemText(key, caption);
        d->scheduler->setEmptyData(empty);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la numararea inregistrarilor: ") +
                     QString::fromUtf8(error.what())));
    }
    d->panel->setGroupTitle(QStringLiteral("SUM"),
                            formateaza_data(appClock().today(), QStringLiteral("dd mmmm yyyy")));
}

void Form0::seteaza_bara_status()
{
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    try {
        count = count_curent(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea listei curente: ") + QString::fromUtf8(error.what())));
    }
    statusText_ = upcoming_count_text(count);
    d->panes->setText(StatusPane::Message, statusText_);
    const Settings& s = settings();
    d->panes->setText(StatusPane::Popups, s.popup_evenimente ? QStringLiteral("POP") : QString());
    d->panes->setText(StatusPane::TrayBlink, s.clip_azi ? QStringLiteral("ICO") : QString());
    d->panes->setText(StatusPane::Wallpaper, s.wallpaper ? QStringLiteral("WALL") : QString());
    log_timed(QStringLiteral("Setat bara status"), timer.elapsed());
}

// --- the scheduler's and the tray's work ---------------------------------------------------------

void Form0::showRunningTime(qint64 secondsSinceStart)
{
    d->panes->setText(StatusPane::Clock, format_duration(secondsSinceStart));
    d->panes->setText(StatusPane::Message, statusText_);
}

bool Form0::userPasswordSet() const
{
    return !settings().user_password.isEmpty();
}

void Form0::showPasswordWindow()
{
    if (!d->passwordWindow) {
        d->passwordWindow = new PasswordWindow(nullptr);
        d->passwordWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(d->passwordWindow, &PasswordWindow::accepted, this, [this] {
            showMainWindow();
            log(log_line(QStringLiteral("Afisat fereastra program")));
            for (const QString& command : std::exchange(d->outsideWaiting, {}))
                runOutsideCommand(command);
        });
        // Whoever could not give the password gets nothing of what was asked from outside.
        connect(d->passwordWindow, &PasswordWindow::cancelled, this, [this] {
            const QStringList dropped = std::exchange(d->outsideWaiting, {});
            for (const QString& command : dropped)
                log(log_line(QStringLiteral("Comanda renuntata fara parola: '") + loggable_text(command) +
                             QLatin1Char('\'')));
        });
    }
    d->passwordWindow->ask();
}

void Form0::showMainWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    seteaza_bara_status();
}

void Form0::showFromTray()
{
    if (userPasswordSet() && !isVisible()) {
        showPasswordWindow();
        return;
    }
    const bool wasHidden = !isVisible();
    showMainWindow();
    if (wasHidden)
        save_click();
}

// --- hiding and the end -----------------------------------------------------------------------------

void Form0::hideMainWindow()
{
    // Without a tray a hidden window could not be reached again: it goes to the task bar instead.
    if (d->tray && !d->tray->isAvailable())
        showMinimized();
    else
        hide();
}

namespace {

// The calendar files of a drag, as local paths.
QStringList droppedCalendars(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            paths << url.toLocalFile();
    return paths;
}

} // namespace

void Form0::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedCalendars(event->mimeData()).isEmpty() && command_available(cmd::ImportIcs))
        event->acceptProposedAction();
}

void Form0::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedCalendars(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& path : paths)
        execute(cmd::ImportIcs, path);
}

void Form0::closeEvent(QCloseEvent* event)
{
    // The application quitting (the exit command, or the desktop session ending) closes every window.
    if (exiting_ || quit_requested()) {
        event->accept();
        return;
    }
    event->ignore();
    hideMainWindow();
    log(log_line(QStringLiteral("Fereastrea principala ascunsa")));
    if (d->tray && d->tray->isAvailable())
        TrayWarningWindow::showIfWanted(nullptr);
}

void Form0::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
}

void Form0::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The clock pane is not kept while the window is hidden: it is brought up to date now.
    if (d->scheduler)
        d->scheduler->refreshRunningTime();
}

void Form0::exitProgram()
{
    if (exiting_)
        return;
    exiting_ = true;
    // The tray icon goes first, so that no click reaches a program that is ending.
    d->scheduler->stop();
    // What the timers would have saved later: the part of a minute since the last usage update and
    // the window's place.
    log_usage_seconds(d->scheduler->usageSecondsNotLogged(appClock().now()));
    if (isVisible() && !isMinimized())
        salveaza_pozitie_fereastra(d->schedulerHost.mainWindowGeometry());
    d->scheduler->setTrayIcon(nullptr);
    delete d->tray;
    d->tray = nullptr;
    if (d->list->columnWidthsChanged())
        d->list->saveColumnWidths();
    end_session_normal();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    close();
    notifyProgramEnd();
}

} // namespace pinvara
