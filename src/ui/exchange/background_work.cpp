/*
 * Runs work on a new thread while the caller waits in a local event loop that skips user input.
 */
#include "background_work.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace pinvara {

void run_off_ui_thread(const std::function<void()>& work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() ensures the thread has ended before unique_ptr deletes it.
    thread->wait();
}

void run_contact_work(QWidget* parent, const QString& text, const std::function<void()>& work)
{
    // A maximum of 0 shows a busy indicator, not a percentage.
    QProgressDialog progress(text, QString(), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300); // quick work finishes before the window would flash
    progress.setCancelButton(nullptr);
    run_off_ui_thread(work);
}

} // namespace pinvara
