#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace pinvara {

// The picture on the user's desktop, read and set through the running desktop's own settings or
// tools. One implementation per desktop; the rest of the program only sees this interface.
class DesktopPicture {
public:
    virtual ~DesktopPicture() = default;
    // The desktop's name as shown in the log ("GNOME", "KDE", ...).
    virtual QString name() const = 0;
    // The local path of the current picture; nothing when it cannot be told or is no local file.
    virtual std::optional<QString> current() const = 0;
    // Makes the file the desktop picture (both light and dark where the desktop keeps two).
    virtual bool set(const QString& path) = 0;
};

// The implementation for the desktop named by XDG_CURRENT_DESKTOP (its first recognised entry);
// nullptr where no supported desktop is running, and the wallpaper is then not available.
std::unique_ptr<DesktopPicture> desktop_picture_for_session();

// Whether desktop_picture_for_session() would find a desktop (the options dialog asks).
bool desktop_picture_available();

} // namespace pinvara
