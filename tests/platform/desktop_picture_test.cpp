/*
 * Tests the Linux desktop picture support: quoting and reading GVariant strings, running helper
 * programs without a shell, picking the desktop from XDG_CURRENT_DESKTOP, and setting the GNOME
 * picture through gsettings. The GNOME test checks the stored keys with its own gsettings call.
 */
#include "platform/desktop_picture.h"
#include "platform/linux/desktop_tool.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// GNOME's real settings tool over GLib's keyfile backend in a temporary folder: the same keys a
// GNOME session reads, without a running desktop.
class GnomeKeyfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        // The desktop list names GNOME, so desktop_picture_for_session picks the GNOME picture.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    void TearDown() override { qunsetenv("XDG_CURRENT_DESKTOP"); }

    // Read back independently of the code under test.
    static QString gsettingsGet(const QString& key)
    {
        QProcess process;
        process.start("gsettings", {"get", "org.gnome.desktop.background", key});
        // Waits at most five seconds; the result is the value as gsettings prints it, quotes
        // included.
        EXPECT_TRUE(process.waitForFinished(5000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST(DesktopTool, GVariantStringsRoundTrip)
{
    const QString tricky = QStringLiteral("/home/a b/it's \\ here.png");
    EXPECT_EQ(desktop_tool::gvariant_string("ab"), "'ab'");
    // Strings are single-quoted with an inner apostrophe escaped by a backslash; reading accepts
    // double quotes and a trailing newline, and gives nothing for an array or empty text.
    EXPECT_EQ(desktop_tool::gvariant_string("it's"), "'it\\'s'");
    EXPECT_EQ(desktop_tool::parse_gvariant_string(desktop_tool::gvariant_string(tricky) + "\n"), tricky);
    EXPECT_EQ(desktop_tool::parse_gvariant_string("\"x\""), "x");
    EXPECT_FALSE(desktop_tool::parse_gvariant_string("@as []").has_value());
    EXPECT_FALSE(desktop_tool::parse_gvariant_string("").has_value());
}

TEST(DesktopTool, ArgumentsAreNeverReadByAShell)
{
    // A shell would expand the variable and the command substitution; echo prints them as given.
    const auto printed = desktop_tool::run("echo", {"$HOME", "$(id)", "a;b"});
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->trimmed(), "$HOME $(id) a;b");
    // A nonzero exit status and a program that cannot be started both give no value.
    EXPECT_FALSE(desktop_tool::run("false", {}).has_value());
    EXPECT_FALSE(desktop_tool::run("no-such-program-here", {}).has_value());
}

TEST(DesktopPictureChoice, FoundFromTheCurrentDesktop)
{
    struct Case {
        const char* desktops;
        const char* name; // empty: none
    } const cases[] = {
        {"ubuntu:GNOME", "GNOME"},
        {"GNOME", "GNOME"},
        {"X-Cinnamon", "Cinnamon"},
        {"MATE", "MATE"},
        {"KDE", "KDE"},
        {"XFCE", "Xfce"},
        {"Budgie:GNOME", "GNOME"},
        {"", ""},
        {"sway", ""},
        {"LXQt", ""},
    };
    for (const Case& c : cases) {
        qputenv("XDG_CURRENT_DESKTOP", c.desktops);
        const auto picture = desktop_picture_for_session();
        // Availability must agree with whether a picture object is made for the same variable.
        EXPECT_EQ(desktop_picture_available(), picture != nullptr) << c.desktops;
        EXPECT_EQ(picture ? picture->name() : QString(), QString(c.name)) << c.desktops;
    }
    qunsetenv("XDG_CURRENT_DESKTOP");
}

TEST_F(GnomeKeyfile, SetsBothLightAndDarkPicturesAndReadsThemBack)
{
    auto desktop = desktop_picture_for_session();
    ASSERT_TRUE(desktop);
    // The path holds a space and an apostrophe, so both the quoting and the URL encoding are
    // exercised.
    const QString path = QDir(dir_.path()).filePath("My Pictures/it's a picture.bmp");
    ASSERT_TRUE(desktop->set(path));
    // gsettings prints a text with an apostrophe between double quotes.
    const QString printed = gsettingsGet("picture-uri");
    ASSERT_TRUE(printed.startsWith('"') && printed.endsWith('"')) << printed.toStdString();
    // The stored value is a file URL; stripping the quotes and converting it back must give the
    // path.
    EXPECT_EQ(QUrl(printed.mid(1, printed.size() - 2)).toLocalFile().toStdString(), path.toStdString());
    // The dark variant key holds the same text.
    EXPECT_EQ(gsettingsGet("picture-uri-dark").toStdString(), printed.toStdString());
    EXPECT_EQ(desktop->current(), path);
}
