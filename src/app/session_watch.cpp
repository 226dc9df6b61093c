#include "session_watch.h"

#include "core/session_end.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace pinvara {

SessionWatch::SessionWatch(QCoreApplication& app) : app_(app)
{
    app_.installEventFilter(this);
    connect(&app_, &QCoreApplication::aboutToQuit, this, [] { event_loop_ended(); });
}

SessionWatch::~SessionWatch()
{
    app_.removeEventFilter(this);
    set_quit_requested(false);
}

void SessionWatch::desktopAskedToSave()
{
    desktop_asked_to_save();
}

bool SessionWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &app_ && event->type() == QEvent::Quit) {
        set_quit_requested(true);
        // When the quit goes ahead the event loop ends before this runs; when a window refused to
        // close, the program runs on and the request is withdrawn.
        QTimer::singleShot(0, this, [] { set_quit_requested(false); });
    }
    return false;
}

} // namespace pinvara
