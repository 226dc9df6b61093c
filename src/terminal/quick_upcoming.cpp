/*
 * Answers the terminal tool's agenda, month and holidays requests straight from the user's
 * database, and returns nothing whenever any input, setting or read fails a check, so the caller
 * answers instead. parse turns the arguments into a Request, then answer finds the user folder and
 * key in the settings file and opens main.pva. A holidays request is computed straight from the
 * holiday rules and sorted here. For agenda and month, a Builder fills a temporary table inside a
 * transaction and readList formats it as tab-separated lines. The transaction is then rolled back.
 */
#include "quick_upcoming.h"

#include "core/ini_settings.h"
#include "core/setting_defaults.h"
#include "engine/civil_date.h"
#include "engine/event_recurrence.h"
#include "engine/holiday_calendar.h"
#include "engine/upcoming_plan.h"
#include "records/holiday_kind.h"
#include "records/upcoming_sql.h"
#include "store/plain_connection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace pinvara {

namespace {

using plain::Connection;
using plain::Query;

// Raised for anything the terminal tool must answer instead; nothing has been printed by then.
struct NotSure {};

// Every check in the file funnels through here, so one failed condition anywhere becomes a nullopt
// from quick_upcoming_answer.
void require(bool condition)
{
    if (!condition)
        throw NotSure{};
}

enum class Command { None, Agenda, Month, Holidays };

// parse allows date only with the agenda command, and value holds the argument of --month or
// --holidays; an empty userDir means the folder is taken from the settings file.
struct Request {
    Command command = Command::None;
    std::optional<std::string> date;
    std::string value; // YYYY-MM of --month, YYYY of --holidays
    std::string userDir;
};

// The caller must make sure from + count is within the text; each caller checks the size first.
bool allDigits(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// The forms the terminal tool reads: "--name value" and "--name=value".
Request parse(const std::vector<std::string>& args)
{
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only an argument starting with "--" is split, at its first '=': "--user-dir=abc" becomes
        // the name "--user-dir" with inline value "abc", which may also be empty.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Uses the inline value if there is one, otherwise consumes the next argument and moves i
        // past it; a name at the very end with no value throws.
        const auto takeValue = [&]() {
            if (inlineValue)
                return *inlineValue;
            require(i + 1 < args.size());
            return args[++i];
        };
        const Command command = name == "--agenda"     ? Command::Agenda
                                : name == "--month"    ? Command::Month
                                : name == "--holidays" ? Command::Holidays
                                                       : Command::None;
        if (command != Command::None) {
            // Repeating the same command is accepted and its last value wins; two different
            // commands throw.
            require(request.command == Command::None || request.command == command);
            request.command = command;
            // --agenda takes no value, so "--agenda=x" throws.
            if (command == Command::Agenda)
                require(!inlineValue);
            else
                request.value = takeValue();
        } else if (name == "--date") {
            request.date = takeValue();
        } else if (name == "--user-dir") {
            request.userDir = takeValue();
        } else {
            // Any unknown name, including a bare positional argument, throws.
            throw NotSure{};
        }
    }
    require(request.command != Command::None);
    // Month and holidays requests take their range from their own value, so --date is refused for
    // them.
    require(!request.date || request.command == Command::Agenda);
    return request;
}

// The exact YYYY-MM-DD shape is checked before parse_iso_date, and valid() then rejects dates in
// that shape that are not real days.
CivilDate dayOf(const std::string& text)
{
    require(text.size() == 10 && allDigits(text, 0, 4) && text[4] == '-' && allDigits(text, 5, 2) &&
            text[7] == '-' && allDigits(text, 8, 2));
    const CivilDate date = parse_iso_date(text);
    require(date.valid());
    return date;
}

// "-01" is appended so that dayOf checks the month range and the result is the first of the month.
CivilDate firstOfMonth(const std::string& text)
{
    require(text.size() == 7 && allDigits(text, 0, 4) && text[4] == '-' && allDigits(text, 5, 2));
    return dayOf(text + "-01");
}

// Exactly four digits with year 0 refused, so the year lies in 1..9999.
int yearOf(const std::string& text)
{
    require(text.size() == 4 && allDigits(text, 0, 4));
    const int year = std::stoi(text);
    require(year >= 1);
    return year;
}

CivilDate localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    require(localtime_r(&now, &local) != nullptr);
    return CivilDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Qt reads a key the user's file lacks from these files; a default stands for it only without them.
bool noOtherSettingsFile()
{
    // A fallback file counts as present once stat succeeds, even if it lacks the key or cannot be
    // read.
    for (const std::string& file : fallback_settings_files()) {
        struct stat info {};
        if (stat(file.c_str(), &info) == 0)
            return false;
    }
    return true;
}

bool isBlank(const std::string& text)
{
    // An empty text also counts as blank.
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

std::string isoText(const CivilDate& date)
{
    // Exactly ten characters with no terminator, so the string is built with an explicit length.
    char text[10];
    require(write_iso_date(date, text));
    return std::string(text, 10);
}

std::string yearText(int year)
{
    // Zero-padded to four digits: 987 becomes "0987".
    require(year >= 0 && year <= 9999);
    char text[8];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

int storedInt(const Query& row, int column)
{
    return int(row.integer(column)); // the low 32 bits, as the engine's own reading keeps them
}

void run(Query& statement)
{
    // Checking ok() first keeps a statement that failed to prepare from being run.
    require(statement.ok() && statement.run());
}

// A whole number as the settings store reads one: spaces around it, an optional sign.
int settingNumber(const IniSettings& ini, const char* key)
{
    const std::optional<std::string> text = ini.value(key);
    require(text.has_value());
    std::string digits = *text;
    // Only spaces and tabs are trimmed, so a value with other whitespace fails the digit check.
    const std::size_t first = digits.find_first_not_of(" \t");
    const std::size_t last = digits.find_last_not_of(" \t");
    require(first != std::string::npos);
    digits = digits.substr(first, last - first + 1);
    std::size_t at = digits[0] == '+' || digits[0] == '-' ? 1 : 0;
    // A lone sign leaves at == size and throws; at most nine digits keeps stoi from overflowing.
    // Example: " -7 " trims to "-7", at is 1, and the result is -7.
    require(at < digits.size() && digits.size() - at <= 9 && allDigits(digits, at, digits.size() - at));
    return std::stoi(digits);
}

struct NamedRules {
    std::vector<HolidayRule> rules;
    std::vector<std::string> names;
};

// names[i] belongs to rules[i]; the listed dates in column 13 are parsed only for the date-list
// kind.
NamedRules readHolidays(Connection& db)
{
    NamedRules read;
    Query row(db, upcoming_sql::kReadHolidays);
    require(row.ok());
    while (row.next()) {
        HolidayRule rule;
        rule.id = row.integer(0);
        read.names.emplace_back(row.text(1));
        rule.data = parse_iso_date(row.text(2));
        rule.tip = storedInt(row, 3);
        rule.t1 = storedInt(row, 4);
        rule.t2 = storedInt(row, 5);
        rule.t3 = storedInt(row, 6);
        rule.t4 = storedInt(row, 7);
        rule.t5 = storedInt(row, 8);
        rule.extra_t1 = storedInt(row, 9);
        rule.extra_t5 = storedInt(row, 10);
        rule.extra_t4_id = row.integer(11);
        rule.extra_t4_data = parse_iso_date(row.text(12));
        if (holiday_kind(rule) == HolidayKind::kDateList)
            rule.listed = listed_holiday_dates(row.text(13));
        read.rules.push_back(std::move(rule));
    }
    return read;
}

// Inserts into the table answer creates with kCreateOwnCurent. add reuses one prepared statement,
// while the birthday, task and event methods run statements of their own. answer keeps it in an
// inner scope, so its statements are gone before ROLLBACK.
class Builder {
public:
    explicit Builder(Connection& db) : db_(db), insert_(db, upcoming_sql::kInsertCurent)
    {
        require(insert_.ok());
    }

    void add(const std::string& name, const CivilDate& date, std::int64_t id, int tip)
    {
        // Resetting lets the one prepared insert be bound and run again for every row.
        insert_.reset();
        insert_.bind(1, name).bind(2, isoText(date)).bind(3, id).bind(4, std::int64_t(tip));
        require(insert_.run());
    }

    // One insert runs per notice pass, with an empty text bound when the pass has no valid except
    // date. A separate insert covers leap-day birthdays, which are stored on one date and shown on
    // another.
    void birthdaysDue(const CivilDate& today)
    {
        const BirthdaysDue due = birthdays_due(today);
        for (const BirthdaysInNotice& pass : due.inNotice) {
            Query insert(db_, upcoming_sql::kInsertBirthdaysInNotice);
            insert.bind(1, isoText(pass.from))
                .bind(2, yearText(pass.year))
                .bind(3, pass.except.valid() ? isoText(pass.except) : std::string())
                .bind(4, isoText(pass.to))
                .bind(5, isoText(pass.noticeBy));
            run(insert);
        }
        if (due.leapDay) {
            Query insert(db_, upcoming_sql::kInsertBirthdaysStoredOn);
            insert.bind(1, isoText(due.leapDay->noticeBy))
                .bind(2, isoText(due.leapDay->shownOn))
                .bind(3, isoText(due.leapDay->stored));
            run(insert);
        }
    }

    void birthdaysOfMonth(const CivilDate& first)
    {
        // The month's birthdays come from one insert bound with the month's range, its year and
        // the leap-day date with the day it is shown on.
        const BirthdaysOfMonth pass = birthdays_of_month(first.month(), first.year());
        Query insert(db_, upcoming_sql::kInsertBirthdaysStoredBetween);
        insert.bind(1, isoText(pass.from))
            .bind(2, isoText(pass.to))
            .bind(3, yearText(pass.year))
            .bind(4, isoText(pass.leapDay))
            .bind(5, isoText(pass.leapDayShown));
        run(insert);
    }

    void taskAlerts(const CivilDate& today)
    {
        Query insert(db_, upcoming_sql::kInsertTaskAlerts);
        insert.bind(1, isoText(task_alert_date(today)));
        run(insert);
    }

    void holidays(const CivilDate& today, int noticeDays, bool month)
    {
        NamedRules read = readHolidays(db_);
        const std::vector<std::string>& names = read.names;
        const HolidayCalendar calendar(std::move(read.rules));
        // names[i] is paired with calendar.rules()[i], so this relies on the calendar keeping the
        // rules in the order they were read.
        for (std::size_t i = 0; i < calendar.rules().size(); ++i) {
            const std::int64_t id = calendar.rules()[i].id;
            // A month gives at most one date per holiday, and an invalid date means none; an
            // agenda adds every date due within noticeDays.
            if (month) {
                const CivilDate date = holiday_date_in_month(calendar, id, today);
                if (date.valid())
                    add(names[i], date, id, kHoliday);
            } else {
                for (const CivilDate& date : holiday_dates_due(calendar, id, today, noticeDays))
                    add(names[i], date, id, kHoliday);
            }
        }
    }

    // Due events (month false) or every occurrence in the month beginning on `day` (month true).
    void events(const CivilDate& day, bool month)
    {
        Query read(db_, upcoming_sql::kReadEventRhythms);
        require(read.ok());
        // The last day of the month that begins on day: for a 30-day month, add_months(1) then
        // add_days(-1) gives its 30th.
        const CivilDate last = day.add_months(1).add_days(-1);
        while (read.next()) {
            // Columns 1 to 6 make up the rule; column 0 is the id and column 7 the name.
            const EventRule rule{parse_iso_date(read.text(1)), event_kind_from_stored(storedInt(read, 2)),
                                 storedInt(read, 3),           storedInt(read, 4),
                                 parse_iso_date(read.text(5)), storedInt(read, 6) != 0};
            if (month) {
                const std::vector<CivilDate> dates = occurrences_between(rule, day, last);
                // The name is read only for an event that has dates in the month.
                if (dates.empty())
                    continue;
                const std::string name(read.text(7));
                for (const CivilDate& date : dates)
                    add(name, date, read.integer(0), kEvent);
            } else if (CivilDate occurrence; is_current_event(rule, day, &occurrence)) {
                add(std::string(read.text(7)), occurrence, read.integer(0), kEvent);
            }
        }
    }

    // These tip values are the ones kindWord turns back into "holiday" and "event".
    static constexpr int kHoliday = 2;
    static constexpr int kEvent = 3;

private:
    Connection& db_;
    Query insert_;
};

// Any stored tip other than 1 to 4 is printed as "other".
const char* kindWord(std::int64_t tip)
{
    switch (tip) {
    case 1:
        return "birthday";
    case 2:
        return "holiday";
    case 3:
        return "event";
    case 4:
        return "task";
    default:
        return "other";
    }
}

// Calls f(code point, its bytes) for each character of a UTF-8 text. Text that is not valid UTF-8
// is the tool's to answer: it would print replacement characters.
template <typename F> void forEachCharacter(std::string_view text, F f)
{
    // The smallest code point each length may encode, so overlong forms throw: C0 80 decodes to 0,
    // which is below 0x80 for length 2.
    static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A continuation byte or a lead byte from F8 up gives length 0, which throws, as does a
        // sequence cut off at the end of the text.
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        require(length > 0 && i + length <= text.size());
        // The mask keeps the lead byte's payload bits: for length 2, 0x7F >> 2 is 0x1F, five bits.
        std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            require((next & 0xC0) == 0x80);
            point = point << 6 | (next & 0x3F);
        }
        // Surrogate code points and anything above 0x10FFFF throw, as they are not valid UTF-8.
        require(point >= kSmallest[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF));
        f(point, text.substr(i, length));
        i += length;
    }
}

// Names are printed as the tool prints them: tabs and line breaks as spaces so the columns hold.
void appendField(std::string& out, std::string_view text)
{
    forEachCharacter(text, [&out](std::uint32_t point, std::string_view bytes) {
        // Only tab, line feed and carriage return are replaced; every other character is copied as
        // its own bytes.
        out.append(point == '\t' || point == '\n' || point == '\r' ? std::string_view(" ") : bytes);
    });
}

// Each row becomes date, kind word, id, name and column 4's text, separated by tabs, in the order
// the query returns them.
std::string readList(Connection& db)
{
    std::string out;
    Query read(db, upcoming_sql::kReadCurent);
    require(read.ok());
    while (read.next()) {
        const CivilDate date = parse_iso_date(read.text(1));
        out += isoText(date);
        out += '\t';
        out += kindWord(read.integer(3));
        out += '\t';
        out += std::to_string(read.integer(2));
        out += '\t';
        appendField(out, read.text(0));
        out += '\t';
        appendField(out, read.text(4));
        out += '\n';
    }
    return out;
}

// Names in the order the tool sorts them: by UTF-16 code units.
std::u16string utf16(std::string_view utf8)
{
    std::u16string units;
    forEachCharacter(utf8, [&units](std::uint32_t point, std::string_view) {
        // Above the BMP a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (point >= 0x10000) {
            units += char16_t(0xD800 + ((point - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += char16_t(point);
        }
    });
    return units;
}

// Every holiday's date in one year, by date, then name and id.
std::string holidaysOfYear(Connection& db, int year)
{
    NamedRules read = readHolidays(db);
    const std::vector<std::string> names = std::move(read.names);
    const HolidayCalendar calendar(std::move(read.rules));
    struct Dated {
        CivilDate date;
        std::u16string sortName;
        std::size_t row;
    };
    std::vector<Dated> dated;
    for (std::size_t i = 0; i < calendar.rules().size(); ++i) {
        // A holiday with no valid date in that year is left out.
        const CivilDate date = holiday_date_of_year(calendar, calendar.rules()[i], year);
        if (date.valid())
            dated.push_back({date, utf16(names[i]), i});
    }
    // The id breaks ties between equal dates and names, and the empty fifth column keeps the lines
    // in the same shape as readList's.
    std::stable_sort(dated.begin(), dated.end(), [&calendar](const Dated& a, const Dated& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.sortName != b.sortName)
            return a.sortName < b.sortName;
        return calendar.rules()[a.row].id < calendar.rules()[b.row].id;
    });
    std::string out;
    for (const Dated& d : dated) {
        out += isoText(d.date);
        out += "\tholiday\t";
        out += std::to_string(calendar.rules()[d.row].id);
        out += '\t';
        appendField(out, names[d.row]);
        out += "\t\n";
    }
    return out;
}

std::string answer(const std::vector<std::string>& arguments)
{
    const Request request = parse(arguments);
    // --date replaces the local clock's today; the month and year values are checked here, before
    // any file is touched.
    const CivilDate today = request.date ? dayOf(*request.date) : localToday();
    const CivilDate month = request.command == Command::Month ? firstOfMonth(request.value) : CivilDate();
    const int year = request.command == Command::Holidays ? yearOf(request.value) : 0;

    const std::string settingsFile = user_settings_file();
    require(!settingsFile.empty());
    const std::optional<IniSettings> ini = IniSettings::read(settingsFile);
    require(ini.has_value());

    // A --user-dir argument is not checked as a folder; in both cases main.pva inside it must be a
    // regular file.
    std::string userDir = request.userDir;
    if (userDir.empty()) {
        const std::optional<std::string> configured = ini->value("user_dir");
        require(configured && !isBlank(*configured) && isFolder(*configured));
        userDir = *configured;
    }
    require(!userDir.empty());
    // A slash is added only when the folder lacks a trailing one.
    const std::string path = userDir + (userDir.back() == '/' ? "" : "/") + "main.pva";
    require(isFile(path));

    std::optional<std::string> passphrase = ini->value("db_key");
    // The built-in default stands in only when no fallback settings file exists, since Qt would
    // otherwise read db_key from one of them; db_key_cache has no default and must be set.
    if (!passphrase && noOtherSettingsFile())
        passphrase = kDefaultDatabaseKey; // never set: the program's own default
    const std::optional<std::string> cache = ini->value("db_key_cache");
    require(passphrase && cache);
    // The notice period is read only for the agenda, so a month or holidays request does not need
    // the setting.
    const int noticeDays =
        request.command == Command::Agenda ? settingNumber(*ini, "nr_zile_avertizare_sarbatori") : 0;

    std::unique_ptr<Connection> db = Connection::open_with_cached_key(path, *passphrase, *cache);
    require(db != nullptr);
    // Holidays of a year are computed straight from the rules and need neither the transaction nor
    // the table.
    if (request.command == Command::Holidays)
        return holidaysOfYear(*db, year);
    // The list is built in a table of this connection's own, in memory: the user's file is only read.
    require(db->execute("PRAGMA temp_store = MEMORY") && db->execute("BEGIN") &&
            db->execute(upcoming_sql::kCreateOwnCurent));
    std::string out;
    {
        Builder build(*db);
        if (request.command == Command::Agenda) {
            build.birthdaysDue(today);
            build.holidays(today, noticeDays, false);
            build.taskAlerts(today);
            build.events(today, false);
        } else {
            build.birthdaysOfMonth(month);
            build.holidays(month, 0, true);
            build.events(month, true);
        }
        out = readList(*db);
    }
    // Its result is not checked: the output is already complete by this point.
    db->execute("ROLLBACK");
    return out;
}

} // namespace

// nullopt means the terminal tool must answer the request itself.
std::optional<std::string> quick_upcoming_answer(const std::vector<std::string>& arguments)
{
    try {
        return answer(arguments);
    } catch (const NotSure&) {
        return std::nullopt;
    }
}

} // namespace pinvara
