/*
 * Tests how single calendar rows are written as iCalendar text, and how that text reads back
 * through the import planner. Rows of each kind are inserted through the store, written one by one
 * by IcsItemWriter, and each text must hold one component that also appears byte for byte in the
 * full export_ics output. Each text is then planned as an import, inserted as a new row and read
 * back, and it must equal the original record. So the writer and the planner must agree on every
 * field. Other tests cover rows that give no text, and a writer that follows database changes made
 * after it was built.
 */
#include "exchange/ics_item.h"

#include "engine/dates.h"
#include "exchange/ics_component_out.h"
#include "exchange/ics_export.h"
#include "exchange/ics_import.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pinvara;

// Readable failures: the fields of the records compared.
namespace pinvara {
// gtest finds PrintTo by argument-dependent lookup, so these overloads must live in the records'
// namespace to be used in failure messages. Dates are printed in ISO form so that a day or year
// shift shows at once.
void PrintTo(const Event& e, std::ostream* os)
{
    *os << QStringList{e.denumire,
                       e.data.toString(Qt::ISODate),
                       QString::number(int(e.tip)),
                       QString::number(e.repetare),
                       e.descriere,
                       QString::number(e.alarma),
                       e.data_sf.toString(Qt::ISODate),
                       QString::number(e.are_sf)}
               .join('|')
               .toStdString();
}
// The eight integer fields share one space-separated slot, so every printed holiday splits into
// the same number of '|' parts.
void PrintTo(const Holiday& h, std::ostream* os)
{
    *os << QStringList{h.denumire,
                       h.data.toString(Qt::ISODate),
                       QString::number(h.tip),
                       QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                           .arg(h.t1)
                           .arg(h.t2)
                           .arg(h.t3)
                           .arg(h.t4)
                           .arg(h.t5)
                           .arg(h.extra_t1)
                           .arg(h.extra_t5)
                           .arg(h.extra_t4_id),
                       h.extra_t4_data.toString(Qt::ISODate),
                       h.random}
               .join('|')
               .toStdString();
}
// The seven numeric fields share one space-separated slot, just as in the Holiday printer above.
void PrintTo(const Task& t, std::ostream* os)
{
    *os << QStringList{t.nume,
                       QString::number(t.status),
                       t.datainreg.toString(Qt::ISODate),
                       t.nume_lista,
                       QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(t.repetare)
                           .arg(t.tip_repetare)
                           .arg(t.afiseaza)
                           .arg(t.alert_task)
                           .arg(t.tot_repetari)
                           .arg(t.tot_rezolvari)
                           .arg(t.completed),
                       t.ultima_data.toString(Qt::ISODate),
                       t.zi_repetare.toString(Qt::ISODate)}
               .join('|')
               .toStdString();
}
} // namespace pinvara

namespace {

// One fixed UTC instant is given to both IcsItemWriter and default_ics_choice, so the per-row
// texts and the full export are built from the same moment and can be compared as bytes.
const QDateTime kStamp(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);

// Builds a tip 2 holiday from four rule values. Only the Pentecost row passes extra_t1.
// extra_t4_data and random always get the same filler, so those fields compare equal after a round
// trip.
Holiday holidayRule(const QString& name, int t1, int t2, int t3, int t4, int extra_t1 = 0)
{
    Holiday h;
    h.denumire = name;
    h.tip = 2;
    h.t1 = t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.extra_t1 = extra_t1;
    h.extra_t4_data = QDate(2000, 1, 1);
    h.random = QStringLiteral("-");
    return h;
}

// The one component of a calendar object resource, without the lines around it.
QByteArray componentOf(const QByteArray& text)
{
    // EXPECT rather than ASSERT, because the helper returns a value. On a mismatch the test is
    // marked failed, but the middle slice is still returned.
    EXPECT_TRUE(text.startsWith(calendar_head())) << text.toStdString();
    EXPECT_TRUE(text.endsWith(calendar_tail())) << text.toStdString();
    // Cuts exactly the head and tail lengths. For a text that is only head plus tail, the result
    // is empty, which the caller's ASSERT_FALSE rejects.
    return text.mid(calendar_head().size(), text.size() - calendar_head().size() - calendar_tail().size());
}

// The one row the text plans; `anchor`: the UID and id of the holiday a holiday is counted from,
// which the import looks for among the rows present.
IcsImportRow onlyRow(const QByteArray& text, const QString& anchorUid = {}, qint64 anchorId = 0)
{
    // With no anchor the view stays empty, so the plan is made as if the database held no rows.
    IcsDatabaseView view;
    if (!anchorUid.isEmpty()) {
        view.uids.insert(anchorUid);
        view.holidayIds.insert(anchorUid, anchorId);
    }
    const IcsImportPlan plan =
        plan_ics_import(view, text, QStringLiteral("Imported"), QStringLiteral("(untitled)"));
    EXPECT_TRUE(plan.error.isEmpty()) << plan.error.key.toStdString();
    EXPECT_EQ(plan.rows.size(), 1) << text.toStdString();
    // value(0) gives a default row when the plan has none, so the helper never crashes. The
    // caller's ASSERT on the row kind then stops the test.
    const IcsImportRow row = plan.rows.value(0);
    // Any note fails the round trip, even when every field would compare equal.
    EXPECT_TRUE(row.notes.isEmpty()) << "converted on the way: " << row.notes.value(0).key.toStdString();
    return row;
}

// A fresh environment per test keeps ids small and predictable. db must stay declared after env,
// because it is initialised from env.
class IcsItemTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    Database& db = env.db();
};

} // namespace

// Covers every field shape the writer handles: punctuation and non-ASCII text, each event kind,
// holiday rules including one counted from another holiday, task statuses and a note.
TEST_F(IcsItemTest, EachRowReadsBackAsTheSameRecordAndIsTheComponentOfTheExport)
{
    QList<Event> events;
    // Tuple fields: name, start date, kind, the repetare count, the alarma value and an end date
    // (invalid means no end).
    for (auto [name, date, kind, n, notice, end] : {
             // The semicolon, comma and quotes exercise TEXT escaping in both directions.
             std::tuple{"Dentist; at 9, bring \"card\"", QDate(2026, 4, 14), EventKind::kOnce, 0, 1, QDate()},
             std::tuple{"Team meeting", QDate(2026, 1, 5), EventKind::kWeekly, 0, 1, QDate()},
             std::tuple{"Leap party", QDate(2024, 2, 29), EventKind::kYearly, 0, 7, QDate()},
             std::tuple{"Pills", QDate(2026, 2, 1), EventKind::kEveryNDays, 3, 0, QDate(2026, 12, 31)},
             std::tuple{"Quarterly", QDate(2026, 1, 30), EventKind::kEveryNMonths, 3, 5, QDate(2030, 6, 30)},
         }) {
        Event e;
        e.denumire = QString::fromUtf8(name);
        e.data = date;
        e.tip = kind;
        e.repetare = n;
        e.alarma = notice;
        e.descriere = QStringLiteral("Two lines,\nsecond — ș ț");
        e.are_sf = end.isValid();
        // With no end, data_sf still gets a fixed date. The round-trip comparison requires the
        // import to give that same value.
        e.data_sf = end.isValid() ? end : QDate(1980, 1, 1);
        // Each record is read back, so the expected value is the stored form rather than the
        // in-memory one.
        events << read_event(db, insert_event(db, e));
    }
    // Properties another program wrote travel with the row.
    write_calendar_identity(db, {CalendarItemKind::kEvent, events[0].id, QStringLiteral("dentist@elsewhere"),
                                 QStringLiteral("X-OTHER-APP:kept as it came\r\nLOCATION:Str. Lungă 3")});

    QList<Holiday> holidays;
    Holiday fixed;
    fixed.denumire = QStringLiteral("National Day");
    fixed.data = QDate(2026, 12, 1);
    fixed.random = QStringLiteral("-");
    holidays << fixed;
    holidays << holidayRule(QStringLiteral("Mother's Day"), 2, 1, 1, 5);
    holidays << holidayRule(QStringLiteral("Pentecost"), 0, 8, 3, 16, 49); // counted from Easter
    Holiday list;
    list.denumire = QStringLiteral("Town fair");
    list.tip = 3;
    // A tip 3 holiday keeps its dates as Date2Text strings joined by CRLF in random.
    list.random = QStringList{Date2Text(QDate(2025, 6, 12)), Date2Text(QDate(2026, 6, 10)),
                              Date2Text(QDate(2027, 6, 16))}
                      .join(QStringLiteral("\r\n"));
    holidays << list;
    // Each holiday is replaced by its read-back copy, so its id and stored fields are the ones
    // compared later.
    for (Holiday& h : holidays)
        h = read_holiday(db, insert_holiday(db, h));
    Holiday after = holidayRule(QStringLiteral("Black Friday"), 1, 6, 3, 13);
    // Thanksgiving is inserted first so its id can go into Black Friday's extra_t4_id. Both are
    // appended, anchor first.
    after.extra_t4_id = insert_holiday(db, holidayRule(QStringLiteral("Thanksgiving"), 4, 5, 1, 11));
    holidays << read_holiday(db, after.extra_t4_id) << read_holiday(db, insert_holiday(db, after));

    QList<Task> tasks;
    // Tuple fields: name, status, completed percent, list name, tip_repetare and alert_task. Only
    // "Water the plants" has a nonzero period, so it is the only repeating task.
    for (auto [name, status, percent, listName, period, alert] : {
             std::tuple{"Buy a present", 1, 0, "Personal", 0, 0},
             std::tuple{"Book flights", 2, 40, "Travel, summer", 0, 1},
             std::tuple{"Pay taxes", 3, 100, "Home", 0, 0},
             std::tuple{"Paint the fence", 4, 10, "Home", 0, 2},
             std::tuple{"Water the plants", 1, 0, "Home", 2, 0},
         }) {
        Task t;
        t.nume = QString::fromUtf8(name);
        t.status = status;
        t.completed = percent;
        t.nume_lista = QString::fromUtf8(listName);
        t.datainreg = QDateTime(QDate(2026, 3, 9), QTime(8, 30));
        t.repetare = period != 0;
        t.tip_repetare = period;
        if (period != 0)
            t.zi_repetare = t.datainreg.date(); // the day a rhythm was set on, which a reader says outright
        t.alert_task = alert;
        // ultima_data gets a real date only for the status 3 row ("Pay taxes"). Every other row
        // gets the same filler date.
        t.ultima_data = status == 3 ? QDate(2026, 3, 20) : QDate(2000, 1, 1);
        tasks << read_task(db, insert_task(db, t));
    }

    Note note;
    note.titlu = QStringLiteral("Recipe; with, commas");
    note.textnota = QStringLiteral("flour\nsugar\n— ș ț ă");
    note.datainreg = QDateTime(QDate(2026, 5, 1), QTime(18, 4, 5));
    // Read back for the same reason as the events: it gives the stored form and the id.
    note = read_note(db, insert_note(db, note));

    IcsItemWriter writer(db, kStamp);
    QHash<qint64, QByteArray> eventTexts, holidayTexts, taskTexts;
    QList<QByteArray> components;
    // Each text is written twice and must not change. The first call assigns a UID, so the second
    // call checks that the stored identity yields the same bytes.
    const auto textOf = [&](CalendarItemKind kind, qint64 id) {
        const QByteArray text = writer.text(kind, id);
        EXPECT_EQ(writer.text(kind, id), text) << "the same row gives the same bytes";
        EXPECT_TRUE(read_calendar_identity(db, kind, id).has_value()) << "the row was given a UID";
        components << componentOf(text);
        return text;
    };
    for (const Event& e : events)
        eventTexts.insert(e.id, textOf(CalendarItemKind::kEvent, e.id));
    for (const Holiday& h : holidays)
        holidayTexts.insert(h.id, textOf(CalendarItemKind::kHoliday, h.id));
    for (const Task& t : tasks)
        taskTexts.insert(t.id, textOf(CalendarItemKind::kTask, t.id));
    const QByteArray noteText = textOf(CalendarItemKind::kNote, note.id);

    // The whole export, with the UIDs the rows now have, holds each of these components whole.
    IcsExportCounts counts;
    const QByteArray file = export_ics(db, default_ics_choice(kStamp), &counts);
    for (const QByteArray& component : components) {
        ASSERT_FALSE(component.isEmpty());
        EXPECT_TRUE(file.contains(component)) << component.toStdString();
    }
    // 5 events + 6 holidays (four listed, then Thanksgiving and Black Friday) + 5 tasks + 1 note =
    // 17 components. This must match the export's counts, so the export writes no extra rows.
    EXPECT_EQ(components.size(), counts.events + counts.holidays + counts.tasks + counts.notes);

    // Each text planned as an import gives the record back, as the database stores it.
    for (const Event& e : events) {
        const IcsImportRow row = onlyRow(eventTexts[e.id]);
        ASSERT_EQ(row.kind, CalendarItemKind::kEvent) << e.denumire.toStdString();
        EXPECT_EQ(row.uid, calendar_uid(db, CalendarItemKind::kEvent, e.id));
        // The imported record is inserted as a new row. Its id is then overwritten with the
        // original id, so only content is compared.
        Event got = read_event(db, insert_event(db, row.event));
        got.id = e.id;
        EXPECT_EQ(got, e) << e.denumire.toStdString();
    }
    // The first event had its identity written by hand. Its UID and foreign property lines must
    // come back in the row's extra text.
    const IcsImportRow dentist = onlyRow(eventTexts[events[0].id]);
    EXPECT_EQ(dentist.uid, "dentist@elsewhere");
    EXPECT_TRUE(dentist.extra.contains(QStringLiteral("X-OTHER-APP:kept as it came")))
        << dentist.extra.toStdString();
    EXPECT_TRUE(dentist.extra.contains(QStringLiteral("LOCATION:Str. Lungă 3")))
        << dentist.extra.toStdString();

    for (const Holiday& h : holidays) {
        // In this data only Black Friday has tip 2 with t4 13, and it is the row whose extra_t4_id
        // points at Thanksgiving. Only its import needs the anchor present in the view.
        const bool anchored = h.tip == 2 && h.t4 == 13;
        const QString anchorUid =
            anchored ? calendar_uid(db, CalendarItemKind::kHoliday, h.extra_t4_id) : QString();
        const IcsImportRow row = onlyRow(holidayTexts[h.id], anchorUid, h.extra_t4_id);
        ASSERT_EQ(row.kind, CalendarItemKind::kHoliday) << h.denumire.toStdString();
        Holiday got = read_holiday(db, insert_holiday(db, row.holiday));
        got.id = h.id;
        if (h.tip == 1) {
            // A fixed day's year means nothing: it is written from the first year exported.
            EXPECT_EQ(got.data.toString("MM-dd"), h.data.toString("MM-dd"));
            // Once the month and day match, the original year is copied, so the full comparison
            // ignores only the year.
            got.data = h.data;
        }
        EXPECT_EQ(got, h) << h.denumire.toStdString();
    }

    for (const Task& t : tasks) {
        const IcsImportRow row = onlyRow(taskTexts[t.id]);
        ASSERT_EQ(row.kind, CalendarItemKind::kTask) << t.nume.toStdString();
        Task got = read_task(db, insert_task(db, row.task));
        got.id = t.id;
        EXPECT_EQ(got, t) << t.nume.toStdString();
    }

    const IcsImportRow noteRow = onlyRow(noteText);
    ASSERT_EQ(noteRow.kind, CalendarItemKind::kNote);
    Note gotNote = read_note(db, insert_note(db, noteRow.note));
    gotNote.id = note.id;
    EXPECT_EQ(gotNote, note);
}

// The inputs are a birthday contact, an event with no date, a 29 February holiday and ids that do
// not exist. Only the holiday may give text.
TEST_F(IcsItemTest, RowsWithNothingToWriteGiveNoText)
{
    Contact contact;
    contact.nume = QStringLiteral("Ana");
    contact.data = QDate(2000, 3, 14);
    contact.aniversare = true;
    contact.alarma = contact.data;
    const qint64 contactId = insert_contact(db, contact);

    Event noDate;
    noDate.denumire = QStringLiteral("Never");
    const qint64 noDateId = insert_event(db, noDate);

    Holiday leap; // a fixed 29 February, with a date in no year the calendar says
    leap.denumire = QStringLiteral("Leap only");
    leap.tip = 1;
    leap.data = QDate(2000, 2, 29);
    leap.random = QStringLiteral("-");
    const qint64 leapId = insert_holiday(db, leap);

    IcsItemWriter writer(db, kStamp);
    // The contact's id is passed as kBirthday, and that kind gives no calendar text.
    EXPECT_TRUE(writer.text(CalendarItemKind::kBirthday, contactId).isEmpty()) << "contacts travel as vCards";
    EXPECT_TRUE(writer.text(CalendarItemKind::kEvent, noDateId).isEmpty());
    EXPECT_FALSE(read_calendar_identity(db, CalendarItemKind::kEvent, noDateId).has_value())
        << "a row that is not written gets no UID";
    // A fresh environment holds only the few rows inserted above, so id 999 is absent for every
    // kind.
    for (CalendarItemKind kind : {CalendarItemKind::kEvent, CalendarItemKind::kHoliday,
                                  CalendarItemKind::kTask, CalendarItemKind::kNote})
        EXPECT_TRUE(writer.text(kind, 999).isEmpty()) << int(kind);
    // A 29 February holiday is written with its rule (every four years), not left out.
    EXPECT_TRUE(writer.text(CalendarItemKind::kHoliday, leapId).contains("DTSTART;VALUE=DATE:20280229"))
        << writer.text(CalendarItemKind::kHoliday, leapId).toStdString();
}

// The writer is built before the changes. Its later texts must show the updated name, a row added
// afterwards, and nothing for a row that has been deleted.
TEST_F(IcsItemTest, AHolidayChangedAfterTheFirstTextIsWrittenAsItIsNow)
{
    const qint64 anchorId = insert_holiday(db, holidayRule(QStringLiteral("Thanksgiving"), 4, 5, 1, 11));
    Holiday friday = holidayRule(QStringLiteral("Black Friday"), 1, 6, 3, 13);
    friday.extra_t4_id = anchorId;
    // The id is stored back into friday so that update_holiday below targets the same row.
    friday.id = insert_holiday(db, friday);

    IcsItemWriter writer(db, kStamp);
    const QByteArray before = writer.text(CalendarItemKind::kHoliday, friday.id);
    EXPECT_TRUE(before.contains("SUMMARY:Black Friday")) << before.toStdString();

    friday.denumire = QStringLiteral("Shopping day");
    ASSERT_TRUE(update_holiday(db, friday));
    Holiday added;
    added.denumire = QStringLiteral("Added later");
    added.data = QDate(2026, 7, 4);
    added.random = QStringLiteral("-");
    const qint64 addedId = insert_holiday(db, added);

    const QByteArray after = writer.text(CalendarItemKind::kHoliday, friday.id);
    EXPECT_TRUE(after.contains("SUMMARY:Shopping day")) << after.toStdString();
    // Black Friday is counted from Thanksgiving, so planning its text needs Thanksgiving's UID and
    // id in the view.
    EXPECT_EQ(
        onlyRow(after, calendar_uid(db, CalendarItemKind::kHoliday, anchorId), anchorId).holiday.denumire,
        "Shopping day");
    EXPECT_TRUE(writer.text(CalendarItemKind::kHoliday, addedId).contains("SUMMARY:Added later"));
    ASSERT_TRUE(delete_holiday(db, addedId));
    // Once the row is deleted, the same writer gives no text for its id.
    EXPECT_TRUE(writer.text(CalendarItemKind::kHoliday, addedId).isEmpty());
}
