/*
 * Builds the program title and the version texts from the major, minor and patch numbers.
 */
#include "version.h"

namespace pinvara {

QString app_title()
{
    return QStringLiteral("Pinvara");
}

QString app_version()
{
    return QString("%1.%2.%3")
        .arg(PINVARA_VERSION_MAJOR)
        .arg(PINVARA_VERSION_MINOR)
        .arg(PINVARA_VERSION_PATCH);
}

// The patch number is shown as the build number.
QString app_version_line()
{
    return QString("Versiunea %1.%2 (build %3)")
        .arg(PINVARA_VERSION_MAJOR)
        .arg(PINVARA_VERSION_MINOR)
        .arg(PINVARA_VERSION_PATCH);
}

} // namespace pinvara
