#include "app/hand_over.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

TEST(PendingCommand, NoteShowOrAnExistingPackage)
{
    test::TestEnvironment env(false);
    const QString package = env.path("a b.PVD");
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(pending_command({}), "show");
    EXPECT_EQ(pending_command({"startup"}), "show");
    EXPECT_EQ(pending_command({"something", "note"}), "note");
    EXPECT_EQ(pending_command({package}), package);
    EXPECT_EQ(pending_command({"\"" + package + "\""}), package);
    EXPECT_EQ(pending_command({env.path("missing.pvh")}), "show");
    EXPECT_EQ(pending_command({env.root()}), "show");

    EXPECT_TRUE(is_acceptable_hand_over("note"));
    EXPECT_TRUE(is_acceptable_hand_over("show"));
    EXPECT_TRUE(is_acceptable_hand_over(package));
    EXPECT_FALSE(is_acceptable_hand_over("Show"));
    EXPECT_FALSE(is_acceptable_hand_over("show now"));
    EXPECT_FALSE(is_acceptable_hand_over("a b.PVD"));
    EXPECT_FALSE(is_acceptable_hand_over(env.path("missing.pvh")));
    EXPECT_EQ(loggable_text("a\nb\x1b"), "a?b?");
    EXPECT_EQ(loggable_text(QString(300, 'x')).size(), 203);
}
