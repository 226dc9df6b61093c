/*
 * Checks contact groups and the single custom-field row against a fresh database from the test
 * environment. Groups are inserted, read one at a time and as a list, renamed and deleted, and
 * every call that follows a delete must report that it found no row. The custom field starts out
 * as the defaults, and a save keeps the table at exactly one row, even after the row has been
 * deleted.
 */
#include "records/contact_custom_field.h"
#include "records/contact_group.h"

#include "column_check.h"
#include "record_printers.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

TEST(ContactGroups, ReadWithTheirColours)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // A raw SQL insert bypasses insert_contact_group, so this checks that the reader maps the tx
    // and culoare columns on its own.
    db.run("INSERT INTO categ (tx, culoare) VALUES ('Family', 255)");
    const auto groups = read_contact_groups(db);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].tx, "Family");
    EXPECT_EQ(groups[0].culoare, 255);
}

TEST(ContactGroups, RoundTripAndListById)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The pipe and single quotes in the name must survive the round trip unchanged.
    ContactGroup friends{0, "Friends | 'close'", 0x00FF00};
    friends.id = insert_contact_group(db, friends);
    // An empty list is expected, so the insert must have written every column and left none at its
    // default.
    EXPECT_EQ(test::columns_left_default(db, "categ", friends.id), QStringList());
    ContactGroup work{0, "Work", 0xFF0000};
    work.id = insert_contact_group(db, work);
    bool found = false;
    EXPECT_EQ(read_contact_group(db, friends.id, &found), friends);
    EXPECT_TRUE(found);
    // The list comes back in insertion order, friends before work.
    EXPECT_EQ(read_contact_groups(db), (QList<ContactGroup>{friends, work}));

    const ContactGroup renamed{friends.id, "Old friends", 0x123456};
    EXPECT_TRUE(update_contact_group(db, renamed));
    // The found pointer is left out here, so that argument is optional.
    EXPECT_EQ(read_contact_group(db, friends.id), renamed);

    EXPECT_TRUE(delete_contact_group(db, friends.id));
    read_contact_group(db, friends.id, &found);
    EXPECT_FALSE(found);
    // After the delete, update and a second delete both return false, so both report whether a row
    // was actually touched.
    EXPECT_FALSE(update_contact_group(db, renamed));
    EXPECT_FALSE(delete_contact_group(db, friends.id));
    EXPECT_EQ(read_contact_groups(db), (QList<ContactGroup>{work}));
}

TEST(ContactCustomField, TheSingleRowReadAndSaved)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The template holds the row with its defaults.
    EXPECT_EQ(read_contact_custom_field(db), ContactCustomField{});

    // Every value differs from the defaults, so a save that did not write a column would show up
    // in the comparison.
    const ContactCustomField field{true, "Skype", 2, 1, true};
    save_contact_custom_field(db, field);
    EXPECT_EQ(read_contact_custom_field(db), field);
    // The save overwrites the existing row and does not add a second one.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM custom"), 1);
    EXPECT_EQ(test::columns_left_default(db, "custom", db.scalar("SELECT rowid FROM custom")), QStringList());

    // A table without its row gets it back.
    db.execute("DELETE FROM custom");
    // Reading an empty table still gives the defaults, and the save that follows must leave
    // exactly one row again.
    EXPECT_EQ(read_contact_custom_field(db), ContactCustomField{});
    save_contact_custom_field(db, field);
    EXPECT_EQ(read_contact_custom_field(db), field);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM custom"), 1);
}

} // namespace
