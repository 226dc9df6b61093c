// The exported recurrence rules, read by an independent reader (python3-icalendar and dateutil),
// give the same dates as Pinvara's own computation for twenty years.
#include "exchange/ics_export.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/holidays.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "support/synthetic_data.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>

using namespace pinvara;

namespace {

// Both ends are included: the same two dates go to the reader script as ISO text, bound every
// engine computation and give the export its years, so both sides look at one span.
const QDate kFirst(2021, 1, 1);
const QDate kLast(2040, 12, 31);

// Uses the absolute interpreter path when that file exists and otherwise leaves the PATH search to
// QProcess; SetUp probes the modules with the same choice, so a skip and a run use the same
// interpreter.
QString python()
{
    return QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
}

// What the independent reader finds in the file: the dates of every VEVENT by UID.
QJsonObject readWithStandardReader(const QString& file)
{
    QProcess p;
    // The script gets the file and both window ends, and is found under the directory read from
    // PINVARA_SOURCE_DIR at each call.
    p.start(python(),
            {QString(qEnvironmentVariable("PINVARA_SOURCE_DIR")) + "/tests/exchange/read_ics_occurrences.py",
             file, kFirst.toString(Qt::ISODate), kLast.toString(Qt::ISODate)});
    // EXPECT rather than ASSERT keeps going after a two-minute timeout or a failing exit, so
    // stderr is printed and whatever output arrived is still parsed.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Output that is not a JSON object gives an empty QJsonObject, so later lookups find nothing
    // and each comparison fails on an empty date set instead of crashing.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

std::set<std::string> datesOf(const QJsonValue& value)
{
    // A missing UID gives an undefined value whose array is empty, so an item absent from the file
    // compares as no dates; the set also ignores order and duplicates.
    std::set<std::string> dates;
    for (const QJsonValue& date : value.toArray())
        dates.insert(date.toString().toStdString());
    return dates;
}

// Every event gets the same alarma of 2; an invalid end, the default, leaves are_sf false, so only
// callers that pass a date get an end.
Event event(const char* name, QDate first, EventKind kind, int n = 0, QDate end = {})
{
    Event e;
    e.denumire = QString::fromUtf8(name);
    e.data = first;
    e.tip = kind;
    e.repetare = n;
    e.alarma = 2;
    e.are_sf = end.isValid();
    e.data_sf = end;
    return e;
}

// Builds a tip 2 row; extra_t4_data starts at 1 January 2000 and callers that need another value
// overwrite it, as sundayAfter does.
Holiday rule(const char* name, int t1, int t2, int t3, int t4, int t5 = 0, int extraT1 = 0, int extraT5 = 0)
{
    Holiday h;
    h.denumire = QString::fromUtf8(name);
    h.tip = 2;
    h.t1 = t1;
    h.t2 = t2;
    h.t3 = t3;
    h.t4 = t4;
    h.t5 = t5;
    h.extra_t1 = extraT1;
    h.extra_t5 = extraT5;
    h.extra_t4_data = QDate(2000, 1, 1);
    return h;
}

Holiday fixed(const char* name, QDate day)
{
    Holiday h;
    h.denumire = QString::fromUtf8(name);
    h.tip = 1;
    h.data = day;
    return h;
}

class IcsOccurrences : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(load_language("english.xml", &error)) << error.toStdString();
        // A non-zero result, from a failed import or an interpreter that would not start, skips
        // the test instead of failing it.
        if (QProcess::execute(python(), {"-c", "import icalendar, dateutil"}) != 0)
            GTEST_SKIP() << "python3-icalendar or python3-dateutil is missing";
    }

    // Exports the database for the twenty years and reads the file back with the standard reader.
    QJsonObject exportAndRead()
    {
        IcsExportChoice choice;
        choice.fromYear = kFirst.year();
        choice.toYear = kLast.year();
        // A fixed stamp keeps the export independent of the clock.
        choice.stamp = QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC);
        const QString path = dir_.filePath("out.ics");
        QString error;
        // The reader still runs after a failed save, so an export error is reported together with
        // the dates it lost.
        EXPECT_TRUE(save_ics_file(env_.db(), choice, path, nullptr, &error)) << error.toStdString();
        return readWithStandardReader(path);
    }

    // The UID the export writes for an item, which is the key the reader script reports its dates
    // under.
    QString uid(CalendarItemKind kind, qint64 id) { return calendar_uid(env_.db(), kind, id); }

    test::TestEnvironment env_;
    QTemporaryDir dir_;
};

std::set<std::string> isoDates(const QList<QDate>& dates)
{
    std::set<std::string> texts;
    for (const QDate& d : dates)
        texts.insert(d.toString(Qt::ISODate).toStdString());
    return texts;
}

TEST_F(IcsOccurrences, EventsMatchTheEngineForTwentyYears)
{
    // Cases aim at month ends 28 to 31, leap days, starts before the window (2019, 2020), end
    // dates inside it, a zero interval and an end earlier than the start.
    const QList<Event> events{
        event("monthly on the 31st, clamped", QDate(2021, 1, 31), EventKind::kMonthly),
        event("monthly on the 30th", QDate(2021, 1, 30), EventKind::kMonthly),
        event("monthly on the 29th", QDate(2021, 3, 29), EventKind::kMonthly),
        event("monthly on the 28th", QDate(2021, 2, 28), EventKind::kMonthly),
        event("monthly on the 31st until 2030", QDate(2021, 8, 31), EventKind::kMonthly, 0,
              QDate(2030, 6, 30)),
        event("every 2 months from 31 December", QDate(2020, 12, 31), EventKind::kEveryNMonths, 2),
        event("every 5 months from 29 March", QDate(2021, 3, 29), EventKind::kEveryNMonths, 5),
        event("every 3 months from 30 November", QDate(2019, 11, 30), EventKind::kEveryNMonths, 3),
        event("every 12 months from 29 February", QDate(2024, 2, 29), EventKind::kEveryNMonths, 12),
        event("yearly on 29 February", QDate(2020, 2, 29), EventKind::kYearly),
        event("yearly on 31 January", QDate(2021, 1, 31), EventKind::kYearly),
        event("weekly", QDate(2021, 1, 4), EventKind::kWeekly),
        event("every 3 days until 2022", QDate(2021, 1, 1), EventKind::kEveryNDays, 3, QDate(2022, 1, 1)),
        event("every 2 weeks", QDate(2020, 12, 30), EventKind::kEveryNWeeks, 2),
        event("once", QDate(2025, 5, 5), EventKind::kOnce),
        event("every 0 days: held once", QDate(2022, 2, 2), EventKind::kEveryNDays, 0),
        event("ends before it begins", QDate(2025, 1, 1), EventKind::kWeekly, 0, QDate(2024, 1, 1)),
    };
    // Keeps the stored copy with its new id under its UID, so the engine computes from the same
    // row the export read.
    std::map<QString, Event> byUid;
    for (const Event& e : events) {
        Event stored = e;
        stored.id = insert_event(env_.db(), e);
        byUid[uid(CalendarItemKind::kEvent, stored.id)] = stored;
    }
    const QJsonObject read = exportAndRead();
    // One key per event, so the once-only event, the zero-interval event and the one ending before
    // it begins must each still appear in the file.
    ASSERT_EQ(read.size(), qsizetype(events.size()));
    for (const auto& [key, e] : byUid) {
        const std::set<std::string> engine = isoDates(occurrences_between(e, kFirst, kLast));
        EXPECT_EQ(datesOf(read.value(key)), engine) << e.denumire.toStdString();
    }
}

TEST_F(IcsOccurrences, BirthdaysMatchTheEngineForTwentyYears)
{
    // The year is text, and the engine side never reads it, so the file must give the same dates
    // whether the birth year is known or "0".
    const struct {
        const char* name;
        QDate day;
        const char* year;
    } rows[] = {
        {"born on 29 February 1992", QDate(2000, 2, 29), "1992"},
        {"29 February, year unknown", QDate(2000, 2, 29), "0"},
        {"31 December 1960", QDate(2000, 12, 31), "1960"},
        {"1 March, year unknown", QDate(2000, 3, 1), "0"},
    };
    std::map<QString, Contact> byUid;
    for (const auto& row : rows) {
        Contact c;
        c.nume = QString::fromUtf8(row.name);
        c.aniversare = true;
        c.data = row.day;
        // The notice lies three days before the day; for 1 March 2000 that is 27 February, across
        // the leap day.
        c.alarma = row.day.addDays(-3);
        c.an = row.year;
        c.id = insert_contact(env_.db(), c);
        byUid[uid(CalendarItemKind::kBirthday, c.id)] = c;
    }
    const QJsonObject read = exportAndRead();
    for (const auto& [key, c] : byUid) {
        QList<QDate> engine;
        // Twenty engine dates, one per year; for the leap-day rows the file must match whatever
        // day_month_in_year picks in years without 29 February.
        for (int year = kFirst.year(); year <= kLast.year(); ++year)
            engine.append(day_month_in_year(c.data, year));
        EXPECT_EQ(datesOf(read.value(key)), isoDates(engine)) << c.nume.toStdString();
    }
}

TEST_F(IcsOccurrences, HolidaysMatchTheEngineForTwentyYears)
{
    // Inserted first so its id exists before counted refers to it.
    Holiday anchor = fixed("fixed 25 December", QDate(2000, 12, 25));
    anchor.id = insert_holiday(env_.db(), anchor);
    Holiday counted = rule("10 days after the 25 December holiday", 0, 8, 3, 13, 0, 10);
    counted.extra_t4_id = anchor.id;
    Holiday sundayAfter = rule("first Sunday after 25 December", 1, 1, 3, 14);
    sundayAfter.extra_t4_data = QDate(2000, 12, 25);
    Holiday list;
    list.denumire = "date list";
    list.tip = 3;
    // Three dates joined by CRLF; 2050-01-01 lies after kLast, so neither side may report it.
    list.random = Date2Text(QDate(2022, 6, 1)) + "\r\n" + Date2Text(QDate(2030, 7, 2)) + "\r\n" +
                  Date2Text(QDate(2050, 1, 1));
    const QList<Holiday> holidays{
        counted,
        sundayAfter,
        list,
        fixed("fixed 29 February", QDate(2000, 2, 29)),
        rule("second Monday of January", 2, 2, 1, 1),
        rule("last Monday of May", 5, 2, 1, 5),
        rule("last day of February", 5, 8, 1, 2),
        rule("fifth Friday of February", 0, 6, 1, 2, 0, 5),
        rule("day 30 of April", 0, 8, 1, 4, 0, 30),
        rule("first Tuesday of November every 4 years from 2004", 1, 3, 1, 11, 4, 0, 2004),
        rule("last Sunday of October every 3 years from 2031", 5, 1, 1, 10, 3, 0, 2031),
        rule("49 days after western Easter", 0, 8, 3, 15, 0, 49),
        rule("Friday before orthodox Easter", 1, 6, 2, 16),
    };
    for (const Holiday& h : holidays)
        insert_holiday(env_.db(), h);
    // Built after every insert, so rows() includes the anchor and the list and every inserted
    // holiday is checked.
    const HolidayRules rules(env_.db());
    const QJsonObject read = exportAndRead();
    for (const Holiday& h : rules.rows()) {
        QList<QDate> engine;
        for (int year = kFirst.year(); year <= kLast.year(); ++year) {
            // Asks for the date belonging to each year starting from 1 January; years without a
            // usable date are dropped by the checks below.
            const QDate d = rules.date(h.id, QDate(year, 1, 1));
            // Invalid results, kNoDate and kPlaceholderDate are skipped and anything outside the
            // window is cut, such as the 2050 list date; a date returned for two years collapses
            // to one set entry.
            if (d.isValid() && d != kNoDate && d != kPlaceholderDate && d >= kFirst && d <= kLast)
                engine.append(d);
        }
        EXPECT_EQ(datesOf(read.value(uid(CalendarItemKind::kHoliday, h.id))), isoDates(engine))
            << h.denumire.toStdString();
    }
}

// Every rule kind, relation and anchor of the synthetic data (events first held in 1950, end
// dates, notices from December, 29 February) gives the same dates both ways.
TEST_F(IcsOccurrences, SyntheticDataMatchesTheEngineForTwentyYears)
{
    // Tasks are left out; events, holidays and birthday contacts are compared.
    test::SyntheticSize size;
    size.contacts = 300;
    size.holidays = 300;
    size.events = 600;
    size.tasks = 0;
    test::fill_synthetic(env_.db(), size);
    const QJsonObject read = exportAndRead();
    int compared = 0;
    for (const Event& e : read_events(env_.db())) {
        // The message carries id, kind, interval and first date so a failing synthetic row can be
        // rebuilt by hand.
        EXPECT_EQ(datesOf(read.value(uid(CalendarItemKind::kEvent, e.id))),
                  isoDates(occurrences_between(e, kFirst, kLast)))
            << e.id << " kind " << int(e.tip) << " n " << e.repetare << " first "
            << e.data.toString(Qt::ISODate).toStdString();
        ++compared;
    }
    const HolidayRules rules(env_.db());
    for (const Holiday& h : rules.rows()) {
        QList<QDate> engine;
        for (int year = kFirst.year(); year <= kLast.year(); ++year) {
            const QDate d = rules.date(h.id, QDate(year, 1, 1));
            // kDayZero is excluded here too, besides the values skipped in the holiday test above.
            if (d.isValid() && d != kNoDate && d != kPlaceholderDate && d != kDayZero && d >= kFirst &&
                d <= kLast)
                engine.append(d);
        }
        // A holiday without a date in these years is left out of the file.
        const QString key = uid(CalendarItemKind::kHoliday, h.id);
        // Skipped only when both sides are empty; a holiday the file lists while the engine finds
        // no date still fails.
        if (!engine.isEmpty() || read.contains(key)) {
            EXPECT_EQ(datesOf(read.value(key)), isoDates(engine)) << h.id << " " << h.denumire.toStdString();
        }
        ++compared;
    }
    for (const Contact& c : read_all_contacts_by_id(env_.db())) {
        if (!c.aniversare)
            continue;
        QList<QDate> engine;
        for (int year = kFirst.year(); year <= kLast.year(); ++year)
            engine.append(day_month_in_year(c.data, year));
        EXPECT_EQ(datesOf(read.value(uid(CalendarItemKind::kBirthday, c.id))), isoDates(engine)) << c.id;
        ++compared;
    }
    // Each loop passes vacuously on no rows, so this guards against a fill or read that returned
    // almost nothing.
    EXPECT_GT(compared, 1000);
}

// The reader is no echo of the writer: a month rule on the 31st without the clamp misses the short
// months, and the comparison sees it.
TEST_F(IcsOccurrences, TheReaderTellsAnUnclampedRuleApart)
{
    const QString path = dir_.filePath("plain.ics");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A bare BYMONTHDAY=31 only matches months that have a 31st, so a reader following the
    // standard skips the shorter months.
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:plain\r\n"
            "DTSTAMP:20210101T000000Z\r\nDTSTART;VALUE=DATE:20210131\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n");
    f.close();
    const Event e = event("monthly on the 31st", QDate(2021, 1, 31), EventKind::kMonthly);
    const std::set<std::string> read = datesOf(readWithStandardReader(path).value("plain"));
    const std::set<std::string> engine = isoDates(occurrences_between(e, kFirst, kLast));
    // The engine clamps to the month's last day and so has more dates; 28 February 2021 is the
    // witness present on one side only.
    EXPECT_LT(read.size(), engine.size());
    EXPECT_EQ(read.count("2021-02-28"), 0u);
    EXPECT_EQ(engine.count("2021-02-28"), 1u);
}

} // namespace
