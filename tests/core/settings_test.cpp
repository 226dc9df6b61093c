#include "core/registry.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pinvara;

// An empty settings store (a file written by hand, or a store that lost values): no field is ever
// the store's "Not Found" answer, and the folder and language the program builds paths from take
// their defaults.
TEST(ReadSettings, MissingValuesNeverBecomeTheNotFoundText)
{
    test::TestEnvironment env(false);
    settings() = Settings{};
    settings().link_site = "https://kept.example/";
    read_settings();
    const Settings& s = settings();
    EXPECT_EQ(s.user_dir, QDir(env.path("documents")).filePath("My Pinvara Files"));
    EXPECT_EQ(s.language, "english");
    EXPECT_EQ(s.db_key, "jzk");
    // A missing text keeps the value the field had, as every other field that does not convert.
    EXPECT_EQ(s.link_site, "https://kept.example/");
    for (const QString& text : {s.backup_path, s.ultima_versiune_disp, s.link_update})
        EXPECT_NE(text, kNotFound);
}

TEST(ReadSettings, ANewInstallationSendsNothingAndKnowsNoLatestVersion)
{
    // Nothing is sent until the first start's question is answered yes; no version is known until
    // a check has answered.
    test::TestEnvironment env(false);
    settings() = Settings{};
    settings().trimite_statisitici = true;
    settings().ultima_versiune_disp = "4.9";
    write_default_settings();
    read_settings();
    EXPECT_FALSE(settings().trimite_statisitici);
    EXPECT_EQ(settings().ultima_versiune_disp, "");
}

TEST(ReadSettings, StoredTextsAreTakenAsTheyAre)
{
    test::TestEnvironment env(false);
    write_registry("user_dir", env.path("elsewhere"));
    write_registry("language", "romana");
    write_registry("backup_path", "");
    read_settings();
    EXPECT_EQ(settings().user_dir, env.path("elsewhere"));
    EXPECT_EQ(settings().language, "romana");
    EXPECT_EQ(settings().backup_path, "");
}

TEST(UserFolderToUse, AnExistingFolderElseTheDefault)
{
    test::TestEnvironment env(false);
    const QString fallback = QDir(env.path("documents")).filePath("My Pinvara Files");
    QDir().mkpath(env.path("kept"));
    struct Case {
        const char* name;
        QString configured;
        QString expected;
    };
    const Case cases[] = {
        {"an existing folder", env.path("kept"), env.path("kept")},
        {"a folder that has gone", env.path("gone/My Pinvara Files"), fallback},
        {"a file, not a folder", env.settingsFile(), fallback},
        {"no setting", kNotFound, fallback},
        {"an empty setting", "", fallback},
        {"blanks", "  ", fallback},
    };
    write_registry("startup", "True"); // makes the settings file exist for the "file" case
    for (const Case& c : cases)
        EXPECT_EQ(user_folder_to_use(c.configured).toStdString(), c.expected.toStdString()) << c.name;
    EXPECT_EQ(default_user_dir(), fallback);
}

// The followers of a setting hear the record as it was, and read the new values from settings().
TEST(SettingsChanges, FollowersHearTheRecordAsItWas)
{
    test::TestEnvironment env(false);
    settings().wallpaper = false;
    settings().quiet_from = 22;
    const Settings before = settings();
    settings().wallpaper = true;
    settings().quiet_from = 23;

    QList<Settings> heard;
    QObject listener;
    QObject::connect(&settings_changes(), &SettingsChanges::changed, &listener,
                     [&](const Settings& was) { heard.append(was); });
    settings_changes().announce(before);

    ASSERT_EQ(heard.size(), 1);
    EXPECT_FALSE(heard.first().wallpaper);
    EXPECT_EQ(heard.first().quiet_from, 22);
    EXPECT_TRUE(settings().wallpaper);
}
