/*
 * Chooses the desktop picture implementation from XDG_CURRENT_DESKTOP. The listed entries are
 * tried in order against known desktop names, and the first match's factory is used.
 * desktop_picture_available runs the same lookup without building anything, so the two always
 * agree.
 */
#include "platform/desktop_picture.h"
#include "platform/linux/desktop_picture_kinds.h"

#include <QStringList>

namespace pinvara {

namespace {

using Maker = std::unique_ptr<DesktopPicture> (*)();

// XDG_CURRENT_DESKTOP is a ":"-separated list, most specific first ("ubuntu:GNOME",
// "X-Cinnamon", "Budgie:GNOME").
Maker makerFor(const QString& entry)
{
    // Matching ignores case and surrounding spaces. With "ubuntu:GNOME", "ubuntu" matches nothing
    // and "GNOME" picks the GNOME factory.
    const QString name = entry.trimmed().toLower();
    if (name == "x-cinnamon" || name == "cinnamon")
        return make_cinnamon_desktop_picture;
    if (name == "mate")
        return make_mate_desktop_picture;
    if (name == "kde")
        return make_kde_desktop_picture;
    if (name == "xfce")
        return make_xfce_desktop_picture;
    if (name == "gnome" || name == "gnome-classic" || name == "gnome-flashback" || name == "unity" ||
        name == "budgie" || name == "pantheon")
        return make_gnome_desktop_picture;
    return nullptr;
}

Maker sessionMaker()
{
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // Empty entries from doubled or trailing colons are skipped. An unset variable yields no
    // entries and so nullptr.
    for (const QString& entry : desktops.split(':', Qt::SkipEmptyParts)) {
        if (Maker maker = makerFor(entry))
            return maker;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<DesktopPicture> desktop_picture_for_session()
{
    const Maker maker = sessionMaker();
    return maker ? maker() : nullptr;
}

bool desktop_picture_available()
{
    return sessionMaker() != nullptr;
}

} // namespace pinvara
