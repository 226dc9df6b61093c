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

// A desktop asks running programs to save their data before a logout and also for a checkpoint of
// the session; the user may still cancel the logout. The request is logged and ends nothing.
void desktop_asked_to_save();

// The application is asked to quit (the exit command, or the desktop ending the session). While the
// request stands, the main window lets itself be closed instead of hiding; a request that another
// window refused is withdrawn.
void set_quit_requested(bool requested);
bool quit_requested();

// The event loop has ended for good: unless the exit command ended the session, the desktop did,
// and its footer is written. Only this marks a session ended by the desktop.
void event_loop_ended();

// What end_session_normal gives up (start-up registers the single-instance release).
void set_session_release(std::function<void()> release);

// Seconds since start-up began.
qint64 session_seconds();

} // namespace pinvara
