#include "platform/settings_store.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace pinvara;

// Settings written by earlier versions stay where they were: one INI file in the XDG config folder.
TEST(UserSettings, OneIniFileInTheConfigFolder)
{
    const std::unique_ptr<QSettings> store = open_user_settings();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->format(), QSettings::IniFormat);
    EXPECT_EQ(store->fileName(),
              QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Pinvara/Pinvara.ini"));
}
