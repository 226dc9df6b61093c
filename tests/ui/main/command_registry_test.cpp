// The registry the features fill with their commands.
#include "ui/main/command_registry.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pinvara;

// Two handler shapes are registered: one that takes the parameter, and a parameterless one that
// execute still accepts a parameter for and drops. ids() is expected in ascending order, 5 then
// 82, although 82 was added first.
TEST(CommandRegistry, RunsTheRegisteredHandlerWithItsParameter)
{
    CommandRegistry commands;
    QStringList ran;
    commands.add(82,
                 CommandRegistry::Handler([&ran](const QString& parameter) { ran << "82:" + parameter; }));
    commands.add(5, [&ran] { ran << "5"; });
    EXPECT_TRUE(commands.execute(82, "3"));
    EXPECT_TRUE(commands.execute(5, "ignored"));
    EXPECT_EQ(ran, (QStringList{"82:3", "5"}));
    EXPECT_EQ(commands.ids(), (QList<int>{5, 82}));
}

TEST(CommandRegistry, UnknownIdsAndUnmetConditionsRunNothing)
{
    CommandRegistry commands;
    bool searchable = false;
    int runs = 0;
    // The third argument is a condition. The registry reads it on each isEnabled and execute call,
    // so changing searchable later changes the outcome without registering again.
    commands.add(
        69, [&runs] { ++runs; }, [&searchable] { return searchable; });
    // Id 70 was never added, so execute and isEnabled both report false and nothing fails.
    EXPECT_FALSE(commands.execute(70));
    EXPECT_FALSE(commands.isEnabled(70));
    EXPECT_TRUE(commands.contains(69));
    EXPECT_FALSE(commands.isEnabled(69));
    // A registered handler whose condition is false does not run, and execute returns false, so
    // runs stays 0 until searchable turns true.
    EXPECT_FALSE(commands.execute(69));
    searchable = true;
    EXPECT_TRUE(commands.isEnabled(69));
    EXPECT_TRUE(commands.execute(69));
    EXPECT_EQ(runs, 1);
}

TEST(CommandRegistry, ALaterRegistrationReplacesTheFirst)
{
    CommandRegistry commands;
    QString which;
    commands.add(7, [&which] { which = "first"; });
    // Adding id 7 again overwrites the handler rather than keeping both, and ids() still counts
    // one entry.
    commands.add(7, [&which] { which = "second"; });
    commands.execute(7);
    EXPECT_EQ(which, "second");
    EXPECT_EQ(commands.ids().size(), 1);
}

TEST(CommandRegistry, AHandlerMayRegisterCommandsWhileItRuns)
{
    CommandRegistry commands;
    int runs = 0;
    commands.add(1, [&] {
        ++runs;
        // The registry grows (and may rehash) under the running handler.
        for (int id = 100; id < 200; ++id)
            commands.add(id, [] {});
    });
    // After the handler adds ids 100 to 199, the registry holds those 100 plus id 1, hence 101.
    EXPECT_TRUE(commands.execute(1));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(commands.ids().size(), 101);
}

TEST(CommandRegistry, KeepsTheWholeDeclarationAndRunsOnlyWhatHasAHandler)
{
    CommandRegistry commands;
    int runs = 0;
    // The list form stores whole declarations (caption, icon, checkable). The second entry has
    // only an id and an icon, and no run.
    commands.add(
        {{.id = 90, .caption = "on_top", .icon = "pin.ico", .checkable = true, .run = [&runs] { ++runs; }},
         {.id = 3001, .icon = "procent.ico"}});
    ASSERT_TRUE(commands.find(90));
    EXPECT_STREQ(commands.find(90)->icon, "pin.ico");
    EXPECT_TRUE(commands.find(90)->checkable);
    EXPECT_TRUE(commands.execute(90));
    // An entry that only lends its icon is declared but carried out by no one.
    ASSERT_TRUE(commands.find(3001));
    // find and contains differ: find returns any declaration, while contains counts only those
    // with a handler.
    EXPECT_FALSE(commands.contains(3001));
    EXPECT_FALSE(commands.isEnabled(3001));
    EXPECT_FALSE(commands.execute(3001));
    EXPECT_EQ(runs, 1);
    // An id declared nowhere gives a null pointer from find.
    EXPECT_EQ(commands.find(91), nullptr);
}
