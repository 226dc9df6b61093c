/*
 * Tests the whole-list calendar calls. They read every stored identity of one kind, give uids in
 * one pass to the rows that have none, and read all tasks and notes in insertion order, each equal
 * to its single-row read.
 */
#include "records/calendar_identity.h"
#include "records/event.h"
#include "records/note.h"
#include "records/task.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(CalendarIdentityList, GivesUidsOnlyToRowsWithout)
{
    test::TestEnvironment env;
    Event e;
    e.denumire = "E";
    e.data = QDate(2026, 1, 1);
    const qint64 first = insert_event(env.db(), e);
    const qint64 second = insert_event(env.db(), e);
    write_calendar_identity(env.db(), {CalendarItemKind::kEvent, first, "kept@example.com", "X-A:1\r\n"});
    // The second row's identity is stored under the task kind, so reading event identities finds
    // only the first.
    write_calendar_identity(env.db(), {CalendarItemKind::kTask, second, "a task@example.com", QString()});

    QHash<qint64, CalendarIdentity> known = read_calendar_identities(env.db(), CalendarItemKind::kEvent);
    ASSERT_EQ(known.size(), 1);
    EXPECT_EQ(known.value(first).extra, "X-A:1\r\n");
    // Only second lacks a uid, so only it is added; first's uid and extra text stay as they were.
    give_calendar_uids(env.db(), CalendarItemKind::kEvent, {first, second}, known);
    ASSERT_EQ(known.size(), 2);
    EXPECT_EQ(known.value(first).uid, "kept@example.com");
    EXPECT_FALSE(known.value(second).uid.isEmpty());
    // The new uid is a fresh one, not the one the task with the same row id holds.
    EXPECT_NE(known.value(second).uid, "a task@example.com");
    // Stored: a later reading and the single-row lookup give the same.
    EXPECT_EQ(read_calendar_identities(env.db(), CalendarItemKind::kEvent), known);
    EXPECT_EQ(calendar_uid(env.db(), CalendarItemKind::kEvent, second), known.value(second).uid);
}

TEST(CalendarIdentityList, EveryTaskAndNoteById)
{
    test::TestEnvironment env;
    Task t;
    t.nume = "T";
    t.nume_lista = "L";
    t.datainreg = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    t.id = insert_task(env.db(), t);
    Task recurring = t;
    // This repeating copy checks that a task with repetition set reads back equal as well.
    recurring.repetare = true;
    recurring.tip_repetare = 2;
    recurring.id = insert_task(env.db(), recurring);
    const QList<Task> tasks = read_all_tasks(env.db());
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0], read_task(env.db(), t.id));
    EXPECT_EQ(tasks[1], read_task(env.db(), recurring.id));
    Note n;
    n.titlu = "N";
    n.textnota = "text";
    n.datainreg = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    n.id = insert_note(env.db(), n);
    const QList<Note> notes = read_all_notes(env.db());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0], read_note(env.db(), n.id));
}
