/*
 * Checks how the registry functions choose and use their backing store. Each test installs a
 * factory that opens user.ini in a temporary folder and counts its calls. A file given to setFile
 * takes precedence over that factory. Read-only mode stops writes, removals, batches and syncs
 * from reaching disk. TearDown clears all three switches so that the process-wide registry state
 * does not carry into later tests.
 */
#include "core/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// The store the program is given (the platform's own in the real program).
class UserStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The lambda captures this, so each call bumps the fixture's own counter; the registry
        // keeps the factory until TearDown replaces it with an empty one.
        registry::setUserStore([this] {
            ++opened;
            return std::make_unique<QSettings>(dir.filePath("user.ini"), QSettings::IniFormat);
        });
    }
    // Registry state is process-wide, so each switch goes back to its default here; without this a
    // read-only flag or file override from one test would redirect the next.
    void TearDown() override
    {
        registry::setReadOnly(false);
        registry::setFile(QString());
        registry::setUserStore({});
    }
    QTemporaryDir dir;
    int opened = 0;
};

} // namespace

TEST_F(UserStore, ValuesGoToTheStoreTheProgramNames)
{
    write_registry("language", "romana");
    // The first write is what calls the factory, so the count is already 1 here.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(registry::file(), dir.filePath("user.ini"));
    EXPECT_EQ(QSettings(dir.filePath("user.ini"), QSettings::IniFormat).value("language").toString(),
              "romana");
    // The file holds the database key.
    EXPECT_EQ(QFileInfo(dir.filePath("user.ini")).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(read_registry("language"), "romana");
    // A key never written reads back as kNotFound, not as an empty string.
    EXPECT_EQ(read_registry("missing"), kNotFound);
}

TEST_F(UserStore, AFileSetForTestsOrPortableUseComesFirst)
{
    registry::setFile(dir.filePath("portable.ini"));
    write_registry("language", "english");
    // With a file set the factory is never called, so user.ini is not created either.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("portable.ini")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("user.ini")));
    registry::setFile(QString());
    // Clearing the file switches back to the user store, which is opened by this read and holds no
    // value.
    EXPECT_EQ(read_registry("language"), kNotFound);
    EXPECT_EQ(opened, 1);
}

TEST_F(UserStore, AReadOnlyStoreWritesNothing)
{
    registry::setReadOnly(true);
    write_registry("language", "romana");
    remove_registry("startup");
    {
        // The braces end the batch before sync(), so a batch opened and closed under read-only is
        // covered too.
        registry::BatchWrite batch;
        write_registry("user_dir", "/elsewhere");
    }
    registry::sync();
    registry::setReadOnly(false);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("user.ini")));
    // The value written while read-only is not visible even after the flag is lifted, so nothing
    // was kept in memory either.
    EXPECT_EQ(read_registry("language"), kNotFound);
    write_registry("language", "english");
    EXPECT_EQ(read_registry("language"), "english");
}
