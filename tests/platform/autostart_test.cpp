/*
 * Tests the login autostart entry written under the XDG configuration folder: where it goes, the
 * command it runs, and how switching off hides it rather than deleting it.
 */
#include "platform/autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {
QString entryText()
{
    QFile file(autostart_entry_path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class Autostart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_.isValid());
        previous_ = qgetenv("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME points at a fresh temporary folder for each test, so the entry path and
        // every file written land there.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }
    QTemporaryDir config_;
    QByteArray previous_;
};
} // namespace

TEST_F(Autostart, EntryStartsTheProgramWithTheStartupWord)
{
    // A fresh folder has no entry, so autostart starts off.
    EXPECT_FALSE(autostart_enabled());
    ASSERT_TRUE(set_autostart(true, "/opt/pinvara/pinvara"));
    EXPECT_EQ(autostart_entry_path(), config_.path() + "/autostart/pinvara.desktop");
    // The program path is quoted and followed by the startup argument.
    EXPECT_TRUE(entryText().contains("\nExec=\"/opt/pinvara/pinvara\" startup\n"));
    EXPECT_TRUE(entryText().contains("\nHidden=false\n"));
    EXPECT_TRUE(autostart_enabled());
}

TEST_F(Autostart, SwitchingOffKeepsTheEntryHidden)
{
    ASSERT_TRUE(set_autostart(true, "/opt/pinvara/pinvara"));
    ASSERT_TRUE(set_autostart(false, "/opt/pinvara/pinvara"));
    EXPECT_TRUE(QFile::exists(autostart_entry_path()));
    EXPECT_TRUE(entryText().contains("\nHidden=true\n"));
    EXPECT_FALSE(autostart_enabled());
}

TEST_F(Autostart, PathWithReservedCharactersIsQuotedAndEscaped)
{
    ASSERT_TRUE(set_autostart(true, "/home/a b/my \"apps\"/$HOME/100%/pinvara"));
    // Quoted, reserved characters escaped, then backslashes doubled for the string value.
    EXPECT_TRUE(
        entryText().contains("Exec=\"/home/a b/my \\\\\"apps\\\\\"/\\\\$HOME/100%%/pinvara\" startup\n"))
        << entryText().toStdString();
}
