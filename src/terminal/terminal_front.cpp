// pinvara: the command users type. It loads no Qt: the agenda, month and holidays commands are answered here
// when it can answer them exactly as the terminal tool would; every other terminal command goes to
// `pinvara-tool` and every other start to `pinvara-window`, which take this process over.
#include "platform/windowed_program.h"
#include "terminal/quick_upcoming.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Our own options start with "--"; Qt's (-platform, -session) and the hand-over words go to the
// windowed program.
bool asksForTool(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            return true;
    }
    return false;
}

// Still here after a hand-over: the program is missing or cannot be run. The system's own words say
// why, after the file that was tried.
int cannotStart(const std::string& program)
{
    const int error = errno;
    std::fprintf(stderr, "pinvara: %s: %s\n", program.c_str(), std::strerror(error));
    return 127;
}

} // namespace

int main(int argc, char** argv)
{
    if (!asksForTool(argc, argv)) {
        pinvara::start_windowed_program(argv);
        return cannotStart(pinvara::windowed_program_path(argv[0]));
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> out = pinvara::quick_upcoming_answer(arguments)) {
        // A reader that stops early (| head) may end the process here, as it may the tool's.
        std::fwrite(out->data(), 1, out->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    pinvara::start_terminal_tool(argv);
    return cannotStart(pinvara::terminal_tool_path(argv[0]));
}
