// The agenda's answers against the window's own lists of the same database: the builders of the
// upcoming tab and the holidays' rules, read through Qt. The data is the synthetic user's, with names
// and dates stored in bytes that Qt reads in its own way.
#include "agenda/agenda_answer.h"
#include "agenda/printed_text.h"
#include "core/settings.h"
#include "engine/civil_date_qt.h"
#include "engine/holidays.h"
#include "engine/upcoming.h"
#include "engine/upcoming_plan.h"
#include "records/upcoming_row.h"
#include "store/plain_connection.h"
#include "support/calendar_fixture.h"
#include "support/synthetic_data.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pinvara;
using agenda::Command;

namespace {

// The same number goes to the window's settings and to agenda::answer, so both readings warn the
// same number of days ahead of a holiday.
constexpr int kNoticeDays = 4;
// A mark that each reading drops from the start of a text. It is stored once or twice below to
// show that one reading drops only one mark.
const std::string kMark = "\xEF\xBB\xBF";

// --- the window's reading, an independent account of each line ---

QString kindWord(int tip)
{
    // Any other tip still yields a line, with "other", so an unexpected row shows up as a
    // difference and is not lost.
    switch (tip) {
    case kCurentContact:
        return "birthday";
    case kCurentHoliday:
        return "holiday";
    case kCurentEvent:
        return "event";
    case kCurentTask:
        return "task";
    default:
        return "other";
    }
}

// Builds the line the agenda must print: date, kind, id, name and extra, separated by tabs and
// ended by a newline. Tabs and line breaks inside name and extra become spaces, so "Ana\tMaria"
// reads "Ana Maria" and no field can split a line.
QString line(const QDate& date, int tip, qint64 id, QString name, QString extra)
{
    for (QString* text : {&name, &extra})
        std::replace_if(
            text->begin(), text->end(), [](QChar c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return sql_date(date) + '\t' + kindWord(tip) + '\t' + QString::number(id) + '\t' + name + '\t' + extra +
           '\n';
}

std::string windowLines(Database& db, const agenda::Question& question)
{
    Transaction untouched(db);
    QString out;
    // Holidays are worked out rule by rule for the asked year. rows()[i] pairs with rules()[i],
    // and rules with no valid date that year are left out.
    if (question.command == Command::Holidays) {
        const HolidayRules rules(db);
        QList<std::pair<QDate, Holiday>> dated;
        for (qsizetype i = 0; i < rules.rows().size(); ++i) {
            const CivilDate date = holiday_date_of_year(
                rules.calendar(), rules.calendar().rules()[std::size_t(i)], question.year);
            if (date.valid())
                dated.append({to_qdate(date), rules.rows()[i]});
        }
        // The order is date, then name, then id. The names compare as QString, so by UTF-16 units,
        // and holidays sharing a date and name still come in a fixed order by id.
        std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first, a.second.denumire, a.second.id) <
                   std::tie(b.first, b.second.denumire, b.second.id);
        });
        for (const auto& [date, holiday] : dated)
            out += line(date, kCurentHoliday, holiday.id, holiday.denumire, QString());
        return out.toStdString();
    }
    // Agenda and Month fill the curent table as the window does. Its rows are then read back in
    // read_curent's order.
    if (question.command == Command::Agenda)
        lista_curenta(db, to_qdate(question.day));
    else
        lista_luna(db, question.month.month(), question.month.year(), QDate());
    for (const CurentRow& row : read_curent(db))
        out += line(row.data, row.tip, row.id, row.nume, row.extra);
    return out.toStdString();
}

// --- the data ---

void store(Database& db, const char* sql, std::string_view text, qint64 id)
{
    // Binds the given bytes directly rather than through QString, so rows can hold bytes that are
    // not valid text.
    const auto connection = plain::Connection::borrowing(db.handle());
    plain::Query update(*connection, sql);
    update.bind(1, text).bind(2, std::int64_t(id));
    ASSERT_TRUE(update.run());
}

class AgendaAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database& db = env_.db();
        // The synthetic data comes first. The rows below then get odd bytes in their names and in
        // one date.
        test::fill_synthetic(db, test::SyntheticSize{});
        settings().nr_zile_avertizare_sarbatori = kNoticeDays;
        const char* contactName = "UPDATE nume SET nume = ?1 WHERE id = ?2";
        const char* holidayName = "UPDATE sarbatori SET denumire = ?1 WHERE id = ?2";
        const char* eventName = "UPDATE eveniment_tx SET denumire = ?1 WHERE id = ?2";
        store(db, contactName, kMark + "Ana\tMaria\xFF", test::add_contact(db, "-", 29, 12, 3));
        store(db, holidayName, kMark + kMark + "Anul\rNou", test::add_fixed_holiday(db, "-", 30, 12));
        // In UTF-16 the Christmas tree sorts before the wide letter; by code point after it.
        store(db, holidayName, "\xF0\x9F\x8E\x84", test::add_fixed_holiday(db, "-", 30, 12));
        store(db, holidayName, "\xEF\xBD\x81", test::add_fixed_holiday(db, "-", 30, 12));
        store(db, eventName, "\xC0\x80vent", test::add_event(db, "-", QDate(2007, 12, 31), 2, 0, 5));
        store(db, "UPDATE eveniment_tx SET data = ?1 WHERE id = ?2", kMark + "2006-12-30",
              test::add_event(db, "marked date", QDate(1999, 1, 1), 2, 0, 5));
        store(db, "UPDATE todo SET nume = ?1 WHERE id = ?2", "\xFFTask\n",
              test::add_task(db, "-", "list", 1, 1));
    }

    // EXPECT, not ASSERT, so a refused answer prints its reason and returns empty text, which then
    // fails the comparison.
    std::string answerOf(const agenda::Question& question)
    {
        std::string reason;
        const auto connection = plain::Connection::borrowing(env_.db().handle());
        const std::optional<std::string> text = agenda::answer(*connection, question, kNoticeDays, &reason);
        EXPECT_TRUE(text.has_value()) << reason;
        return text.value_or("");
    }

    test::TestEnvironment env_;
};

agenda::Question agendaOn(const CivilDate& day)
{
    return {Command::Agenda, day, {}, 0};
}

TEST_F(AgendaAnswer, EveryDayAroundTheTurnOfTheYearIsTheWindowsAgenda)
{
    std::vector<CivilDate> days;
    // Every day from 18 December 2007 to 3 March 2008, across the turn of the year and 29 February
    // 2008.
    for (CivilDate day(2007, 12, 18); day <= CivilDate(2008, 3, 3); day = day.add_days(1))
        days.push_back(day);
    // Years the storage writes in more or fewer than four digits.
    for (const CivilDate day : {CivilDate(500, 6, 1), CivilDate(9999, 12, 28), CivilDate(2031, 12, 31)})
        days.push_back(day);
    for (const CivilDate& day : days) {
        const std::string answer = answerOf(agendaOn(day));
        // Each day is compared with a fresh reading by the window. ASSERT stops at the first day
        // that differs, named by date_text.
        ASSERT_EQ(answer, windowLines(env_.db(), agendaOn(day))) << agenda::date_text(day);
    }
    // The odd rows are there to compare: the agenda of 28 December shows them.
    const std::string answer = answerOf(agendaOn(CivilDate(2007, 12, 28)));
    // These checks sit beside the equality because two readings that go wrong alike would still
    // pass it.
    EXPECT_NE(answer.find("\tAna Maria\xEF\xBF\xBD\t"), std::string::npos) << answer;
    // Read once from the holidays and once more from the list: each reading drops a leading mark.
    EXPECT_NE(answer.find("\tAnul Nou\t"), std::string::npos);
    EXPECT_NE(answer.find("\tmarked date\t"), std::string::npos);
    EXPECT_NE(answer.find("\t\xEF\xBF\xBDTask \t"), std::string::npos);
}

TEST_F(AgendaAnswer, EveryMonthIsTheWindowsMonth)
{
    std::vector<CivilDate> months;
    // The 24 months of 2007 and 2008, then two edge months far outside them.
    for (CivilDate first(2007, 1, 1); first <= CivilDate(2008, 12, 1); first = first.add_months(1))
        months.push_back(first);
    months.push_back(CivilDate(1899, 12, 1));
    months.push_back(CivilDate(9999, 12, 1));
    for (const CivilDate& first : months) {
        const agenda::Question month{Command::Month, {}, first, 0};
        ASSERT_EQ(answerOf(month), windowLines(env_.db(), month)) << agenda::date_text(first);
    }
}

TEST_F(AgendaAnswer, EveryYearsHolidaysAreTheWindowsHolidays)
{
    for (const int year : {1899, 1900, 2000, 2007, 2008, 2031, 9999}) {
        const agenda::Question holidays{Command::Holidays, {}, {}, year};
        ASSERT_EQ(answerOf(holidays), windowLines(env_.db(), holidays)) << year;
    }
    const std::string answer = answerOf({Command::Holidays, {}, {}, 2007});
    EXPECT_LT(answer.find("\xF0\x9F\x8E\x84"), answer.find("\xEF\xBD\x81")) << answer;
    EXPECT_NE(answer.find("\t" + kMark + "Anul Nou\t"), std::string::npos);
}

TEST_F(AgendaAnswer, LeavesTheUsersListAndNoTransactionBehind)
{
    Database& db = env_.db();
    // The user's curent list is replaced by one known row. It must be the only row after both
    // answers, so answering neither rebuilds nor clears curent.
    db.execute("DELETE FROM curent");
    db.run("INSERT INTO curent (nume, data, id, tip) VALUES ('left alone', '1999-01-01', 0, 0)");
    EXPECT_FALSE(answerOf(agendaOn(CivilDate(2007, 12, 28))).empty());
    EXPECT_FALSE(answerOf({Command::Month, {}, CivilDate(2007, 12, 1), 0}).empty());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM curent WHERE nume = 'left alone'"), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM curent"), 1);
    EXPECT_NO_THROW(db.execute("BEGIN; ROLLBACK")); // fails inside a transaction left open
}

TEST_F(AgendaAnswer, AFailedStatementSaysWhyAndRollsBack)
{
    Database& db = env_.db();
    db.execute("DROP TABLE todo");
    std::string reason;
    const auto connection = plain::Connection::borrowing(db.handle());
    EXPECT_FALSE(agenda::answer(*connection, agendaOn(CivilDate(2007, 12, 28)), kNoticeDays, &reason));
    EXPECT_NE(reason.find("todo"), std::string::npos) << reason;
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_temp_master"), 0);
    EXPECT_NO_THROW(db.execute("BEGIN; ROLLBACK"));
}

} // namespace
