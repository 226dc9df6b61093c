#include "platform/windowed_program.h"

#include <climits>
#include <unistd.h>

namespace pinvara {

namespace {
constexpr const char* kWindowedProgram = "pinvara-window";
constexpr const char* kFrontProgram = "pinvara";
constexpr const char* kTerminalTool = "pinvara-tool";

std::string folder_of(const std::string& file)
{
    const std::string::size_type slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// The folder of the running executable, with a slash at its end.
std::string own_folder(const char* argv0)
{
    // The kernel names the running file itself, with every symbolic link resolved, so a link to
    // `pinvara` from a folder on PATH still finds the program beside the real file.
    char self[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self);
    std::string running;
    if (size > 0 && size < ssize_t(sizeof self))
        running.assign(self, size_t(size));
    else if (argv0)
        running = argv0;
    std::string folder = folder_of(running);
    if (folder != "/")
        folder += '/';
    return folder;
}
} // namespace

std::string windowed_program_path(const char* argv0)
{
    return own_folder(argv0) + kWindowedProgram;
}

std::string front_program_path()
{
    return own_folder(nullptr) + kFrontProgram;
}

void start_windowed_program(char** argv)
{
    const std::string program = windowed_program_path(argv[0]);
    execv(program.c_str(), argv);
}

std::string terminal_tool_path(const char* argv0)
{
    return own_folder(argv0) + kTerminalTool;
}

void start_terminal_tool(char** argv)
{
    const std::string program = terminal_tool_path(argv[0]);
    execv(program.c_str(), argv);
}

} // namespace pinvara
