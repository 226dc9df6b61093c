/*
 * Exports a database's birthdays, holidays and events to a tab-separated text file, in that order.
 * write_item_list opens and truncates the file, then three writers append their lines to one
 * QTextStream. Holidays become concrete dates, one per year in the range, through HolidayRules.
 * Each event carries its repetition as a unit and step worked out by rhythm_of. Success is judged
 * only by the stream's status after the final flush.
 */
#include "item_list.h"

#include "engine/dates.h"
#include "engine/holidays.h"
#include "records/event.h"
#include "store/database.h"

#include <QFile>
#include <QTextStream>

namespace pinvara::bench {

namespace {

using enum EventKind;

// The default "once" with step 0 stands for an event that does not repeat, and also for a repeat
// count that makes no sense.
struct Rhythm {
    const char* unit = "once";
    int step = 0;
};

// Expresses weeks as days and years as months, so only two units appear in the output. For
// example, kEveryNWeeks with repetare 3 gives days 21. A count of zero or less on the N-kinds
// falls back to once, so a step of 0 always means no repetition.
Rhythm rhythm_of(const Event& event)
{
    const int n = event.repetare;
    switch (event.tip) {
    case kWeekly:
        return {"days", 7};
    case kEveryNDays:
        return n > 0 ? Rhythm{"days", n} : Rhythm{};
    case kEveryNWeeks:
        return n > 0 ? Rhythm{"days", 7 * n} : Rhythm{};
    case kMonthly:
        return {"months", 1};
    case kYearly:
        return {"months", 12};
    case kEveryNMonths:
        return n > 0 ? Rhythm{"months", n} : Rhythm{};
    default:
        return {};
    }
}

// Only the contacts whose birthday is reminded: the others never show in a day's or month's list.
void write_birthdays(Database& db, QTextStream& out)
{
    // The columns are read by position: 0 is the name, 1 the birthday and 2 the alarm date.
    Statement read = db.prepare("SELECT nume, data, alarma FROM nume WHERE aniversare <> 0 ORDER BY id");
    while (read.next()) {
        const QDate birthday = read.toDate(1);
        // The notice is the number of days from the alarm date to the birthday. An alarm on 1
        // March for a birthday on 4 March gives 3. An alarm after the birthday gives a negative
        // count, which the next line clamps to 0.
        const qint64 notice = read.toDate(2).daysTo(birthday);
        out << "birthday\t" << birthday.toString("MM-dd") << '\t' << qMax<qint64>(0, notice) << '\t'
            << read.toText(0) << '\n';
    }
}

void write_holidays(Database& db, QTextStream& out, int firstYear, int lastYear, int notice)
{
    // The rules are built once from the database, and each holiday is then evaluated for every
    // year in the range.
    const HolidayRules rules(db);
    for (const Holiday& holiday : rules.rows()) {
        for (int year = firstYear; year <= lastYear; ++year) {
            // The rule is evaluated from 1 January of the year in question.
            const QDate date = rules.date(holiday.id, QDate(year, 1, 1));
            // The sentinels (no date, outside its month, not a rule) are never in the wanted years.
            if (!date.isValid() || date.year() != year)
                continue;
            // Every holiday line gets the same notice, the caller's holidayNotice.
            out << "date\t" << date.toString(Qt::ISODate) << '\t' << notice << '\t' << holiday.denumire
                << '\n';
        }
    }
}

void write_events(Database& db, QTextStream& out)
{
    for (const Event& event : read_events(db)) {
        const Rhythm rhythm = rhythm_of(event);
        // An end date is written only for a repeating event that has its end flag set. A one-time
        // event always gets "-".
        const bool ends = rhythm.step > 0 && event.are_sf;
        out << "event\t" << event.data.toString(Qt::ISODate) << '\t' << event.alarma << '\t' << rhythm.unit
            << '\t' << rhythm.step << '\t' << (ends ? event.data_sf.toString(Qt::ISODate) : QString("-"))
            << '\t' << event.denumire << '\n';
    }
}

} // namespace

bool write_item_list(Database& db, const QString& path, int firstYear, int lastYear, int holidayNotice)
{
    QFile file(path);
    // Nothing is written when opening fails. Truncate replaces any list already at the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    write_birthdays(db, out);
    write_holidays(db, out, firstYear, lastYear, holidayNotice);
    write_events(db, out);
    // Flushing first makes sure that write errors in buffered text show in the status.
    out.flush();
    return out.status() == QTextStream::Ok;
}

} // namespace pinvara::bench
