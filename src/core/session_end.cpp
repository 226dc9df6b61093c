/*
 * Ends the session in one of two ways, each writing a log footer; a shared flag lets only the
 * first of them have any effect. The exit command calls save_inchideri, releases the single
 * instance, logs lifetime and active time, then asks Qt to quit; the desktop path only logs the
 * lifetime. set_session_release stores the release callback and rearms both flags.
 */
#include "session_end.h"

#include "clock.h"
#include "duration.h"
#include "log.h"
#include "session.h"
#include "settings.h"

#include <QCoreApplication>

namespace pinvara {

namespace {
std::function<void()> releaseInstance;
bool ended = false;
bool quitRequested = false;

const QString kSeparator(55, '=');
} // namespace

void set_session_release(std::function<void()> release)
{
    releaseInstance = std::move(release);
    ended = false;
    quitRequested = false;
}

qint64 session_seconds()
{
    const QDateTime start = session().start;
    // Zero until start-up sets the start time, so an early footer shows no duration.
    return start.isValid() ? start.secsTo(appClock().now()) : 0;
}

void end_session_normal()
{
    if (ended)
        return;
    ended = true;
    save_inchideri();
    if (releaseInstance)
        releaseInstance();
    log(log_line("Shutdown normal - sesiune inchisa"));
    log(log_line("Durata de viata a programului " + format_duration(session_seconds()) +
                 " (din care activ a fost " + format_duration(session().sessionActiveSeconds) + ")"));
    log(kSeparator);
    // Skipped when no application object exists, so the call also works without one.
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

void end_session_by_desktop()
{
    if (ended)
        return;
    ended = true;
    log(log_line("Detectat comanda de shutdown din partea sistemului de operare"));
    log(log_line("Durata de viata a programului " + format_duration(session_seconds())));
    log(kSeparator);
}

void desktop_asked_to_save()
{
    log(log_line("Sistemul de operare a cerut salvarea datelor"));
}

void set_quit_requested(bool requested)
{
    quitRequested = requested;
}

bool quit_requested()
{
    return quitRequested;
}

void event_loop_ended()
{
    end_session_by_desktop();
}

} // namespace pinvara
