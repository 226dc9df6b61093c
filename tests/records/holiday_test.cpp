/*
 * Tests holiday records: a round trip of every column, the column defaults, listing in id order
 * and deleting all rows. A parameterized suite maps the stored tip numbers to HolidayKind. Unlike
 * events, saving a holiday keeps the exact number it was read with, even one that maps to
 * kUnknown.
 */
#include "records/holiday.h"

#include "column_check.h"
#include "record_printers.h"
#include "records/holiday_kind.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Every field differs from the column's default.
Holiday rule()
{
    Holiday h;
    // The apostrophe and the pipe in the name must be stored verbatim.
    h.denumire = "Mothers' | day";
    h.data = QDate(2000, 5, 1);
    h.tip = 2;
    h.t1 = 2;
    h.t2 = 7;
    h.t3 = 1;
    h.t4 = 5;
    h.t5 = 4;
    h.extra_t1 = 6;
    h.extra_t5 = 3;
    h.extra_t4_id = 17;
    h.extra_t4_data = QDate(2000, 3, 8);
    // random holds several values separated by the U+0002 control character.
    h.random = "1\u00022\u00022008";
    return h;
}

Holiday changed(Holiday h)
{
    h.denumire = "Fathers' day";
    h.data = QDate(2000, 6, 2);
    h.tip = 3;
    h.t1 = 3;
    h.t2 = 1;
    h.t3 = 3;
    h.t4 = 13;
    h.t5 = 6;
    h.extra_t1 = 9;
    h.extra_t5 = 8;
    h.extra_t4_id = 18;
    h.extra_t4_data = QDate(2000, 4, 9);
    h.random = "2\u00023\u00022009";
    return h;
}

TEST(HolidayRecord, RoundTripOfEveryColumn)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Holiday holiday = rule();
    holiday.id = insert_holiday(db, holiday);
    // Holidays live in the table named sarbatori.
    EXPECT_EQ(test::columns_left_default(db, "sarbatori", holiday.id), QStringList());
    bool found = false;
    EXPECT_EQ(read_holiday(db, holiday.id, &found), holiday);
    EXPECT_TRUE(found);
    EXPECT_EQ(holiday_name(db, holiday.id), holiday.denumire);

    const Holiday updated = changed(holiday);
    EXPECT_TRUE(update_holiday(db, updated));
    EXPECT_EQ(read_holiday(db, holiday.id), updated);

    EXPECT_TRUE(delete_holiday(db, holiday.id));
    read_holiday(db, holiday.id, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(holiday_name(db, holiday.id), "");
    EXPECT_FALSE(update_holiday(db, updated));
    EXPECT_FALSE(delete_holiday(db, holiday.id));
}

TEST(HolidayRecord, NewRecordTakesTheColumnDefaults)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The defaults of a new row are an extra_t4_data of 1 January 2000, a random of "-" and a tip
    // of 1, which reads as a fixed day.
    const qint64 id = insert_holiday(db, Holiday{});
    const Holiday stored = read_holiday(db, id);
    EXPECT_EQ(stored.extra_t4_data, QDate(2000, 1, 1));
    EXPECT_EQ(stored.random, "-");
    EXPECT_EQ(stored.tip, 1);
}

TEST(HolidayRecord, ListByIdAndDeleteAll)
{
    test::TestEnvironment env;
    Database& db = env.db();
    QList<qint64> ids;
    // The names are not in alphabetical order, so the expected id order can only come from the
    // order of insertion.
    for (const char* name : {"Zeta", "alpha", "Mid"}) {
        Holiday h;
        h.denumire = name;
        h.data = QDate(2000, 1, 1);
        ids << insert_holiday(db, h);
    }
    QList<qint64> read;
    for (const Holiday& h : read_holidays(db))
        read << h.id;
    EXPECT_EQ(read, ids);
    EXPECT_EQ(count_holidays(db), 3);
    // delete_all_holidays returns the number of rows it removed.
    EXPECT_EQ(delete_all_holidays(db), 3);
    EXPECT_TRUE(read_holidays(db).isEmpty());
}

struct HolidayKindCase {
    const char* name;
    int stored;
    HolidayKind kind;
};

class HolidayKinds : public ::testing::TestWithParam<HolidayKindCase> {};

TEST_P(HolidayKinds, StoredNumberMapsToItsKindAndIsKept)
{
    const HolidayKindCase& c = GetParam();
    EXPECT_EQ(holiday_kind_from_stored(c.stored), c.kind);

    // Through the table: the row reads as its kind, and a save keeps the number it was stored with.
    test::TestEnvironment env;
    Database& db = env.db();
    db.run("INSERT INTO sarbatori (denumire, tip) VALUES ('x', ?1)", c.stored);
    const qint64 id = db.lastInsertId();
    Holiday holiday = read_holiday(db, id);
    // holiday_kind derives the kind from the record as it was read.
    EXPECT_EQ(holiday_kind(holiday), c.kind);
    update_holiday(db, holiday);
    // The column must still hold the original number after the save, so 0, 4 and -1 are kept even
    // though they read as kUnknown.
    EXPECT_EQ(db.scalar("SELECT tip FROM sarbatori WHERE id = ?1", id), c.stored);
}

// Only 1, 2 and 3 are known kinds, and every other number reads as kUnknown.
INSTANTIATE_TEST_SUITE_P(Kinds, HolidayKinds,
                         ::testing::Values(HolidayKindCase{"fixed_day", 1, HolidayKind::kFixedDay},
                                           HolidayKindCase{"rule", 2, HolidayKind::kRule},
                                           HolidayKindCase{"date_list", 3, HolidayKind::kDateList},
                                           HolidayKindCase{"zero", 0, HolidayKind::kUnknown},
                                           HolidayKindCase{"four", 4, HolidayKind::kUnknown},
                                           HolidayKindCase{"negative", -1, HolidayKind::kUnknown}),
                         [](const ::testing::TestParamInfo<HolidayKindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HolidayKinds, EveryKindIsWrittenAsItsOwnNumber)
{
    // The round trip is checked only for the three known numbers.
    for (int stored = 1; stored <= 3; ++stored)
        EXPECT_EQ(stored_holiday_kind(holiday_kind_from_stored(stored)), stored);
}

} // namespace
