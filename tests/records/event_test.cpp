/*
 * Tests event records against a fresh database: a full round trip, the column defaults, listing in
 * id order, the EventRhythms walk, and batch insertion. A parameterized suite ties each stored tip
 * number to its EventKind, in both directions. It shows that numbers outside 0 to 6 read as a
 * one-time event and are written back as the number for once.
 */
#include "records/event.h"

#include "column_check.h"
#include "record_printers.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Every field differs from the column's default.
Event rent()
{
    Event e;
    // A monthly event on 31 January, with a pipe and quotes in the name.
    e.denumire = "Rent | 'monthly'";
    e.data = QDate(2007, 1, 31);
    e.tip = EventKind::kMonthly;
    e.repetare = 2;
    e.descriere = "Transfer to the landlord";
    e.alarma = 3;
    e.data_sf = QDate(2009, 1, 1);
    e.are_sf = true;
    return e;
}

Event changed(Event e)
{
    e.denumire = "Rent, new flat";
    // 29 February 2008 is a leap day, and the kind changes to every N weeks.
    e.data = QDate(2008, 2, 29);
    e.tip = EventKind::kEveryNWeeks;
    e.repetare = 3;
    e.descriere = "Cash";
    e.alarma = 5;
    e.data_sf = QDate(2010, 6, 30);
    e.are_sf = false;
    return e;
}

TEST(EventRecord, RoundTripOfEveryColumn)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Event event = rent();
    event.id = insert_event(db, event);
    EXPECT_EQ(test::columns_left_default(db, "eveniment_tx", event.id), QStringList());
    bool found = false;
    EXPECT_EQ(read_event(db, event.id, &found), event);
    EXPECT_TRUE(found);
    // event_name reads just the name of the row.
    EXPECT_EQ(event_name(db, event.id), event.denumire);

    const Event updated = changed(event);
    EXPECT_TRUE(update_event(db, updated));
    EXPECT_EQ(read_event(db, event.id), updated);

    EXPECT_TRUE(delete_event(db, event.id));
    read_event(db, event.id, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(event_name(db, event.id), "");
    EXPECT_FALSE(update_event(db, updated));
    EXPECT_FALSE(delete_event(db, event.id));
}

TEST(EventRecord, NewRecordTakesTheColumnDefaults)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // Whatever the defaulted Event carries, the stored row reads back as a one-time event with the
    // description "-" and the end date 1 January 1980.
    Event fresh;
    fresh.id = insert_event(db, fresh);
    const Event stored = read_event(db, fresh.id);
    EXPECT_EQ(stored.tip, EventKind::kOnce);
    EXPECT_EQ(stored.descriere, "-");
    EXPECT_EQ(stored.data_sf, QDate(1980, 1, 1));
}

TEST(EventRecord, ListByIdAndRhythmsWithNames)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Event first = rent();
    first.id = insert_event(db, first);
    Event second = changed(rent());
    second.id = insert_event(db, second);

    // read_events returns the rows in insertion order.
    EXPECT_EQ(read_events(db), (QList<Event>{first, second}));
    EXPECT_EQ(count_events(db), 2);

    // The rhythm walk fills every field but the name and the description.
    QList<Event> walked;
    QStringList names;
    // next fills the given Event and returns false after the last row, and name gives the name of
    // the current row.
    EventRhythms rhythms(db);
    Event each;
    while (rhythms.next(each)) {
        walked << each;
        names << rhythms.name();
    }
    ASSERT_EQ(walked.size(), 2);
    for (int i = 0; i < 2; ++i) {
        Event expected = i == 0 ? first : second;
        // The name and description are copied from what was walked, so the comparison leaves those
        // two fields out.
        expected.denumire = walked[i].denumire;
        expected.descriere = walked[i].descriere;
        EXPECT_EQ(walked[i], expected) << i;
    }
    // name supplies the names in row order even though the walked values do not carry them.
    EXPECT_EQ(names, (QStringList{first.denumire, second.denumire}));
}

// --- the kinds of an event and their stored numbers ---

struct KindCase {
    const char* name;
    // The number kept in the tip column.
    int stored;
    EventKind kind;
    // What event_kind_repeats is expected to report for the kind.
    bool repeats;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(EventKinds, StoredNumberMapsToItsKind)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(event_kind_from_stored(c.stored), c.kind);
    EXPECT_EQ(event_kind_repeats(c.kind), c.repeats);

    // Through the table: a stored number reads as its kind, a kind is written as its number.
    test::TestEnvironment env;
    Database& db = env.db();
    // The number is bound as ?1 and goes straight into the table, bypassing the kind mapping.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip) VALUES ('x', '2007-01-01', ?1)", c.stored);
    const qint64 id = db.lastInsertId();
    EXPECT_EQ(read_event(db, id).tip, c.kind);
    Event event = read_event(db, id);
    // The save writes the kind back as its number, so -1 or 7 becomes 6, the number for once, as
    // the check below and the round-trip test show.
    update_event(db, event);
    EXPECT_EQ(db.scalar("SELECT tip FROM eveniment_tx WHERE id = ?1", id), stored_event_kind(c.kind));
}

// The numbers 0 to 6 map to weekly, monthly, yearly, every N days, every N weeks, every N months
// and once, and only once does not repeat.
INSTANTIATE_TEST_SUITE_P(Kinds, EventKinds,
                         ::testing::Values(KindCase{"weekly", 0, EventKind::kWeekly, true},
                                           KindCase{"monthly", 1, EventKind::kMonthly, true},
                                           KindCase{"yearly", 2, EventKind::kYearly, true},
                                           KindCase{"every_n_days", 3, EventKind::kEveryNDays, true},
                                           KindCase{"every_n_weeks", 4, EventKind::kEveryNWeeks, true},
                                           KindCase{"every_n_months", 5, EventKind::kEveryNMonths, true},
                                           KindCase{"once", 6, EventKind::kOnce, false},
                                           // Numbers no editor writes never repeat, as before.
                                           KindCase{"negative_reads_as_once", -1, EventKind::kOnce, false},
                                           KindCase{"seven_reads_as_once", 7, EventKind::kOnce, false}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EventKinds, EveryKindIsWrittenAsItsOwnNumber)
{
    // Each of 0 to 6 survives a read followed by a write.
    for (int stored = 0; stored <= 6; ++stored)
        EXPECT_EQ(stored_event_kind(event_kind_from_stored(stored)), stored);
}

} // namespace

// insert_events returns one id per input, in input order and ascending, and each row holds its own
// name, date, kind and alarm.
TEST(EventRecord, ManyInsertedAtOnceComeBackInOrder)
{
    test::TestEnvironment env;
    Database& db = env.db();
    QList<Event> events;
    for (int i = 0; i < 3; ++i) {
        Event e;
        e.denumire = QString("Event %1").arg(i);
        e.data = QDate(2026, 1, 1 + i);
        e.tip = i == 1 ? EventKind::kWeekly : EventKind::kOnce;
        e.alarma = i;
        events.append(e);
    }
    const QList<qint64> ids = insert_events(db, events);
    ASSERT_EQ(ids.size(), 3);
    for (int i = 0; i < 3; ++i) {
        Event back = read_event(db, ids[i]);
        EXPECT_EQ(back.denumire, events[i].denumire);
        EXPECT_EQ(back.data, events[i].data);
        EXPECT_EQ(back.tip, events[i].tip);
        EXPECT_EQ(back.alarma, events[i].alarma);
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}
