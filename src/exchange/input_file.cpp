#include "input_file.h"

#include <QFileInfo>

namespace pinvara {

bool is_regular_file(const QString& path)
{
    // isFile() holds for regular files only: pipes, sockets and devices are "sequential" to Qt.
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace pinvara
