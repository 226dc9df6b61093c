#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pinvara {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// The pipe from the handler to the event loop; one watcher per process.
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls here: one byte, the signal's number, into the pipe.
void noteSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void restoreDefaults()
{
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> quit) : quit_(std::move(quit))
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        unsigned char byte = 0;
        int last = 0;
        // A second signal before the first was handled changes nothing: the program is ending.
        while (::read(g_pipe[0], &byte, 1) == 1)
            last = byte;
        if (last != 0 && quit_)
            quit_(last);
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    restoreDefaults();
    notifier_.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool QuitSignals::watching() const
{
    return notifier_ != nullptr;
}

} // namespace pinvara
