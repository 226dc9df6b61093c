#pragma once

// A whole user and a main window (800 x 600 screen, a tray) for the options and wallpaper tests,
// with GNOME's real settings tool over GLib's keyfile backend in a temporary folder.
#include "core/language.h"
#include "core/session.h"
#include "support/test_environment.h"
#include "ui/main/form0.h"

#include <QDateTime>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace pinvara::test {

// Before the first window: the settings tool and the autostart entry stay in `configHome`.
inline void use_gnome_keyfile_settings(const QString& configHome)
{
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
}

// Read and written independently of the code under test.
inline QString gsettings_picture()
{
    QProcess process;
    process.start("gsettings", {"get", "org.gnome.desktop.background", "picture-uri"});
    process.waitForFinished(5000);
    const QString printed = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return QUrl(printed.mid(1, printed.size() - 2)).toLocalFile();
}

inline bool set_gsettings_picture(const QString& path)
{
    return QProcess::execute("gsettings", {"set", "org.gnome.desktop.background", "picture-uri",
                                           "'" + QUrl::fromLocalFile(path).toString() + "'"}) == 0;
}

struct OptionsWindowFixture {
    explicit OptionsWindowFixture(QSize screen = QSize(800, 600))
    {
        if (!load_language(QStringLiteral("english.xml"), nullptr))
            qFatal("no language");
        Form0::setScreenSizeOverride(screen);
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
        session().start = QDateTime::currentDateTime();
    }
    ~OptionsWindowFixture()
    {
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
    }
    Form0& createAndLoad()
    {
        window = std::make_unique<Form0>();
        window->load(SessionStart());
        return *window;
    }

    TestEnvironment env;
    std::unique_ptr<Form0> window;
};

} // namespace pinvara::test
