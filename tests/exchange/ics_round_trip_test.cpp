// Everything exported, the rows deleted, the file imported again: the same rows come back.
#include "exchange/ics_export.h"
#include "exchange/ics_import.h"

#include "engine/dates.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pinvara;

namespace {

// Every event carries one description with a comma, semicolon, quotes, a line break and non-ASCII
// letters, so each must survive text escaping out and back.
Event event(const QString& name, QDate date, EventKind kind, int n = 0, int notice = 0, QDate end = {})
{
    Event e;
    e.denumire = name;
    e.data = date;
    e.tip = kind;
    e.repetare = n;
    e.alarma = notice;
    e.descriere = QStringLiteral("Bring: keys, papers; \"the\" list\nsecond line — ș ț");
    if (end.isValid()) {
        e.are_sf = true;
        e.data_sf = end;
    } else {
        // Without an end, data_sf still gets a date while are_sf keeps its default; rowsOf reads
        // data_sf only when are_sf is set.
        e.data_sf = QDate(1980, 1, 1);
    }
    return e;
}

Holiday rule(const QString& name, int t1, int t2, int t3, int t4, int extra_t1 = 0, int t5 = 0,
             int extra_t5 = 0, QDate anchorDate = QDate(2000, 1, 1))
{
    Holiday h;
    h.denumire = name;
    h.tip = 2;
    h.t1 = t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.extra_t1 = extra_t1;
    h.t5 = t5;
    h.extra_t5 = extra_t5;
    h.extra_t4_data = anchorDate;
    // random is "-" for rule rows as well; rowsOf only uses it for tip 3.
    h.random = QStringLiteral("-");
    return h;
}

Contact birthday(const QString& name, QDate in2000, const QString& year, int noticeDays)
{
    Contact c;
    c.nume = name;
    c.data = in2000;
    c.an = year;
    c.aniversare = true;
    // A negative count leaves alarma at its default, as for "No notice".
    if (noticeDays >= 0)
        c.alarma = in2000.addDays(-noticeDays);
    return c;
}

Task task(const QString& name, int status, int percent, const QString& list, int period = 0)
{
    Task t;
    t.nume = name;
    t.status = status;
    t.completed = percent;
    t.nume_lista = list;
    t.datainreg = QDateTime(QDate(2026, 3, 9), QTime(8, 30));
    // repetare follows period, so period 0 means no repetition; ultima_data gets a real date only
    // for status 3, the only status for which rowsOf compares it.
    t.repetare = period != 0;
    t.tip_repetare = period;
    t.ultima_data = status == 3 ? QDate(2026, 3, 20) : QDate(2000, 1, 1);
    return t;
}

void fill(Database& db)
{
    // One event per kind, two with end dates, notices from 0 to 7 days, and starts on a 31st and
    // on 29 February.
    for (const Event& e : {
             event("Team meeting", QDate(2026, 1, 5), EventKind::kWeekly, 0, 1),
             event("Rent", QDate(2026, 1, 31), EventKind::kMonthly, 0, 3),
             event("Leap party", QDate(2024, 2, 29), EventKind::kYearly, 0, 7),
             event("Pills", QDate(2026, 2, 1), EventKind::kEveryNDays, 3, 0, QDate(2026, 12, 31)),
             event("Sprint review", QDate(2026, 1, 9), EventKind::kEveryNWeeks, 2, 2),
             event("Quarterly report", QDate(2026, 1, 30), EventKind::kEveryNMonths, 3, 5,
                   QDate(2030, 6, 30)),
             event("Dentist", QDate(2026, 4, 14), EventKind::kOnce, 0, 1),
         })
        insert_event(db, e);

    Holiday fixed;
    fixed.denumire = QStringLiteral("National Day");
    fixed.data = QDate(2026, 12, 1);
    fixed.tip = 1;
    fixed.random = QStringLiteral("-");
    insert_holiday(db, fixed);
    insert_holiday(db, rule("Mother's Day", 2, 1, 1, 5));         // 2nd Sunday of May
    insert_holiday(db, rule("Third Tuesday", 0, 3, 1, 9, 3));     // the n-th, n = 3
    insert_holiday(db, rule("Last Monday of May", 5, 2, 1, 5));   // last
    insert_holiday(db, rule("Tenth of June", 0, 8, 1, 6, 10));    // day 10 of June
    insert_holiday(db, rule("Olympics", 1, 6, 1, 7, 0, 4, 2024)); // every 4 years
    insert_holiday(db, rule("Pentecost", 0, 8, 3, 16, 49));       // 49 days after Easter
    insert_holiday(db, rule("Before Christmas", 1, 1, 2, 14, 0, 0, 0, QDate(2026, 12, 25)));
    // The id is kept so Black Friday can point at it through extra_t4_id; after reimport ids
    // differ, which is why rowsOf compares the anchor by name.
    const qint64 anchor = insert_holiday(db, rule("Thanksgiving", 4, 5, 1, 11));
    Holiday after = rule("Black Friday", 1, 6, 3, 13);
    after.extra_t4_id = anchor;
    insert_holiday(db, after);
    Holiday list;
    list.denumire = QStringLiteral("Town fair");
    list.tip = 3;
    // Joined by CRLF, the separator rowsOf splits on.
    list.random = QStringList{Date2Text(QDate(2025, 6, 12)), Date2Text(QDate(2026, 6, 10)),
                              Date2Text(QDate(2027, 6, 16))}
                      .join("\r\n");
    insert_holiday(db, list);

    insert_contact(db, birthday("Ana Popescu", QDate(2000, 3, 14), "1986", 3));
    // The comma and semicolon in the name need escaping in the file.
    insert_contact(db, birthday("Ionescu, Mihai; Jr.", QDate(2000, 2, 29), "1992", 7));
    insert_contact(db, birthday("Elena", QDate(2000, 1, 2), "0", 5)); // notice from December
    insert_contact(db, birthday("Leap, year unknown", QDate(2000, 2, 29), "0", 0));
    insert_contact(db, birthday("No notice", QDate(2000, 8, 8), "1970", -1));

    insert_task(db, task("Buy a present", 1, 0, "Personal"));
    insert_task(db, task("Book flights", 2, 40, "Travel, summer"));
    insert_task(db, task("Pay taxes", 3, 100, "Home"));
    insert_task(db, task("Paint the fence", 4, 10, "Home"));
    insert_task(db, task("Old plan", 5, 0, "Home"));
    insert_task(db, task("Water the plants", 1, 0, "Home", 2));
    insert_task(db, task("Backup", 1, 0, "Work", 3));
    // The same Task value is inserted twice with edits between; the two rows differ only in name,
    // status and alert_task, and the first repeats an earlier task's name, so same-named rows must
    // stay distinct.
    Task reminded = task("Buy a present", 2, 20, "Personal");
    reminded.alert_task = 1;
    insert_task(db, reminded);
    reminded.nume = QStringLiteral("Call the bank");
    reminded.status = 1;
    reminded.alert_task = 2;
    insert_task(db, reminded);

    Note note;
    note.titlu = QStringLiteral("Recipe; with, commas");
    note.textnota = QStringLiteral("flour\nsugar\n— ș ț ă"); // as the note editor writes lines
    note.datainreg = QDateTime(QDate(2026, 5, 1), QTime(18, 4, 5));
    insert_note(db, note);
}

// What the rows say, without their ids: what a user sees in the lists and the calendar.
struct Rows {
    // Each list holds one '|'-joined string per row, sorted, so two Rows compare as multisets of
    // visible values.
    QStringList events, holidays, birthdays, tasks, notes;
};

QString dateText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Ids are left out because import assigns new ones; references between rows are compared by name
// instead.
Rows rowsOf(Database& db)
{
    Rows rows;
    for (const Event& e : read_events(db))
        rows.events << QStringList{e.denumire,
                                   dateText(e.data),
                                   QString::number(int(e.tip)),
                                   QString::number(e.repetare),
                                   e.descriere,
                                   QString::number(e.alarma),
                                   e.are_sf ? dateText(e.data_sf) : QString()}
                           .join('|');
    const QList<Holiday> holidays = read_holidays(db);
    for (const Holiday& h : holidays) {
        // Filled only for a tip 2 row with t4 13: the name of the row whose id matches
        // extra_t4_id, empty when none does.
        QString anchor;
        for (const Holiday& other : holidays)
            if (h.tip == 2 && h.t4 == 13 && other.id == h.extra_t4_id)
                anchor = other.denumire;
        // Sorting the split dates makes the comparison ignore the stored order of the list.
        QStringList dates = h.random.split("\r\n");
        std::sort(dates.begin(), dates.end());
        // All seven numbers go in for tip 2, so any field the import sets differently shows up as
        // a changed row.
        rows.holidays << QStringList{h.denumire,
                                     QString::number(h.tip),
                                     h.tip == 1 ? h.data.toString("MM-dd") : QString(),
                                     h.tip == 2 ? QString("%1 %2 %3 %4 %5 %6 %7")
                                                      .arg(h.t1)
                                                      .arg(h.t2)
                                                      .arg(h.t3)
                                                      .arg(h.t4)
                                                      .arg(h.t5)
                                                      .arg(h.extra_t1)
                                                      .arg(h.extra_t5)
                                                : QString(),
                                     h.tip == 2 && h.t4 == 14 ? h.extra_t4_data.toString("MM-dd") : QString(),
                                     anchor,
                                     h.tip == 3 ? dates.join(',') : QString()}
                             .join('|');
    }
    // alarma is compared for every contact, including the one without a notice.
    for (const Contact& c : read_all_contacts_by_id(db))
        rows.birthdays
            << QStringList{c.nume, dateText(c.data), c.an, c.aniversare ? "1" : "0", dateText(c.alarma)}.join(
                   '|');
    // ultima_data counts only for status 3, matching how the task helper fills it.
    for (const Task& t : read_all_tasks(db))
        rows.tasks << QStringList{t.nume,
                                  QString::number(t.status),
                                  QString::number(t.completed),
                                  t.nume_lista,
                                  t.repetare ? QString::number(t.tip_repetare) : QString(),
                                  t.datainreg.toString(Qt::ISODate),
                                  t.status == 3 ? dateText(t.ultima_data) : QString(),
                                  QString::number(t.alert_task)}
                          .join('|');
    for (const Note& n : read_all_notes(db))
        rows.notes << QStringList{n.titlu, n.textnota, n.datainreg.toString(Qt::ISODate)}.join('|');
    // Sorted so the order rows are read back in does not matter.
    for (QStringList* list : {&rows.events, &rows.holidays, &rows.birthdays, &rows.tasks, &rows.notes})
        list->sort();
    return rows;
}

void expectSame(const QStringList& before, const QStringList& after, const char* what)
{
    // Whole lists joined by newlines, so a failure prints every row of both sides.
    EXPECT_EQ(after.join('\n').toStdString(), before.join('\n').toStdString()) << what;
}

TEST(IcsRoundTrip, EveryKindComesBackAsTheSameRowsAndASecondImportAddsNothing)
{
    test::TestEnvironment env;
    Database& db = env.db();
    fill(db);
    const Rows before = rowsOf(db);
    // The fixed time makes the default choice independent of the clock.
    IcsExportChoice choice = default_ics_choice(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
    const QByteArray file = export_ics(db, choice);

    // An empty user folder: the rows (and with them their identities) are gone.
    for (const char* table : {"eveniment_tx", "sarbatori", "nume", "todo", "notes"})
        db.execute(QString("DELETE FROM %1").arg(table));
    // Deleting the five tables must also empty ical_uid, checked before anything is imported, so
    // the import cannot match old identities.
    ASSERT_EQ(db.scalar("SELECT count(*) FROM ical_uid"), 0);

    // Planning reads the file against the empty database; an error stops the test, printing its
    // key and value.
    const IcsImportPlan plan = plan_ics_import(db, file, "Imported", "(untitled)");
    ASSERT_TRUE(plan.error.isEmpty())
        << plan.error.key.toStdString() << " " << plan.error.value.toStdString();
    // Any note on a row means an item came back in altered form, which this test treats as a
    // failure.
    for (const IcsImportRow& row : plan.rows)
        EXPECT_TRUE(row.notes.isEmpty()) << "converted on the way back: " << row.name().toStdString() << " "
                                         << row.notes.value(0).key.toStdString();
    ASSERT_TRUE(apply_ics_import(db, plan).ok);

    const Rows after = rowsOf(db);
    expectSame(before.events, after.events, "events");
    expectSame(before.holidays, after.holidays, "holidays");
    expectSame(before.birthdays, after.birthdays, "birthdays");
    expectSame(before.tasks, after.tasks, "tasks");
    expectSame(before.notes, after.notes, "notes");

    // The same file again: every item is recognised by its UID.
    const IcsImportPlan again = plan_ics_import(db, file, "Imported", "(untitled)");
    // Planning the same file over the restored rows must find nothing new, which needs the first
    // import to have stored each UID.
    EXPECT_TRUE(again.rows.isEmpty());
    // A second export of the imported rows writes the UIDs of the first.
    QByteArray second = export_ics(db, choice);
    // Splitting on '\n' leaves a trailing '\r' from CRLF lines; trimmed() removes it so both files
    // give the same keys.
    auto uids = [](const QByteArray& text) {
        QSet<QByteArray> set;
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith("UID:"))
                set.insert(line.trimmed());
        return set;
    };
    // Set equality: the second export reuses exactly the UIDs of the first, none new and none
    // lost.
    EXPECT_EQ(uids(second), uids(file));
}

} // namespace
