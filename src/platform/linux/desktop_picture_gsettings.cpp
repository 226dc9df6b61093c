#include "platform/linux/desktop_picture_kinds.h"
#include "platform/linux/desktop_tool.h"

#include <QStringList>
#include <QUrl>

namespace pinvara {

namespace {

const QString kGsettings = QStringLiteral("gsettings");

// One schema with its picture keys; the first key is the one read. GNOME keeps a second picture
// for its dark style, and both must change or the dark style keeps showing the old one.
class GSettingsDesktopPicture final : public DesktopPicture {
public:
    GSettingsDesktopPicture(QString name, QString schema, QStringList keys, bool keysAreUris)
        : name_(std::move(name)), schema_(std::move(schema)), keys_(std::move(keys)), uris_(keysAreUris)
    {
    }

    QString name() const override { return name_; }

    std::optional<QString> current() const override
    {
        const auto printed = desktop_tool::run(kGsettings, {"get", schema_, keys_.front()});
        if (!printed)
            return std::nullopt;
        const auto value = desktop_tool::parse_gvariant_string(*printed);
        if (!value || value->isEmpty())
            return std::nullopt;
        if (!uris_)
            return *value;
        const QUrl url(*value);
        if (!url.isLocalFile())
            return std::nullopt;
        return url.toLocalFile();
    }

    bool set(const QString& path) override
    {
        const QString value = uris_ ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
        bool first = true;
        bool ok = true;
        for (const QString& key : keys_) {
            const bool done =
                desktop_tool::run(kGsettings, {"set", schema_, key, desktop_tool::gvariant_string(value)})
                    .has_value();
            // Only the main key counts: an older GNOME has no dark key.
            if (first)
                ok = done;
            first = false;
        }
        return ok;
    }

private:
    QString name_;
    QString schema_;
    QStringList keys_;
    bool uris_;
};

} // namespace

std::unique_ptr<DesktopPicture> make_gnome_desktop_picture()
{
    return std::make_unique<GSettingsDesktopPicture>("GNOME", "org.gnome.desktop.background",
                                                     QStringList{"picture-uri", "picture-uri-dark"}, true);
}

std::unique_ptr<DesktopPicture> make_cinnamon_desktop_picture()
{
    return std::make_unique<GSettingsDesktopPicture>("Cinnamon", "org.cinnamon.desktop.background",
                                                     QStringList{"picture-uri"}, true);
}

std::unique_ptr<DesktopPicture> make_mate_desktop_picture()
{
    return std::make_unique<GSettingsDesktopPicture>("MATE", "org.mate.background",
                                                     QStringList{"picture-filename"}, false);
}

} // namespace pinvara
