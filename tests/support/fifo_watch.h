#pragma once

// Runs work that must never open a FIFO and tells whether it did: a watcher opens the FIFO's
// writing end whenever a reader waits on it, which also releases that reader (it reads an empty
// file), so code that wrongly reads the FIFO fails the test instead of hanging it.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinvara::test {

inline bool make_fifo(const QString& path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool fifo_was_opened(const QString& fifo, const std::function<void()>& work)
{
    std::atomic<bool> done{false}, opened{false};
    std::thread watcher([&] {
        const QByteArray name = QFile::encodeName(fifo);
        while (!done) {
            // Succeeds only while a reader has the FIFO open or waits in its open().
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    watcher.join();
    return opened;
}

} // namespace pinvara::test
