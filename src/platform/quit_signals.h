#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pinvara {

// The system's requests to stop (SIGTERM from a logout or a service manager, SIGINT from the
// terminal, SIGHUP when the terminal goes away) end the program the way its exit command does: the
// handler only notes the signal, and `quit` runs later on the event loop with the signal's number,
// where saving and closing are safe. Without such signals (Windows) it watches nothing.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void(int signal)> quit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the signals are watched (false on systems without them, or when the pipe failed).
    bool watching() const;

private:
    std::function<void(int)> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace pinvara
