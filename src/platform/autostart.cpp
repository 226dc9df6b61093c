#include "autostart.h"

#include "core/settings.h"
#include "platform/windowed_program.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pinvara {

bool apply_autostart_setting()
{
    // The entry names `pinvara`, the command users know, when it stands beside this program.
    const QString front = QString::fromStdString(front_program_path());
    const bool beside = front != QCoreApplication::applicationFilePath() && QFileInfo(front).isFile();
    return set_autostart(settings().startup, beside ? front : QCoreApplication::applicationFilePath());
}

} // namespace pinvara
