/*
 * Reads and sets the KDE Plasma desktop picture. current() scans Plasma's applet configuration
 * file line by line for the image wallpaper's group and returns the first picture found. set()
 * instead hands the path to plasma-apply-wallpaperimage through desktop_tool::run. Reading and
 * writing therefore go through different means.
 */
#include "platform/linux/desktop_picture_kinds.h"
#include "platform/linux/desktop_tool.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace pinvara {

namespace {

class KdeDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return QStringLiteral("KDE"); }

    // Plasma keeps each desktop's picture as "Image=" in the image wallpaper's group of its applet
    // configuration; the first one found is the main screen's.
    std::optional<QString> current() const override
    {
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath("plasma-org.kde.plasma.desktop-appletsrc");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::nullopt;
        QTextStream in(&file);
        bool inImageGroup = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Every group header resets the flag. An Image= line counts only while the latest
            // header ends with the image wallpaper's General group.
            if (line.startsWith('[')) {
                inImageGroup = line.endsWith(QLatin1String("[Wallpaper][org.kde.image][General]"));
                continue;
            }
            if (inImageGroup && line.startsWith(QLatin1String("Image="))) {
                const QString value = line.mid(6);
                const QUrl url(value);
                // The value is normally a file URL. Anything that is not a local file URL is
                // returned exactly as written.
                return url.isLocalFile() ? url.toLocalFile() : value;
            }
        }
        return std::nullopt;
    }

    bool set(const QString& path) override
    {
        // Success only means the tool started and exited with code 0 within the timeout; what it
        // printed is ignored.
        return desktop_tool::run(QStringLiteral("plasma-apply-wallpaperimage"), {path}).has_value();
    }
};

} // namespace

std::unique_ptr<DesktopPicture> make_kde_desktop_picture()
{
    return std::make_unique<KdeDesktopPicture>();
}

} // namespace pinvara
