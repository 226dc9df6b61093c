/*
 * Checks the About box figures: the size of the user folder's data and its text, the summed usage
 * time shown as days and hours, and the version line. Each test loads the English language file
 * first, since the texts come from it.
 */
#include "support/test_environment.h"

#include "core/language.h"
#include "online/about_figures.h"
#include "records/usage_time.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {
// Creates any missing parent folders before writing; an ASSERT here ends only this helper, so the
// calling test goes on and fails at its own checks.
void write_file(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

class AboutFigures : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(load_language("english.xml", nullptr)); }
};
} // namespace

TEST_F(AboutFigures, TheDataSizeLeavesTheTempFolderOut)
{
    pinvara::test::TestEnvironment env(false);
    const QDir user(env.userDir());
    write_file(user.filePath("main.pva"), 600 * 1024);
    write_file(user.filePath("sm/C1/letter.pdf"), 300 * 1024);
    write_file(user.filePath("temp/big.bin"), 5 * 1024 * 1024);
    // The 600 KB file plus the 300 KB file in the sm subfolder give 900 KB; the 5 MB file under
    // temp must not be counted.
    EXPECT_EQ(user_data_size(env.userDir()), 900 * 1024);
    EXPECT_EQ(data_size_text(user_data_size(env.userDir())), "Your data takes up 900.00 KB.");
}

struct SizeCase {
    const char* name;
    qint64 bytes;
    const char* text;
};

class DataSizeText : public AboutFigures, public testing::WithParamInterface<SizeCase> {};

TEST_P(DataSizeText, KilobytesUpToOneMegabyteThenMegabytes)
{
    EXPECT_EQ(data_size_text(GetParam().bytes), QString("Your data takes up %1.").arg(GetParam().text));
}

// The cases sit around the switch: 1024 KB still shows as KB, 1536 KB becomes 1.50 MB, and zero
// bytes gives 0.00 KB.
INSTANTIATE_TEST_SUITE_P(Table, DataSizeText,
                         testing::Values(SizeCase{"kb_900", 900 * 1024, "900.00 KB"},
                                         SizeCase{"exactly_1024_kb", 1024 * 1024, "1024.00 KB"},
                                         SizeCase{"mb_3", 3 * 1024 * 1024, "3.00 MB"},
                                         SizeCase{"mb_and_a_half", 1536 * 1024, "1.50 MB"},
                                         SizeCase{"empty", 0, "0.00 KB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutFigures, UsageTimeSumsEveryDayInDaysAndHours)
{
    pinvara::test::TestEnvironment env;
    insert_usage_day(env.db(), UsageDay{QDate(2026, 5, 1), 50000, 100});
    insert_usage_day(env.db(), UsageDay{QDate(2026, 5, 2), 40000, 100});
    // 50000 plus 40000 seconds sum to 90000, which is one day (86400) and one hour (3600).
    EXPECT_EQ(total_usage_seconds(env.db()), 90000);
    EXPECT_EQ(usage_time_text(90000), "You have used Pinvara for 1 day 1 hour.");
    // The 3599 leftover seconds are dropped, not rounded up to a sixth hour; zero uses the plural
    // forms.
    EXPECT_EQ(usage_time_text(2 * 86400 + 5 * 3600 + 3599), "You have used Pinvara for 2 days 5 hours.");
    EXPECT_EQ(usage_time_text(0), "You have used Pinvara for 0 days 0 hours.");
}

TEST_F(AboutFigures, VersionLineHasATwoDigitMinorAndTheBuild)
{
    EXPECT_EQ(about_version_text("5.0.1"), "Version 5.00 (build 1)");
    EXPECT_EQ(about_version_text("5.12.7"), "Version 5.12 (build 7)");
}
