/*
 * Tests single calendar identities. A uid is created on the first request for a kind and row, kept
 * afterwards, and found again by uid. It is removed with its row, replaced on rewrite, and refused
 * when another row holds it. A stale identity with no row behind it must neither match nor block
 * its uid, and add_missing_tables must restore the ical_uid table together with its delete
 * trigger.
 */
#include "records/calendar_identity.h"

#include "records/contact.h"
#include "records/event.h"
#include "records/note.h"
#include "store/database.h"
#include "store/schema_check.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Inserts an event with only a name and date set, and returns its row id.
qint64 anEvent(Database& db, const QString& name)
{
    Event event;
    event.denumire = name;
    event.data = QDate(2026, 5, 1);
    return insert_event(db, event);
}

TEST(CalendarIdentity, AUidIsGivenOnceAndKeptPerKindAndRow)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const qint64 id = anEvent(db, "Dentist");
    const QString uid = calendar_uid(db, CalendarItemKind::kEvent, id);
    EXPECT_FALSE(uid.isEmpty());
    // A second request returns the stored uid instead of making a new one.
    EXPECT_EQ(calendar_uid(db, CalendarItemKind::kEvent, id), uid);
    // The same row number as a note is another item.
    EXPECT_NE(calendar_uid(db, CalendarItemKind::kNote, id), uid);
    const auto found = find_calendar_uid(db, uid);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, CalendarItemKind::kEvent);
    EXPECT_EQ(found->rowId, id);
}

TEST(CalendarIdentity, ADeletedRowLosesItsIdentity)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const qint64 id = anEvent(db, "Dentist");
    const QString uid = calendar_uid(db, CalendarItemKind::kEvent, id);
    ASSERT_TRUE(delete_event(db, id));
    EXPECT_FALSE(find_calendar_uid(db, uid).has_value());
    EXPECT_FALSE(read_calendar_identity(db, CalendarItemKind::kEvent, id).has_value());
}

TEST(CalendarIdentity, AStaleIdentityNeitherMatchesNorBlocksItsUid)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // As left by a database changed where the triggers did not exist.
    db.run("INSERT INTO ical_uid (kind, row_id, uid) VALUES (5, 999, 'gone@example.com')");
    // With no row behind it, the stale entry is not reported as found.
    EXPECT_FALSE(find_calendar_uid(db, "gone@example.com").has_value());
    const qint64 id = anEvent(db, "Concert");
    const CalendarIdentity identity{CalendarItemKind::kEvent, id, "gone@example.com", "X-COLOR:red"};
    // Writing that same uid for a live row succeeds despite the stale entry.
    write_calendar_identity(db, identity);
    EXPECT_EQ(find_calendar_uid(db, "gone@example.com"), identity);
}

TEST(CalendarIdentity, WritingReplacesTheRowsIdentityAndRefusesAUidHeldElsewhere)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const qint64 first = anEvent(db, "A");
    const qint64 second = anEvent(db, "B");
    write_calendar_identity(db, {CalendarItemKind::kEvent, first, "a@x", "X-A:1"});
    write_calendar_identity(db, {CalendarItemKind::kEvent, first, "a2@x", "X-A:2"});
    // The second write replaces both the uid and the extra text, and the old uid no longer finds
    // anything.
    EXPECT_EQ(read_calendar_identity(db, CalendarItemKind::kEvent, first),
              (CalendarIdentity{CalendarItemKind::kEvent, first, "a2@x", "X-A:2"}));
    EXPECT_FALSE(find_calendar_uid(db, "a@x").has_value());
    // The uid now belongs to the first event, so giving it to the second raises DatabaseError.
    EXPECT_THROW(write_calendar_identity(db, {CalendarItemKind::kEvent, second, "a2@x", ""}), DatabaseError);
}

TEST(CalendarIdentity, AnOlderDatabaseGainsTheTableAndItsTriggers)
{
    test::TestEnvironment env;
    Database& db = env.db();
    db.execute("DROP TABLE ical_uid");
    add_missing_tables(db);
    add_missing_tables(db); // a second check changes nothing
    const qint64 id = anEvent(db, "Dentist");
    const QString uid = calendar_uid(db, CalendarItemKind::kEvent, id);
    delete_event(db, id);
    // The trigger restored with the table deletes the identity together with the event.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ical_uid WHERE uid = ?1", uid), 0);
}

} // namespace
