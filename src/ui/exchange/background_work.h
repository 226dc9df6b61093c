#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pinvara {

// Runs `work` on a thread of its own and returns when it is done; meanwhile the window's event
// loop goes on (repaints, timers, queued calls) but holds user input back, so no second command
// starts halfway. The work must not touch widgets or the database connection of the window's
// thread.
void run_off_ui_thread(const std::function<void()>& work);

// The same behind a modal progress window with `text` and no percentage.
void run_contact_work(QWidget* parent, const QString& text, const std::function<void()>& work);

} // namespace pinvara
