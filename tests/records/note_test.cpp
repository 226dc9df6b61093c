/*
 * Tests note records: the round trip of title, text and timestamp, then the list view, which gives
 * each note's title, text length and creation date in id order, and the count.
 */
#include "records/note.h"

#include "column_check.h"
#include "record_printers.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

TEST(NoteRecord, RoundTripOfEveryColumn)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The title has a pipe and quotes, the text has a CRLF, and the timestamp carries seconds.
    Note note{0, "Groceries | 'weekly'", "milk\r\nbread", QDateTime(QDate(2007, 3, 9), QTime(8, 1, 2))};
    note.id = insert_note(db, note);
    EXPECT_EQ(test::columns_left_default(db, "notes", note.id), QStringList());
    bool found = false;
    EXPECT_EQ(read_note(db, note.id, &found), note);
    EXPECT_TRUE(found);

    const Note updated{note.id, "Groceries", "eggs", QDateTime(QDate(2007, 3, 10), QTime(9, 0))};
    EXPECT_TRUE(update_note(db, updated));
    EXPECT_EQ(read_note(db, note.id), updated);

    EXPECT_TRUE(delete_note(db, note.id));
    read_note(db, note.id, &found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(update_note(db, updated));
    EXPECT_FALSE(delete_note(db, note.id));
}

TEST(NoteRecord, ListByIdWithTheLengthOfEachText)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The text is 1536 characters long, so the expected length shows that the list reports the
    // full length.
    const qint64 first =
        insert_note(db, Note{0, "Zeta", QString(1536, 'x'), QDateTime(QDate(2007, 3, 9), QTime(8, 0))});
    // Three non-ASCII letters must count as length 3, not the six bytes they take in UTF-8.
    const qint64 second =
        insert_note(db, Note{0, "alpha", "ăîș", QDateTime(QDate(2007, 1, 2), QTime(23, 59))});
    // The entries keep only the date of each timestamp.
    EXPECT_EQ(read_note_list(db), (QList<NoteListEntry>{{first, "Zeta", 1536, QDate(2007, 3, 9)},
                                                        {second, "alpha", 3, QDate(2007, 1, 2)}}));
    EXPECT_EQ(count_notes(db), 2);
}

} // namespace
