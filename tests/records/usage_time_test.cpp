/*
 * Tests the per-day usage table, both through log_usage_minute, driven by a fake clock and the
 * session's active seconds, and through the direct day-record functions. Each call of
 * log_usage_minute adds 61 to timp in the row for the clock's current day, and moves the session's
 * active seconds into activ, clearing them. When the database cannot be written, the seconds stay
 * in the session and a message goes to the log. Tests reset the session at the end so later tests
 * start from a fresh one.
 */
#include "core/clock.h"
#include "core/session.h"
#include "record_printers.h"
#include "records/usage_time.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(UsageTime, OneRowPerDayGrowingBy61PerCall)
{
    test::TestEnvironment env;
    // 23:58:00 plus 61 s is 23:59:01, still 2007-05-01; another 61 s gives 00:00:02 on 2007-05-02,
    // so the third call starts a second row.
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
    // The first day got two calls, 61 + 61 = 122, and two active totals, 10 + 5 = 15.
    EXPECT_EQ(db.scalar("SELECT timp FROM timeonline WHERE data = ?1", QDate(2007, 5, 1)), 122);
    EXPECT_EQ(db.scalar("SELECT activ FROM timeonline WHERE data = ?1", QDate(2007, 5, 1)), 15);
    EXPECT_EQ(db.scalar("SELECT timp FROM timeonline WHERE data = ?1", QDate(2007, 5, 2)), 61);
    EXPECT_EQ(db.scalar("SELECT activ FROM timeonline WHERE data = ?1", QDate(2007, 5, 2)), 0);
    session() = Session{};
}

TEST(UsageTime, DatabaseErrorIsLoggedAndKeepsActiveSeconds)
{
    test::TestEnvironment env(false);
    session().activeSeconds = 7;
    log_usage_minute();
    // The failed write leaves the 7 seconds in place for a later call to log.
    EXPECT_EQ(session().activeSeconds, 7);
    EXPECT_TRUE(env.logText().contains("timpului de utilizare"));
    session() = Session{};
}

TEST(UsageTime, DayRecordsReadWrittenAndListedByDate)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const UsageDay later{QDate(2007, 5, 2), 610, 120};
    const UsageDay earlier{QDate(2007, 5, 1), 61, 5};
    // The later day is inserted first to show that read_usage_days orders by date, not by
    // insertion.
    insert_usage_day(db, later);
    insert_usage_day(db, earlier);
    EXPECT_EQ(read_usage_days(db), (QList<UsageDay>{earlier, later}));

    bool found = false;
    EXPECT_EQ(read_usage_day(db, later.data, &found), later);
    EXPECT_TRUE(found);
    // A missing day reads as zeros on that date, with found cleared.
    EXPECT_EQ(read_usage_day(db, QDate(2007, 5, 3), &found), (UsageDay{QDate(2007, 5, 3), 0, 0}));
    EXPECT_FALSE(found);

    const UsageDay corrected{later.data, 700, 200};
    EXPECT_TRUE(update_usage_day(db, corrected));
    EXPECT_EQ(read_usage_day(db, later.data), corrected);
    EXPECT_FALSE(update_usage_day(db, UsageDay{QDate(2007, 5, 3), 1, 1}));

    // add_usage adds to the stored totals: 61 + 61 = 122 and 5 + 3 = 8.
    add_usage(db, earlier.data, 61, 3);
    EXPECT_EQ(read_usage_day(db, earlier.data), (UsageDay{earlier.data, 122, 8}));

    EXPECT_TRUE(delete_usage_day(db, earlier.data));
    // The second delete finds no row and returns false.
    EXPECT_FALSE(delete_usage_day(db, earlier.data));
    EXPECT_EQ(read_usage_days(db), QList<UsageDay>{corrected});
}
