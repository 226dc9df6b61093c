#pragma once

#include <QtGlobal>

#include <functional>

namespace pinvara {

// The exit command (main window or tray menu; the caller removes its tray icon first): adds one to
// nr_inchideri, gives the single instance up, writes the session footer and asks the application
// to quit. The session can end only once.
void end_session_normal();

// The desktop session ends (logout, shutdown): writes the shorter footer; the close proceeds.
void end_session_by_desktop();

// What end_session_normal gives up (start-up registers the single-instance release).
void set_session_release(std::function<void()> release);

// Seconds since start-up began.
qint64 session_seconds();

} // namespace pinvara
