/*
 * Answers the command-line questions from the user's database as tab-separated lines. A year's
 * holidays are worked out straight from the stored rules and sorted here. The agenda and the month
 * are first inserted, kind by kind, into a table of the connection's own created inside a
 * transaction, then read back in that table's order, and the transaction is rolled back whether
 * building succeeded or not. Every failed statement becomes a StatementFailed that answer()
 * catches, so the caller gets either the whole text or nothing plus the database's words.
 */
#include "agenda_answer.h"

#include "agenda/printed_text.h"
#include "engine/event_recurrence.h"
#include "engine/holiday_calendar.h"
#include "engine/upcoming_plan.h"
#include "records/holiday_kind.h"
#include "records/upcoming_sql.h"
#include "store/plain_connection.h"

#include <algorithm>
#include <cstdio>

namespace pinvara::agenda {

namespace {

using plain::Connection;
using plain::Query;

// Raised when a statement fails, with the database's words, taken at once: finishing the statements
// that are still open clears them.
struct StatementFailed {
    std::string reason;
};

// Each check in this file ends here, so one failure anywhere unwinds to answer(), which turns it
// into an empty result.
void require(const Connection& db, bool condition)
{
    if (!condition)
        throw StatementFailed{db.error_text()};
}

void run(const Connection& db, Query& statement)
{
    require(db, statement.ok() && statement.run());
}

int storedInt(const Query& row, int column)
{
    return int(row.integer(column)); // the low 32 bits, as the records read them
}

// The year that replaces a birthday's stored year 2000: "yyyy" || "-MM-DD".
std::string yearText(int year)
{
    // Zero-padded to four digits: year 987 gives "0987", so the date text built from it keeps its
    // shape.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

// The kinds of the list's rows, as the upcoming list stores them, and the word each prints as.
enum Kind { kBirthday = 1, kHoliday = 2, kEvent = 3, kTask = 4 };

const char* kindWord(int kind)
{
    // Indexed by the kind itself, so index 0 is the fallback: kind 3 prints "event", while 0, 5 or
    // a negative kind print "other".
    static constexpr const char* kWords[] = {"other", "birthday", "holiday", "event", "task"};
    return kind >= kBirthday && kind <= kTask ? kWords[kind] : kWords[0];
}

// Both vectors are filled in step, so names[i] is the shown text of rules[i].
struct NamedRules {
    std::vector<HolidayRule> rules;
    std::vector<std::string> names; // shown texts
};

NamedRules readHolidays(Connection& db)
{
    NamedRules read;
    Query row(db, upcoming_sql::kReadHolidays);
    require(db, row.ok());
    while (row.next()) {
        HolidayRule rule;
        rule.id = row.integer(0);
        read.names.push_back(shown_text(row.text(1)));
        rule.data = stored_date(row.text(2));
        rule.tip = storedInt(row, 3);
        rule.t1 = storedInt(row, 4);
        rule.t2 = storedInt(row, 5);
        rule.t3 = storedInt(row, 6);
        rule.t4 = storedInt(row, 7);
        rule.t5 = storedInt(row, 8);
        rule.extra_t1 = storedInt(row, 9);
        rule.extra_t5 = storedInt(row, 10);
        rule.extra_t4_id = row.integer(11);
        rule.extra_t4_data = stored_date(row.text(12));
        // A date list is read once here rather than at every year asked for.
        if (holiday_kind(rule) == HolidayKind::kDateList)
            rule.listed = listed_holiday_dates(shown_text(row.text(13)));
        read.rules.push_back(std::move(rule));
    }
    // Checked after the loop too, so that a step that fails midway raises instead of passing for
    // the end of the rows.
    require(db, row.ok());
    return read;
}

// Fills the list of what is due or of a month, one kind of item after another.
class ListBuilder {
public:
    // insert_ is prepared once and reused by add() for every holiday and event row; a failed
    // prepare stops the build at construction.
    explicit ListBuilder(Connection& db) : db_(db), insert_(db, upcoming_sql::kInsertCurent)
    {
        require(db_, insert_.ok());
    }

    void add(const std::string& name, const CivilDate& date, std::int64_t id, Kind kind)
    {
        // Reset before rebinding, so the same prepared statement can run again for the next row.
        insert_.reset();
        insert_.bind(1, name).bind(2, date_text(date)).bind(3, id).bind(4, std::int64_t(kind));
        require(db_, insert_.run());
    }

    void birthdaysDue(const CivilDate& today)
    {
        // One statement per notice pass, bound with that pass's range, year and excluded date,
        // plus one more for a leap-day birthday when there is one.
        const BirthdaysDue due = birthdays_due(today);
        for (const BirthdaysInNotice& pass : due.inNotice) {
            Query insert(db_, upcoming_sql::kInsertBirthdaysInNotice);
            // When the pass has no valid notice date, its start date is bound in its place.
            insert.bind(1, date_text(pass.from))
                .bind(2, yearText(pass.year))
                .bind(3, date_text(pass.except)) // empty: no stored date equals it
                .bind(4, date_text(pass.to))
                .bind(5, date_text(pass.noticeBy.valid() ? pass.noticeBy : pass.from));
            run(db_, insert);
        }
        if (due.leapDay) {
            Query insert(db_, upcoming_sql::kInsertBirthdaysStoredOn);
            insert.bind(1, date_text(due.leapDay->noticeBy))
                .bind(2, date_text(due.leapDay->shownOn))
                .bind(3, date_text(due.leapDay->stored));
            run(db_, insert);
        }
    }

    void birthdaysOfMonth(const CivilDate& first)
    {
        // One statement covers the whole month; the leap-day date and the date it is shown on are
        // bound beside the month's range.
        const BirthdaysOfMonth pass = birthdays_of_month(first.month(), first.year());
        Query insert(db_, upcoming_sql::kInsertBirthdaysStoredBetween);
        insert.bind(1, date_text(pass.from))
            .bind(2, date_text(pass.to))
            .bind(3, yearText(pass.year))
            .bind(4, date_text(pass.leapDay))
            .bind(5, date_text(pass.leapDayShown));
        run(db_, insert);
    }

    void taskAlerts(const CivilDate& today)
    {
        Query insert(db_, upcoming_sql::kInsertTaskAlerts);
        // One date, worked out by task_alert_date from today, is bound into the statement that
        // adds the task alerts.
        insert.bind(1, date_text(task_alert_date(today)));
        run(db_, insert);
    }

    // Holidays due within noticeDays (month false) or falling in the month beginning on `day`.
    void holidays(const CivilDate& day, int noticeDays, bool month)
    {
        // Read anew on each call; names stays valid after the rules go into the calendar, as only
        // read.rules is moved.
        NamedRules read = readHolidays(db_);
        const std::vector<std::string>& names = read.names;
        const HolidayCalendar calendar(std::move(read.rules));
        // names[i] is taken as the name of calendar.rules()[i].
        for (std::size_t i = 0; i < calendar.rules().size(); ++i) {
            const std::int64_t id = calendar.rules()[i].id;
            if (month) {
                // Month mode adds at most one date per holiday; notice mode adds one row per date
                // holiday_dates_due returns.
                const CivilDate date = holiday_date_in_month(calendar, id, day);
                if (date.valid())
                    add(names[i], date, id, kHoliday);
            } else {
                for (const CivilDate& date : holiday_dates_due(calendar, id, day, noticeDays))
                    add(names[i], date, id, kHoliday);
            }
        }
    }

    // Due events (month false) or every occurrence in the month beginning on `day` (month true).
    void events(const CivilDate& day, bool month)
    {
        Query read(db_, upcoming_sql::kReadEventRhythms);
        require(db_, read.ok());
        // The month's last day: for day 2024-02-01 it is 2024-03-01 minus one day, 2024-02-29.
        const CivilDate last = day.add_months(1).add_days(-1);
        while (read.next()) {
            // Columns: 0 id, 1 and 5 dates, 2 the stored kind, 3 and 4 numbers, 6 a flag read as
            // nonzero, 7 the name.
            const EventRule rule{stored_date(read.text(1)), event_kind_from_stored(storedInt(read, 2)),
                                 storedInt(read, 3),        storedInt(read, 4),
                                 stored_date(read.text(5)), storedInt(read, 6) != 0};
            if (month) {
                const std::vector<CivilDate> dates = occurrences_between(rule, day, last);
                // An event with no date in the month is skipped before its name is decoded.
                if (dates.empty())
                    continue;
                const std::string name = shown_text(read.text(7));
                for (const CivilDate& date : dates)
                    add(name, date, read.integer(0), kEvent);
            } else if (CivilDate occurrence; is_current_event(rule, day, &occurrence)) {
                add(shown_text(read.text(7)), occurrence, read.integer(0), kEvent);
            }
        }
        require(db_, read.ok());
    }

private:
    Connection& db_;
    Query insert_;
};

// Tabs and line breaks inside a name would break the columns: they print as spaces.
void appendField(std::string& out, std::string_view shown)
{
    // For example "Ana\tMaria" prints as "Ana Maria"; every other byte, multibyte UTF-8 included,
    // is copied as is.
    for (const char c : shown)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

// One line is "date, kind word, id, name, extra" joined by tabs; only name and extra pass through
// appendField.
void appendLine(std::string& out, const CivilDate& date, int kind, std::int64_t id, std::string_view name,
                std::string_view extra)
{
    out += date_text(date);
    out += '\t';
    out += kindWord(kind);
    out += '\t';
    out += std::to_string(id);
    out += '\t';
    appendField(out, name);
    out += '\t';
    appendField(out, extra);
    out += '\n';
}

std::string listLines(Connection& db)
{
    std::string out;
    // Columns read back: 0 name, 1 date, 2 id, 3 kind, 4 extra; the lines come out in this query's
    // order.
    Query read(db, upcoming_sql::kReadCurent);
    require(db, read.ok());
    while (read.next())
        appendLine(out, stored_date(read.text(1)), storedInt(read, 3), read.integer(2),
                   shown_text(read.text(0)), shown_text(read.text(4)));
    require(db, read.ok());
    return out;
}

// Every holiday's date in one year, by date, then name and id.
std::string holidaysOfYear(Connection& db, int year)
{
    NamedRules read = readHolidays(db);
    const std::vector<std::string> names = std::move(read.names);
    const HolidayCalendar calendar(std::move(read.rules));
    struct Dated {
        CivilDate date;
        // The name as UTF-16, so ties on date compare by UTF-16 code units.
        std::u16string sortName;
        std::size_t row;
    };
    std::vector<Dated> dated;
    for (std::size_t i = 0; i < calendar.rules().size(); ++i) {
        const CivilDate date = holiday_date_of_year(calendar, calendar.rules()[i], year);
        // A holiday with no valid date in that year is left out.
        if (date.valid())
            dated.push_back({date, utf16(names[i]), i});
    }
    // Ties go by name, then by id: two holidays on 2024-12-25 named "Zi" and "Ana" print Ana
    // first.
    std::stable_sort(dated.begin(), dated.end(), [&calendar](const Dated& a, const Dated& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.sortName != b.sortName)
            return a.sortName < b.sortName;
        return calendar.rules()[a.row].id < calendar.rules()[b.row].id;
    });
    std::string out;
    for (const Dated& d : dated)
        appendLine(out, d.date, kHoliday, calendar.rules()[d.row].id, names[d.row], {});
    return out;
}

std::string listOf(Connection& db, const Question& question, int holidayNoticeDays)
{
    // The agenda adds birthdays, holidays, task alerts and events in that order; the month adds no
    // task alerts and uses no notice days.
    ListBuilder build(db);
    if (question.command == Command::Agenda) {
        build.birthdaysDue(question.day);
        build.holidays(question.day, holidayNoticeDays, false);
        build.taskAlerts(question.day);
        build.events(question.day, false);
    } else {
        build.birthdaysOfMonth(question.month);
        build.holidays(question.month, 0, true);
        build.events(question.month, true);
    }
    return listLines(db);
}

} // namespace

std::optional<std::string> answer(Connection& db, const Question& question, int holidayNoticeDays,
                                  std::string* reason)
{
    // Stays empty unless the whole list is built, so a failure anywhere yields nothing.
    std::optional<std::string> out;
    bool begun = false;
    try {
        // A year's holidays need no table and no transaction, so they return before BEGIN, with
        // begun still false.
        if (question.command == Command::Holidays)
            return holidaysOfYear(db, question.year);
        // Help and None reach here and get an empty text, not a failure.
        if (question.command != Command::Agenda && question.command != Command::Month)
            return std::string();
        // The list is built in a table of this connection's own, in memory, that hides the user's.
        require(db, db.execute("PRAGMA temp_store = MEMORY"));
        // begun records whether there is a transaction to roll back; a failed BEGIN throws with
        // begun false, so no ROLLBACK follows.
        begun = db.execute("BEGIN");
        require(db, begun && db.execute(upcoming_sql::kCreateOwnCurent));
        out = listOf(db, question, holidayNoticeDays);
    } catch (const StatementFailed& failed) {
        if (reason)
            *reason = failed.reason;
    }
    // Rolled back on success and failure alike, so the own table and its rows are dropped;
    // ROLLBACK's own result is not checked.
    if (begun)
        db.execute("ROLLBACK");
    return out;
}

} // namespace pinvara::agenda
