#pragma once

#include <QString>

namespace pinvara {

// True for a regular file, or a link to one. Every file the program imports or restores is read
// only when it is: a FIFO or a device would block the read forever (or never end), and a folder
// cannot be read at all.
bool is_regular_file(const QString& path);

} // namespace pinvara
