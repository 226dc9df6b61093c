/*
 * Reads and sets the desktop wallpaper through SystemParametersInfoW, converting between Qt's
 * forward slashes and native separators. desktop_picture_for_session always returns this backend,
 * and desktop_picture_available always reports true.
 */
#include "platform/desktop_picture.h"

#include <QDir>

#include <windows.h>

namespace pinvara {

namespace {

class WindowsDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return QStringLiteral("Windows"); }

    std::optional<QString> current() const override
    {
        wchar_t path[MAX_PATH] = {};
        // A failed call, or an empty path when no wallpaper is set, gives nullopt.
        if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0) || path[0] == 0)
            return std::nullopt;
        return QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }

    bool set(const QString& path) override
    {
        std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        // The flags store the change in the user profile and broadcast it, so running programs see
        // the new picture.
        return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, native.data(),
                                     SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) != 0;
    }
};

} // namespace

std::unique_ptr<DesktopPicture> desktop_picture_for_session()
{
    return std::make_unique<WindowsDesktopPicture>();
}

bool desktop_picture_available()
{
    return true;
}

} // namespace pinvara
