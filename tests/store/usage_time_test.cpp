/*
 * Checks that log_usage_minute adds 61 seconds to the current day's row in timeonline, adds the
 * session's active seconds to that row and clears them, and starts a new row when the clock passes
 * midnight. In an environment made with false, the call instead logs a message and leaves
 * activeSeconds unchanged.
 */
#include "core/clock.h"
#include "core/session.h"
#include "store/usage_time.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(UsageTime, OneRowPerDayGrowingBy61PerCall)
{
    test::TestEnvironment env;
    // Starting at 23:58:00, the steps reach 23:59:01 and then 00:00:02 the next day. So 1 May gets
    // two calls (timp 2 × 61 = 122, activ 10 + 5 = 15) and 2 May gets one call (timp 61, activ 0).
    FakeClock clock(QDateTime(QDate(2007, 5, 1), QTime(23, 58, 0)));
    setAppClock(&clock);
    session().activeSeconds = 10;
    log_usage_minute();
    EXPECT_EQ(session().activeSeconds, 0);
    session().activeSeconds = 5;
    clock.advanceSeconds(61);
    log_usage_minute();
    clock.advanceSeconds(61); // past midnight: a new day's row
    log_usage_minute();

    Database& db = env.db();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM timeonline"), 2);
    EXPECT_EQ(db.scalar("SELECT timp FROM timeonline WHERE data = ?1", QDate(2007, 5, 1)), 122);
    EXPECT_EQ(db.scalar("SELECT activ FROM timeonline WHERE data = ?1", QDate(2007, 5, 1)), 15);
    EXPECT_EQ(db.scalar("SELECT timp FROM timeonline WHERE data = ?1", QDate(2007, 5, 2)), 61);
    EXPECT_EQ(db.scalar("SELECT activ FROM timeonline WHERE data = ?1", QDate(2007, 5, 2)), 0);
    // session() is shared across tests, so it is reset here to keep these seconds from leaking
    // into later tests.
    session() = Session{};
}

TEST(UsageTime, DatabaseErrorIsLoggedAndKeepsActiveSeconds)
{
    test::TestEnvironment env(false);
    session().activeSeconds = 7;
    log_usage_minute();
    EXPECT_EQ(session().activeSeconds, 7);
    EXPECT_TRUE(env.logText().contains("timpului de utilizare"));
    session() = Session{};
}
