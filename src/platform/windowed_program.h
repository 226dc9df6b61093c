#pragma once

#include <string>

namespace pinvara {

// The terminal front `pinvara`, the terminal tool and the windowed program live in one folder; the
// front hands every start that is not a terminal command over to the windowed program, and every
// terminal command it does not answer itself to the terminal tool. Nothing here uses Qt.

// The windowed program beside the running executable. `argv0` is used only where the system
// cannot name the running file itself.
std::string windowed_program_path(const char* argv0);

// The front `pinvara` beside the running executable: what the desktop starts at login, as a user
// would.
std::string front_program_path();

// Replaces the running process with the windowed program beside it, with the same arguments
// (argv[0] included): the process id, the standard streams and the environment stay, so whoever
// started `pinvara` waits for and signals the window's process. Returns only when the program could
// not be started; errno says why.
void start_windowed_program(char** argv);

// The same for the terminal tool `pinvara-tool`, which answers every terminal command with Qt Core.
std::string terminal_tool_path(const char* argv0);
void start_terminal_tool(char** argv);

} // namespace pinvara
