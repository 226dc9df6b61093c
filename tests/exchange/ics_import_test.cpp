/*
 * Checks the iCalendar import in two layers. The rule tests hand RRULEs parsed by libical to
 * rhythm_of_rule, monthly_weekday_dates and holiday_of_rule, then compare the result with
 * libical's own expansion or with the expected holiday fields. The import tests build calendars
 * from LF text and call plan_ics_import for a preview and apply_ics_import to write it. They then
 * read rows back, find rows by their stored UID, or compare a hash of every table to show that a
 * refusal or a failed write left the database as it was.
 */
#include "exchange/ics_import.h"
#include "exchange/ics_rrule_in.h"

#include "engine/event_recurrence.h"
#include "exchange/ical_handle.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace pinvara;

namespace {

// Hand-written calendars use LF; iCalendar wants CRLF.
QByteArray ics(const char* text)
{
    // CRLF is turned into LF first, so lines that already end in CRLF do not become CR CR LF.
    return QByteArray(text).replace("\r\n", "\n").replace("\n", "\r\n");
}

QByteArray calendar(const QByteArray& body)
{
    // The body goes through ics() on its own, so the wrapper lines and the body all end in CRLF.
    return ics("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Hand//EN\n") + ics(body.constData()) +
           ics("END:VCALENDAR\n");
}

IcsImportPlan plan(Database& db, const QByteArray& bytes)
{
    return plan_ics_import(db, bytes, "Imported", "(untitled)");
}

// Every table's rows, hashed: the database is unchanged when this is.
QByteArray contentHash(Database& db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    // Tables are taken in name order, so the hash does not depend on the order sqlite_master lists
    // them in.
    Statement names = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (names.next())
        tables.append(names.toText(0));
    for (const QString& table : tables) {
        hash.addData(table.toUtf8());
        Statement rows = db.prepare(QString("SELECT * FROM \"%1\"").arg(table));
        while (rows.next())
            for (int i = 0; i < rows.columnCount(); ++i)
                hash.addData((rows.toText(i) + QChar(0x1f)).toUtf8());
    }
    return hash.result();
}

QDate day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// The dates libical gives for a rule from `first`, up to `last`: the independent check of a rhythm.
std::set<QDate> libicalDates(const char* rrule, const QDate& first, const QDate& last)
{
    const icalrecurrencetype rule = parse_rrule(rrule);
    // The start is a date-only value built from yyyyMMdd, so libical expands whole days.
    const icaltimetype start = icaltime_from_string(first.toString("yyyyMMdd").toLatin1().constData());
    IcalRecurIteratorPtr it(icalrecur_iterator_new(rule, start));
    std::set<QDate> dates;
    int steps = 0; // a bound of its own, so that a fault here cannot hang the test
    // The loop ends at libical's null time, at the 5000-step bound, or at the first date past
    // last.
    for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t) && ++steps < 5000;
         t = icalrecur_iterator_next(it.get())) {
        const QDate d(t.year, t.month, t.day);
        if (d > last)
            break;
        dates.insert(d);
    }
    return dates;
}

// Expands a rhythm the program's own way: each first date seeds an EventRule with the rhythm's tip
// and repetare, and the union of all their occurrences up to last is the rhythm's set of dates.
std::set<QDate> rhythmDates(const IcsRhythm& rhythm, const QDate& last)
{
    std::set<QDate> dates;
    for (const QDate& first : rhythm.firsts) {
        EventRule rule;
        rule.first = CivilDate(first.year(), first.month(), first.day());
        rule.tip = rhythm.tip;
        rule.repetare = rhythm.repetare;
        for (const CivilDate& d :
             occurrences_between(rule, rule.first, CivilDate(last.year(), last.month(), last.day())))
            dates.insert(QDate(d.parts().year, d.parts().month, d.parts().day));
    }
    return dates;
}

// An empty expected value means the rule must be refused.
struct RuleCase {
    const char* rrule;
    QDate first;
    std::optional<IcsRhythm> expected;
};

} // namespace

// Rules of RFC 5545's examples (section 3.8.5.3) and the clamped forms: each rhythm found is checked
// against libical's own dates over eight years, and each refusal is a rule no rhythm gives.
TEST(IcsRruleIn, RulesBecomeRhythmsThatGiveTheSameDates)
{
    using enum EventKind;
    // Each IcsRhythm gives the kind, the repetare value and the first dates. A BYDAY list becomes
    // one first date per weekday; a yearly interval of 3 becomes every 36 months. With INTERVAL=2
    // from Wednesday 3 September, that week's Monday lies before the start, so the Monday line
    // begins two weeks on, on 15 September.
    const RuleCase cases[] = {
        {"FREQ=DAILY;COUNT=10", day(1997, 9, 2), IcsRhythm{kEveryNDays, 1, {day(1997, 9, 2)}}},
        {"FREQ=DAILY;INTERVAL=10;COUNT=5", day(1997, 9, 2), IcsRhythm{kEveryNDays, 10, {day(1997, 9, 2)}}},
        {"FREQ=WEEKLY;COUNT=10", day(1997, 9, 2), IcsRhythm{kWeekly, 0, {day(1997, 9, 2)}}},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=SU", day(1997, 9, 2), IcsRhythm{kEveryNWeeks, 2, {day(1997, 9, 2)}}},
        {"FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH", day(1997, 9, 2),
         IcsRhythm{kWeekly, 0, {day(1997, 9, 2), day(1997, 9, 4)}}},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=MO,WE,FR", day(1997, 9, 3),
         IcsRhythm{kEveryNWeeks, 2, {day(1997, 9, 3), day(1997, 9, 5), day(1997, 9, 15)}}},
        {"FREQ=DAILY;BYDAY=MO,WE", day(2026, 3, 2),
         IcsRhythm{kWeekly, 0, {day(2026, 3, 2), day(2026, 3, 4)}}},
        {"FREQ=MONTHLY", day(2026, 1, 15), IcsRhythm{kMonthly, 0, {day(2026, 1, 15)}}},
        {"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", day(2026, 1, 15),
         IcsRhythm{kEveryNMonths, 2, {day(2026, 1, 15)}}},
        {"FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", day(2026, 1, 31),
         IcsRhythm{kMonthly, 0, {day(2026, 1, 31)}}},
        {"FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1", day(2026, 1, 30),
         IcsRhythm{kMonthly, 0, {day(2026, 1, 30)}}},
        {"FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1", day(2026, 1, 29),
         IcsRhythm{kMonthly, 0, {day(2026, 1, 29)}}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", day(2026, 1, 31), IcsRhythm{kMonthly, 0, {day(2026, 1, 31)}}},
        {"FREQ=YEARLY", day(2026, 3, 5), IcsRhythm{kYearly, 0, {day(2026, 3, 5)}}},
        {"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=5", day(2026, 3, 5), IcsRhythm{kYearly, 0, {day(2026, 3, 5)}}},
        {"FREQ=YEARLY;INTERVAL=3", day(2026, 3, 5), IcsRhythm{kEveryNMonths, 36, {day(2026, 3, 5)}}},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1", day(2024, 2, 29),
         IcsRhythm{kYearly, 0, {day(2024, 2, 29)}}},
        // A rhythm would give other dates than these: they are refused, never approximated.
        {"FREQ=MONTHLY", day(2026, 1, 31), std::nullopt},               // skips months without a 31st
        {"FREQ=MONTHLY;BYMONTHDAY=-1", day(1997, 9, 30), std::nullopt}, // the 30th would carry on
        {"FREQ=MONTHLY;BYDAY=1FR", day(1997, 9, 5), std::nullopt},
        {"FREQ=MONTHLY;INTERVAL=18;BYMONTHDAY=10,11,12,13,14,15", day(1997, 9, 10), std::nullopt},
        {"FREQ=YEARLY;BYMONTH=6,7", day(1997, 6, 10), std::nullopt},
        {"FREQ=YEARLY", day(2024, 2, 29), std::nullopt}, // only in leap years
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", day(1997, 5, 12), std::nullopt},
        {"FREQ=YEARLY;BYYEARDAY=1,100,200", day(1997, 1, 1), std::nullopt},
        {"FREQ=DAILY;BYMONTH=1", day(1998, 1, 1), std::nullopt},
        {"FREQ=HOURLY;INTERVAL=3", day(1997, 9, 2), std::nullopt},
        {"FREQ=WEEKLY;BYDAY=TU,TH", day(1997, 9, 3), std::nullopt}, // starts on a day the rule lacks
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", day(1997, 9, 30), std::nullopt},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rrule);
        const icalrecurrencetype rule = parse_rrule(c.rrule);
        // Every rule text here must parse, or the case would test nothing.
        ASSERT_NE(rule.freq, ICAL_NO_RECURRENCE);
        const std::optional<IcsRhythm> rhythm = rhythm_of_rule(rule, c.first);
        // Comparing the optionals covers both the refusals and the exact rhythm found.
        EXPECT_EQ(rhythm, c.expected);
        if (rhythm) {
            // Eight years from any of these starts spans at least two leap days, where the
            // end-of-month and 29 February rules differ most.
            const QDate last = c.first.addYears(8);
            std::string text = c.rrule;
            // Compared without COUNT and UNTIL: those become the end date, apart from the rhythm.
            for (const char* bound : {";COUNT=10", ";COUNT=5", ";UNTIL=19971007T000000Z"})
                if (auto at = text.find(bound); at != std::string::npos)
                    text.erase(at, strlen(bound));
            // Both sides are sets over first to last, so the order and any repeats do not matter.
            EXPECT_EQ(rhythmDates(*rhythm, last), libicalDates(text.c_str(), c.first, last));
        }
    }
}

// The direct dates of a monthly rule on one weekday agree with libical's, bounds included.
TEST(IcsRruleIn, MonthlyWeekdayDatesAgreeWithLibical)
{
    struct Case {
        const char* rrule;
        QDate first;
    };
    const Case cases[] = {
        {"FREQ=MONTHLY;BYDAY=2MO", day(2026, 1, 12)},
        {"FREQ=MONTHLY;BYDAY=2MO;COUNT=6", day(2026, 1, 12)},
        {"FREQ=MONTHLY;BYDAY=-1FR", day(1997, 9, 26)},
        {"FREQ=MONTHLY;INTERVAL=3;BYDAY=1TU;COUNT=9", day(2026, 3, 3)},
        {"FREQ=MONTHLY;BYDAY=5SU", day(2026, 3, 29)}, // months without a fifth Sunday are skipped
        {"FREQ=MONTHLY;BYDAY=-2MO;UNTIL=20271231", day(2026, 1, 19)},
        {"FREQ=MONTHLY;BYDAY=TH;BYSETPOS=3;UNTIL=20270101T000000Z", day(2026, 1, 15)},
        {"FREQ=MONTHLY;INTERVAL=18;BYDAY=1MO;COUNT=10", day(1997, 9, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rrule);
        // Twelve years hold at most 144 monthly dates, well under the cap of 1000 passed below.
        const QDate last = c.first.addYears(12);
        bool complete = true;
        // complete is an out-flag; the capped case below shows it is set false when the cap stops
        // the dates.
        const auto dates = monthly_weekday_dates(parse_rrule(c.rrule), c.first, last, 1000, &complete);
        ASSERT_TRUE(dates.has_value());
        // Here COUNT and UNTIL stay in the rule, so the function must stop exactly where libical
        // does.
        EXPECT_EQ(std::set<QDate>(dates->begin(), dates->end()), libicalDates(c.rrule, c.first, last));
    }
    bool complete = true;
    EXPECT_FALSE(monthly_weekday_dates(parse_rrule("FREQ=MONTHLY;BYDAY=2MO"), day(2026, 1, 5),
                                       day(2030, 1, 1), 10,
                                       &complete)
                     .has_value()); // 5 January is not a second Monday
    // Two weekdays with no ordinal are not one weekday a month, so no dates come back.
    EXPECT_FALSE(monthly_weekday_dates(parse_rrule("FREQ=MONTHLY;BYDAY=MO,TU"), day(2026, 1, 5),
                                       day(2030, 1, 1), 10, &complete)
                     .has_value());
    // From 5 January 2026 to 1 January 2030 there are 48 first Mondays, more than the cap of 10,
    // so exactly ten come back and complete is false.
    const auto capped = monthly_weekday_dates(parse_rrule("FREQ=MONTHLY;BYDAY=1MO"), day(2026, 1, 5),
                                              day(2030, 1, 1), 10, &complete);
    ASSERT_TRUE(capped.has_value());
    EXPECT_EQ(capped->size(), 10);
    EXPECT_FALSE(complete);
}

TEST(IcsRruleIn, YearlyRulesBecomeHolidayRules)
{
    struct Case {
        const char* rrule;
        QDate first;
        int tip, t1, t2, t4, t5, extraT1;
    };
    // tip 1 cases are checked only by their date; the others are checked field by field, with t3
    // expected to be 1 in every case and extra_t5 expected to hold the first year whenever t5 is
    // set.
    const Case cases[] = {
        {"FREQ=YEARLY", day(2026, 12, 25), 1, 0, 0, 0, 0, 0},
        {"FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO", day(2026, 5, 25), 2, 5, 2, 5, 0, 0},   // last Monday of May
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", day(2026, 11, 26), 2, 4, 5, 11, 0, 0}, // fourth Thursday
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=TH;BYSETPOS=4", day(2026, 11, 26), 2, 4, 5, 11, 0, 0},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", day(2026, 2, 28), 2, 5, 8, 2, 0, 0}, // last day of February
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=1;BYDAY=3MO", day(2028, 1, 17), 2, 3, 2, 1, 4, 0},
        {"FREQ=YEARLY;INTERVAL=2", day(2026, 7, 9), 2, 0, 8, 7, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rrule);
        const std::optional<Holiday> h = holiday_of_rule(parse_rrule(c.rrule), c.first);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->tip, c.tip);
        if (c.tip == 1) {
            // A fixed-date holiday keeps its month and day in the year 2000.
            EXPECT_EQ(h->data, QDate(2000, c.first.month(), c.first.day()));
            continue;
        }
        EXPECT_EQ(h->t1, c.t1);
        EXPECT_EQ(h->t2, c.t2);
        EXPECT_EQ(h->t3, 1);
        EXPECT_EQ(h->t4, c.t4);
        EXPECT_EQ(h->t5, c.t5);
        EXPECT_EQ(h->extra_t5, c.t5 ? c.first.year() : 0);
        EXPECT_EQ(h->extra_t1, c.extraT1);
    }
    // A yearly rule with COUNT, a monthly rule and the second-to-last Sunday must each be refused.
    EXPECT_FALSE(holiday_of_rule(parse_rrule("FREQ=YEARLY;COUNT=3"), day(2026, 1, 1)).has_value());
    EXPECT_FALSE(holiday_of_rule(parse_rrule("FREQ=MONTHLY"), day(2026, 1, 1)).has_value());
    EXPECT_FALSE(
        holiday_of_rule(parse_rrule("FREQ=YEARLY;BYMONTH=3;BYDAY=-2SU"), day(2026, 3, 22)).has_value());
}

namespace {

// One component of each kind the import handles: a weekly event ended by COUNT, a holiday marked
// by X-PINVARA-KIND, a repeating task and a journal note.
const char* const kMixed = R"(BEGIN:VEVENT
UID:weekly@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260105
RRULE:FREQ=WEEKLY;COUNT=4
SUMMARY:Choir
END:VEVENT
BEGIN:VEVENT
UID:holiday@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260525
RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO
SUMMARY:Memorial Day
X-PINVARA-KIND:HOLIDAY
END:VEVENT
BEGIN:VTODO
UID:task@test
DTSTAMP:20260101T000000Z
DTSTART:20260110T090000
SUMMARY:Pay the rent
STATUS:IN-PROCESS
PERCENT-COMPLETE:40
CATEGORIES:Home
RRULE:FREQ=MONTHLY
END:VTODO
BEGIN:VJOURNAL
UID:note@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260111
SUMMARY:Ideas
DESCRIPTION:First line\nsecond line
END:VJOURNAL
)";

} // namespace

TEST(IcsImport, EachComponentBecomesItsRow)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const IcsImportPlan p = plan(db, calendar(kMixed));
    // An empty error key marks a plan that can be applied; the key is printed when it is not.
    ASSERT_TRUE(p.error.isEmpty()) << p.error.key.toStdString();
    ASSERT_EQ(p.rows.size(), 4);
    const IcsImportResult r = apply_ics_import(db, p);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 4);

    const QList<Event> events = read_events(db);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].denumire, "Choir");
    EXPECT_EQ(events[0].tip, EventKind::kWeekly);
    EXPECT_TRUE(events[0].are_sf);
    EXPECT_EQ(events[0].data_sf, day(2026, 1, 26)); // COUNT=4: the fourth Monday
    const QList<Holiday> holidays = read_holidays(db);
    ASSERT_EQ(holidays.size(), 1);
    // The last Monday of May gives the same fields as the same RRULE in the holiday rule test
    // above.
    EXPECT_EQ(holidays[0].tip, 2);
    EXPECT_EQ(holidays[0].t1, 5);
    EXPECT_EQ(holidays[0].t2, 2);
    EXPECT_EQ(holidays[0].t4, 5);
    const auto task = find_calendar_uid(db, "task@test");
    ASSERT_TRUE(task.has_value());
    const Task t = read_task(db, task->rowId);
    EXPECT_EQ(t.nume, "Pay the rent");
    // IN-PROCESS is expected as status 2, PERCENT-COMPLETE as completed, and a monthly RRULE as
    // tip_repetare 3.
    EXPECT_EQ(t.status, 2);
    EXPECT_EQ(t.completed, 40);
    EXPECT_EQ(t.nume_lista, "Home");
    EXPECT_TRUE(t.repetare);
    EXPECT_EQ(t.tip_repetare, 3);
    const auto note = find_calendar_uid(db, "note@test");
    ASSERT_TRUE(note.has_value());
    // The escaped \n in DESCRIPTION comes back as a real newline.
    EXPECT_EQ(read_note(db, note->rowId).textnota, "First line\nsecond line");
}

TEST(IcsImport, SeveralCalendarsInOneFileAreAllRead)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // Two whole VCALENDAR blocks one after the other; the second defines the zone its event uses.
    const QByteArray file =
        calendar("BEGIN:VEVENT\nUID:a@test\nDTSTART;VALUE=DATE:20260101\nSUMMARY:A\nEND:VEVENT\n") +
        calendar("BEGIN:VTIMEZONE\nTZID:X\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0000\n"
                 "TZOFFSETTO:+0000\nEND:STANDARD\nEND:VTIMEZONE\n"
                 "BEGIN:VEVENT\nUID:b@test\nDTSTART;TZID=X:20260102T080000\nSUMMARY:B\nEND:VEVENT\n");
    const IcsImportPlan p = plan(db, file);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.key.toStdString();
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(p.rows[0].event.denumire, "A");
    // The zoned start keeps its local date, 2 January.
    EXPECT_EQ(p.rows[1].event.data, day(2026, 1, 2));
}

TEST(IcsImport, ImportingTheSameFileTwiceAddsNothingTheSecondTime)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QByteArray file = calendar(kMixed);
    ASSERT_TRUE(apply_ics_import(db, plan(db, file)).ok);
    const QByteArray once = contentHash(db);
    // The second plan finds all four UIDs already stored: no error, no rows, and every component
    // listed as skipped.
    const IcsImportPlan again = plan(db, file);
    EXPECT_TRUE(again.error.isEmpty());
    EXPECT_TRUE(again.rows.isEmpty());
    EXPECT_EQ(again.skipped.size(), 4);
    EXPECT_TRUE(apply_ics_import(db, again).ok);
    // Applying the empty plan still succeeds and leaves every table as it was.
    EXPECT_EQ(contentHash(db), once);
}

TEST(IcsImport, PropertiesPinvaraDoesNotModelAreKeptAsWritten)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QByteArray file = calendar(R"(BEGIN:VEVENT
UID:kept@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260305
SUMMARY:Dentist
LOCATION:Str. Lungă 3\, Brașov
X-THING;P="a,b":v\,w
FOO;X=1:bar
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-P2D
DESCRIPTION:Soon
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;VALUE=DATE-TIME:20260304T080000Z
END:VALARM
END:VEVENT
)");
    const IcsImportPlan p = plan(db, file);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.key.toStdString();
    ASSERT_TRUE(apply_ics_import(db, p).ok);
    const auto identity = find_calendar_uid(db, "kept@test");
    ASSERT_TRUE(identity.has_value());
    // Only properties with no field of their own are kept in extra, in file order and each ending
    // in CRLF, with quoted parameters and escapes as written. The first VALARM is not among them,
    // because it became alarma.
    EXPECT_EQ(identity->extra,
              QString("LOCATION:Str. Lungă 3\\, Brașov\r\n"
                      "X-THING;P=\"a,b\":v\\,w\r\n"
                      "FOO;X=1:bar\r\n"
                      "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20260304T080000Z\r\n"
                      "END:VALARM\r\n"));
    EXPECT_EQ(read_event(db, identity->rowId).alarma, 2); // the first VALARM became the notice
}

TEST(IcsImport, ATimedEventInAZoneWithAMovedOccurrence)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QByteArray file = calendar(R"(BEGIN:VTIMEZONE
TZID:Europe/Bucharest
BEGIN:STANDARD
DTSTART:19701025T040000
TZOFFSETFROM:+0300
TZOFFSETTO:+0200
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0300
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:lesson@test
DTSTAMP:20260101T000000Z
DTSTART;TZID=Europe/Bucharest:20260305T143000
DTEND;TZID=Europe/Bucharest:20260305T153000
RRULE:FREQ=WEEKLY;COUNT=5
SUMMARY:Lesson
END:VEVENT
BEGIN:VEVENT
UID:lesson@test
DTSTAMP:20260101T000000Z
RECURRENCE-ID;TZID=Europe/Bucharest:20260312T143000
DTSTART;TZID=Europe/Bucharest:20260313T100000
SUMMARY:Lesson (moved)
END:VEVENT
)");
    const IcsImportPlan p = plan(db, file);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.key.toStdString();
    ASSERT_TRUE(apply_ics_import(db, p).ok);
    QList<Event> events = read_events(db);
    // The series splits around the moved occurrence: one event before it, one after it, and the
    // moved one itself.
    ASSERT_EQ(events.size(), 3);
    // Around the moved 12 March: 5 March alone, then 19 March to the fifth lesson, 2 April.
    EXPECT_EQ(events[0].data, day(2026, 3, 5));
    EXPECT_EQ(events[0].tip, EventKind::kWeekly);
    // The first part ends on 11 March, the day before the moved occurrence's original date.
    EXPECT_EQ(events[0].data_sf, day(2026, 3, 11));
    EXPECT_EQ(events[1].data, day(2026, 3, 19));
    EXPECT_EQ(events[1].data_sf, day(2026, 4, 2));
    // The time of day and the zone the event's date cannot hold are written at the start of the
    // description.
    EXPECT_TRUE(events[0].descriere.startsWith("14:30–15:30 Europe/Bucharest"));
    EXPECT_EQ(events[2].denumire, "Lesson (moved)");
    EXPECT_EQ(events[2].tip, EventKind::kOnce);
    EXPECT_EQ(events[2].data, day(2026, 3, 13));
    // The preview says how each was converted.
    QStringList keys;
    // The preview notes of every planned row are gathered into one list of keys.
    for (const IcsImportRow& row : p.rows)
        for (const IcsText& note : row.notes)
            keys.append(note.key);
    EXPECT_TRUE(keys.contains("ics_nota_ora"));
    EXPECT_TRUE(keys.contains("ics_nota_count"));
    EXPECT_TRUE(keys.contains("ics_nota_exdate"));
    EXPECT_TRUE(keys.contains("ics_nota_mutat"));
    // Imported again, the moved occurrence is found by its own identity too.
    EXPECT_TRUE(plan(db, file).rows.isEmpty());
}

TEST(IcsImport, ARuleNoRhythmHoldsBecomesItsDatesAndSaysSo)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const IcsImportPlan p = plan(db, calendar(R"(BEGIN:VEVENT
UID:club@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260112
RRULE:FREQ=MONTHLY;BYDAY=2MO;COUNT=3
EXDATE;VALUE=DATE:20260209
SUMMARY:Club
END:VEVENT
BEGIN:VEVENT
UID:forever@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260101
RRULE:FREQ=MONTHLY;BYDAY=1TH
SUMMARY:Forever
END:VEVENT
)"));
    ASSERT_TRUE(p.error.isEmpty());
    QList<QDate> club;
    int endless = 0;
    bool capped = false;
    for (const IcsImportRow& row : p.rows) {
        EXPECT_EQ(row.event.tip, EventKind::kOnce);
        if (row.event.denumire == "Club")
            club.append(row.event.data);
        else
            ++endless;
        for (const IcsText& note : row.notes)
            capped = capped || note.key == "ics_nota_limitat";
    }
    // COUNT=3 gives 12 January, 9 February and 9 March, the second Mondays; the EXDATE removes 9
    // February, leaving two single events.
    EXPECT_EQ(club, (QList<QDate>{day(2026, 1, 12), day(2026, 3, 9)}));
    // An endless rule is written out up to a bound, and the preview says where it stopped.
    EXPECT_GT(endless, 12 * (kIcsYearsAhead - 1));
    EXPECT_LE(endless, kIcsMaxSingleEvents);
    EXPECT_TRUE(capped);
}

// Another program changed the series after our export; the rule we wrote beside it is stale.
TEST(IcsImport, OurOwnRuleThatNoLongerGivesTheStartYieldsToTheSeries)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // 9 May 2027 is the second Sunday of that May, which the stored rule does not give, so the
    // holiday is taken from the RRULE; 21 September 2027 is the third Tuesday, which the stored
    // rule does give, so that rule stands as written.
    const IcsImportPlan p = plan(db, calendar(R"(BEGIN:VEVENT
UID:mothers@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20270509
RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2SU
SUMMARY:Mother's Day
X-PINVARA-KIND:HOLIDAY
X-PINVARA-RULE:TIP=2 T1=3 T2=1 T3=1 T4=5 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01
END:VEVENT
BEGIN:VEVENT
UID:nth@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20270921
RRULE:FREQ=YEARLY;BYMONTH=9;BYDAY=3TU
SUMMARY:Third Tuesday
X-PINVARA-KIND:HOLIDAY
X-PINVARA-RULE:TIP=2 T1=0 T2=3 T3=1 T4=9 T5=0 EXTRA-T1=3 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01
END:VEVENT
)"));
    ASSERT_TRUE(p.error.isEmpty());
    ASSERT_TRUE(apply_ics_import(db, p).ok);
    // The series says the second Sunday; the stale rule (the third) is not taken.
    const Holiday mothers = read_holiday(db, find_calendar_uid(db, "mothers@test")->rowId);
    EXPECT_EQ(mothers.tip, 2);
    EXPECT_EQ(mothers.t1, 2);
    EXPECT_EQ(mothers.t2, 1);
    EXPECT_EQ(mothers.t4, 5);
    // A rule that still agrees is taken as written, in its own form of "the third".
    const Holiday third = read_holiday(db, find_calendar_uid(db, "nth@test")->rowId);
    EXPECT_EQ(third.t1, 0);
    EXPECT_EQ(third.extra_t1, 3);
}

TEST(IcsImport, OurOwnHolidayRuleComesBackExactlyWithItsAnchor)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const IcsImportPlan p = plan(db, calendar(R"(BEGIN:VEVENT
UID:easter@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260412
RDATE;VALUE=DATE:20270502
SUMMARY:Easter
X-PINVARA-KIND:HOLIDAY
END:VEVENT
BEGIN:VEVENT
UID:pentecost@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260531
RDATE;VALUE=DATE:20270620
SUMMARY:Pentecost
X-PINVARA-KIND:HOLIDAY
X-PINVARA-RULE:TIP=2 T1=0 T2=8 T3=3 T4=13 T5=0 EXTRA-T1=49 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01
X-PINVARA-ANCHOR:easter@test
END:VEVENT
BEGIN:VEVENT
UID:orphan@test
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260601
RDATE;VALUE=DATE:20270621
SUMMARY:Orphan
X-PINVARA-KIND:HOLIDAY
X-PINVARA-RULE:TIP=2 T1=1 T2=8 T3=3 T4=13 T5=0 EXTRA-T1=0 EXTRA-T5=0 EXTRA-T4-DATA=2000-01-01
X-PINVARA-ANCHOR:missing@test
END:VEVENT
)"));
    ASSERT_TRUE(p.error.isEmpty());
    ASSERT_TRUE(apply_ics_import(db, p).ok);
    const qint64 easter = find_calendar_uid(db, "easter@test")->rowId;
    const Holiday pentecost = read_holiday(db, find_calendar_uid(db, "pentecost@test")->rowId);
    EXPECT_EQ(pentecost.tip, 2);
    EXPECT_EQ(pentecost.t3, 3);
    EXPECT_EQ(pentecost.extra_t1, 49);
    // The anchor UID is resolved to the Easter row imported by the same plan.
    EXPECT_EQ(pentecost.extra_t4_id, easter);
    const Holiday orphan = read_holiday(db, find_calendar_uid(db, "orphan@test")->rowId);
    EXPECT_EQ(orphan.tip, 3); // its dates, since the anchor is nowhere
    // The orphan's DTSTART and RDATE are kept as its listed dates in random.
    EXPECT_EQ(orphan.random, "1\x02"
                             "6\x02"
                             "2026\r\n21\x02"
                             "6\x02"
                             "2027");
}

namespace {

// key is the error key the plan must report for these bytes.
struct BadCase {
    const char* name;
    QByteArray bytes;
    const char* key;
};

// Each empty journal is 30 bytes, so a million of them make about 30 MB, which the reserve holds.
QByteArray manyComponents()
{
    QByteArray bytes = "BEGIN:VCALENDAR\r\n";
    bytes.reserve(30 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        bytes += "BEGIN:VJOURNAL\r\nEND:VJOURNAL\r\n";
    return bytes + "END:VCALENDAR\r\n";
}

QByteArray longLine()
{
    // A single DESCRIPTION line of 10 MB.
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nDESCRIPTION:" + QByteArray(10 * 1000 * 1000, 'a') +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Thousands of endless rules that no rhythm holds, each written out as hundreds of single events.
QByteArray manyDates()
{
    QByteArray body;
    for (int i = 0; i < 1000; ++i)
        body += "BEGIN:VEVENT\nUID:many-" + QByteArray::number(i) +
                "@test\nDTSTART;VALUE=DATE:20260101\nRRULE:FREQ=MONTHLY;BYDAY=1TH\nSUMMARY:M\nEND:VEVENT\n";
    return calendar(body);
}

QByteArray event(const char* rule)
{
    // A timed event at midnight UTC on 1 January 2026 carrying the given rule line, for the rule
    // refusals.
    return calendar(QByteArray("BEGIN:VEVENT\nUID:r@test\nDTSTART:20260101T000000Z\nSUMMARY:R\n") + rule +
                    "\nEND:VEVENT\n");
}

} // namespace

TEST(IcsImport, BadInputIsRefusedWithItsMessageAndChangesNothing)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The database is filled first, so a refusal that deleted or changed rows would show in the
    // hash.
    ASSERT_TRUE(apply_ics_import(db, plan(db, calendar(kMixed))).ok);
    const QByteArray before = contentHash(db);
    QByteArray truncated = calendar(kMixed);
    // END:VJOURNAL and END:VCALENDAR with their CRLFs are 29 bytes, so cutting 40 also takes the
    // end of the DESCRIPTION line.
    truncated.chop(40);
    const BadCase cases[] = {
        {"not iCalendar", "Name,Date\r\nDentist,2026-03-05\r\n", "ics_err_nu_icalendar"},
        {"empty", "", "ics_err_nu_icalendar"},
        {"truncated", truncated, "ics_err_trunchiat"},
        {"a million components", manyComponents(), "ics_err_prea_multe"},
        {"a line of 10 MB", longLine(), "ics_err_rand_lung"},
        {"every second", event("RRULE:FREQ=SECONDLY"), "ics_err_regula_fina"},
        {"a billion times", event("RRULE:FREQ=DAILY;COUNT=1000000000"), "ics_err_count"},
        {"a damaged rule", event("RRULE:FREQ=SOMETIMES"), "ics_err_valoare"},
        {"Latin-1 text",
         calendar("BEGIN:VEVENT\nUID:l@test\nDTSTART;VALUE=DATE:20260101\nSUMMARY:Cr\xe9"
                  "dit\nEND:VEVENT\n"),
         "ics_err_codare"},
        {"UTF-16 text",
         QByteArray("\xff\xfe"
                    "B\0E\0G\0I\0N\0:\0V\0",
                    16),
         "ics_err_codare"},
        {"overrides in a cycle", calendar(R"(BEGIN:VEVENT
UID:c@test
DTSTART;VALUE=DATE:20260101
RRULE:FREQ=DAILY;COUNT=5
SUMMARY:C
END:VEVENT
BEGIN:VEVENT
UID:c@test
RECURRENCE-ID;VALUE=DATE:20260102
DTSTART;VALUE=DATE:20260103
SUMMARY:C moved
END:VEVENT
BEGIN:VEVENT
UID:c@test
RECURRENCE-ID;VALUE=DATE:20260103
DTSTART;VALUE=DATE:20260102
SUMMARY:C moved back
END:VEVENT
)"),
         "ics_err_ciclu"},
        {"a million dates", manyDates(), "ics_err_prea_multe_date"},
        {"this and future",
         calendar("BEGIN:VEVENT\nUID:f@test\nDTSTART;VALUE=DATE:20260101\nRRULE:FREQ=DAILY\n"
                  "SUMMARY:F\nEND:VEVENT\nBEGIN:VEVENT\nUID:f@test\n"
                  "RECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20260105\n"
                  "DTSTART;VALUE=DATE:20260106\nSUMMARY:F later\nEND:VEVENT\n"),
         "ics_err_range"},
        {"no start", calendar("BEGIN:VEVENT\nUID:n@test\nSUMMARY:N\nEND:VEVENT\n"), "ics_err_fara_data"},
    };
    // Every bad input is planned against the same filled database, so each case's hash is compared
    // with the state before any of them.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IcsImportPlan p = plan(db, c.bytes);
        EXPECT_EQ(p.error.key, c.key);
        EXPECT_TRUE(p.rows.isEmpty());
        // A plan with an error cannot be applied either, and the hash shows nothing was changed.
        EXPECT_FALSE(apply_ics_import(db, p).ok);
        EXPECT_EQ(contentHash(db), before);
    }
}

TEST(IcsImport, AFailureWhileWritingLeavesNothingBehind)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const IcsImportPlan p = plan(db, calendar(kMixed));
    ASSERT_EQ(p.rows.size(), 4);
    // Between the preview and the import another row took the note's UID.
    Event other;
    other.denumire = "Other";
    other.data = day(2026, 1, 1);
    // A row added after planning takes note@test, so writing the planned note must fail.
    write_calendar_identity(db, {CalendarItemKind::kEvent, insert_event(db, other), "note@test", ""});
    const QByteArray before = contentHash(db);
    const IcsImportResult r = apply_ics_import(db, p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.key, "ics_err_baza");
    // Nothing from the failed apply is kept, rows written before the failure included: the hash
    // equals the state just before the call.
    EXPECT_EQ(contentHash(db), before);
}
