// The agenda's texts against Qt's own reading of the same bytes, which the windows show.
#include "agenda/printed_text.h"
#include "store/database.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <random>

using namespace pinvara;

namespace {

// The reference is QString::fromUtf8 and back, which is how the windows turn stored bytes into
// text. The size is passed so that nul bytes inside the text are kept.
std::string qtShown(std::string_view stored)
{
    return QString::fromUtf8(stored.data(), qsizetype(stored.size())).toStdString();
}

struct TextCase {
    const char* name;
    std::string stored;
    std::string shown;
};

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, IsWhatQtReads)
{
    const TextCase& c = GetParam();
    // Each case is checked against both the written expectation and Qt's reading, so the
    // expectations cannot drift from Qt.
    EXPECT_EQ(agenda::shown_text(c.stored), c.shown);
    EXPECT_EQ(agenda::shown_text(c.stored), qtShown(c.stored));
}

const std::string kMark = "\xEF\xBB\xBF";
// In every case here, each byte of a rejected sequence becomes one kBad: two for "overlong", three
// for "surrogate" and "cut_before_ascii", four for "beyond_unicode".
const std::string kBad = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Bytes, ShownText,
    ::testing::Values(TextCase{"ascii", "Ana", "Ana"}, TextCase{"empty", "", ""},
                      TextCase{"two_bytes", "Ștefan", "Ștefan"},
                      TextCase{"four_bytes", "\xF0\x9F\x8E\x82", "\xF0\x9F\x8E\x82"},
                      TextCase{"mark_at_start_dropped", kMark + "Ana", "Ana"},
                      TextCase{"only_the_first_mark_dropped", kMark + kMark + "Ana", kMark + "Ana"},
                      TextCase{"mark_inside_kept", "A" + kMark + "na", "A" + kMark + "na"},
                      TextCase{"stray_byte", "A\xFFna", "A" + kBad + "na"},
                      TextCase{"cut_at_the_end", "Ana\xE2\x82", "Ana" + kBad + kBad},
                      TextCase{"cut_before_ascii",
                               "\xF0\x9F\x98"
                               "b",
                               kBad + kBad + kBad + "b"},
                      TextCase{"overlong", "\xC0\x80", kBad + kBad},
                      TextCase{"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
                      TextCase{"beyond_unicode", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
                      TextCase{"nul_kept", std::string("A\0B", 3), std::string("A\0B", 3)}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Short byte strings drawn from the bytes where decoders differ: lead bytes of every length, the
// edges of the continuation range, the mark's bytes.
TEST(ShownText, RandomBytesAreReadAsQtReadsThem)
{
    static constexpr unsigned char kBytes[] = {'a',  0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                               0xBB, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE2,
                                               0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // A fixed seed draws the same 50000 strings on every run, so a failure repeats with the same
    // input.
    std::mt19937 random(20071228);
    // Lengths run from 0 to 8 inclusive, so the empty string is among the draws.
    std::uniform_int_distribution<std::size_t> length(0, 8);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 1);
    for (int round = 0; round < 50000; ++round) {
        std::string stored(length(random), '\0');
        for (char& byte : stored)
            byte = char(kBytes[pick(random)]);
        const std::string shown = agenda::shown_text(stored);
        ASSERT_EQ(shown, qtShown(stored)) << testing::PrintToString(stored);
        const QString qt = QString::fromStdString(shown);
        // The UTF-16 form of the shown text must also match Qt's own 16-bit units for the same
        // text.
        ASSERT_EQ(agenda::utf16(shown),
                  std::u16string(reinterpret_cast<const char16_t*>(qt.utf16()), qt.size()));
    }
}

TEST(DateText, IsTheStoredFormOfEveryYear)
{
    // Years from 1 to 123456, with both the first and last day of each, must print as sql_date
    // prints them.
    for (int year : {1, 9, 99, 999, 1000, 1900, 2007, 9999, 10000, 123456}) {
        for (const QDate& date : {QDate(year, 1, 1), QDate(year, 12, 31)})
            EXPECT_EQ(agenda::date_text(CivilDate(date.year(), date.month(), date.day())),
                      sql_date(date).toStdString())
                << year;
    }
    // A negative year keeps its sign and pads its digits to four. An invalid CivilDate prints as
    // empty text.
    EXPECT_EQ(agenda::date_text(CivilDate(-5, 3, 1)), "-0005-03-01");
    EXPECT_EQ(agenda::date_text(CivilDate(-5, 3, 1)), sql_date(QDate(-5, 3, 1)).toStdString());
    EXPECT_EQ(agenda::date_text(CivilDate()), "");
}

TEST(StoredDate, ReadsTheShownText)
{
    // The inputs include a leading mark, trailing text after the date, a stray byte at either end,
    // a five-digit year and a zero-padded year.
    for (const std::string& stored : std::initializer_list<std::string>{
             "2007-03-01", kMark + "2007-03-01", "2007-03-01 12:00" + kBad, "2007-03-01\xFF",
             "\xFF"
             "2007-03-01",
             "10000-01-01", "0999-01-01"}) {
        const QDate qt = parse_sql_date(QString::fromStdString(stored));
        const CivilDate date = agenda::stored_date(stored);
        // Both parsers must agree on whether each text is a date. When it is one, both must print
        // the same date.
        ASSERT_EQ(date.valid(), qt.isValid()) << stored;
        if (qt.isValid()) {
            EXPECT_EQ(agenda::date_text(date), sql_date(qt).toStdString());
        }
    }
}

} // namespace
