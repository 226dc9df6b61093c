/*
 * Reads and sets the Xfce desktop picture with xfconf-query on the xfce4-desktop channel. Both
 * directions first list the channel's properties and keep those ending in /last-image, one per
 * monitor and workspace. current() reads the first one listed, while set() writes every one of
 * them.
 */
#include "platform/linux/desktop_picture_kinds.h"
#include "platform/linux/desktop_tool.h"

#include <QStringList>

namespace pinvara {

namespace {

const QString kXfconf = QStringLiteral("xfconf-query");
const QString kChannel = QStringLiteral("xfce4-desktop");

// Xfce keeps one picture per monitor and workspace ("/backdrop/screen0/monitorX/workspaceN/last-image").
QStringList pictureProperties()
{
    QStringList properties;
    // If the tool is missing or fails, the list comes back empty, which both callers treat as
    // failure.
    const auto listed = desktop_tool::run(kXfconf, {"-c", kChannel, "-l"});
    if (!listed)
        return properties;
    for (const QString& line : listed->split('\n', Qt::SkipEmptyParts)) {
        const QString property = line.trimmed();
        if (property.endsWith(QLatin1String("/last-image")))
            properties << property;
    }
    return properties;
}

class XfceDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return QStringLiteral("Xfce"); }

    std::optional<QString> current() const override
    {
        const QStringList properties = pictureProperties();
        if (properties.isEmpty())
            return std::nullopt;
        const auto value = desktop_tool::run(kXfconf, {"-c", kChannel, "-p", properties.front()});
        if (!value || value->trimmed().isEmpty())
            return std::nullopt;
        return value->trimmed();
    }

    bool set(const QString& path) override
    {
        const QStringList properties = pictureProperties();
        // With no picture property at all, nothing can be set, so the result starts as false.
        bool ok = !properties.isEmpty();
        for (const QString& property : properties)
            ok = desktop_tool::run(kXfconf, {"-c", kChannel, "-p", property, "-s", path}).has_value() && ok;
        return ok;
    }
};

} // namespace

std::unique_ptr<DesktopPicture> make_xfce_desktop_picture()
{
    return std::make_unique<XfceDesktopPicture>();
}

} // namespace pinvara
