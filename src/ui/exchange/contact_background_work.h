#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pinvara {

// Runs `work` on a thread of its own while a modal progress window with `text` keeps the window
// responsive; returns when the work is done. The work must not touch widgets or the database
// connection of the window's thread.
void run_contact_work(QWidget* parent, const QString& text, const std::function<void()>& work);

} // namespace pinvara
