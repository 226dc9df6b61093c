/*
 * Tests the wallpaper control key and the wallpaper lines. cheie_control_text joins the screen
 * size, language name and every row into one text, and cheie_control_curenta turns that text into
 * a position-weighted sum of its code-page bytes in 64 bits, so any change to what would be drawn
 * changes the key. wallpaper_lines turns rows into the texts drawn, with day words, task states
 * and at most 51 lines. The line tests load the English language once for their suite.
 */
#include "wallpaper/wallpaper_key.h"
#include "wallpaper/wallpaper_lines.h"

#include "core/language.h"
#include "engine/dates.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

const QDate kToday(2026, 3, 11);

CurentRow row(const QString& name, const QDate& date, qint64 id, int tip, const QString& extra = QString())
{
    CurentRow r;
    r.nume = name;
    r.data = date;
    r.id = id;
    r.tip = tip;
    r.extra = extra;
    return r;
}

class WallpaperLinesTest : public ::testing::Test {
protected:
    // SetUpTestSuite runs once before the first WallpaperLinesTest test; the WallpaperKey tests do
    // not use this fixture.
    static void SetUpTestSuite() { ASSERT_TRUE(load_language(QStringLiteral("english.xml"), nullptr)); }
};

} // namespace

TEST(WallpaperKey, TextRunsScreenLanguageAndRowsTogether)
{
    const QList<CurentRow> rows{row("Ana", kToday.addDays(3), 12, kCurentContact, ""),
                                row("Plan", kToday.addDays(-1), 7, kCurentTask, "1")};
    // No separators: the size gives 1024 and 768, then each row adds its day offset, id, name and
    // extra: "3","12","Ana","" and then "-1","7","Plan","1".
    EXPECT_EQ(cheie_control_text(QSize(1024, 768), "english", rows, kToday),
              QStringLiteral("1024768english312Ana-17Plan1"));
}

TEST(WallpaperKey, WeightedSumOfCodes)
{
    // An empty text sums to 0.
    EXPECT_EQ(suma_ponderata(QByteArray()), 0);
    // 1*'A' + 2*'B' + 3*0xE9
    EXPECT_EQ(suma_ponderata(QByteArray("AB\xE9")), 65 + 2 * 66 + 3 * 233);
    // Characters count by their code page codes (a-with-breve is 0xE3 in 1250).
    EXPECT_EQ(cheie_control_curenta(QString::fromUtf8("\xC4\x83"), 1250), 0xE3);
    EXPECT_EQ(cheie_control_curenta(QStringLiteral("AB"), 1252), 65 + 2 * 66);
}

TEST(WallpaperKey, LongTextStaysStableBeyondThirtyTwoBits)
{
    const QString text(200000, QChar('z'));
    const qint64 key = cheie_control_curenta(text, 1252);
    // The same text always gives the same key.
    EXPECT_EQ(key, cheie_control_curenta(text, 1252));
    // n(n+1)/2 * 122 for n = 200000: well past 32 bits, exact in 64.
    EXPECT_EQ(key, qint64(200000) * 200001 / 2 * 122);
    // One more 'z' adds 200001 * 122, so the key changes.
    EXPECT_NE(key, cheie_control_curenta(text + "z", 1252));
}

TEST(WallpaperKey, AnyChangeOfWhatIsDrawnChangesTheKey)
{
    const QList<CurentRow> base{row("Ana", kToday, 1, kCurentContact)};
    const qint64 key =
        cheie_control_curenta(cheie_control_text(QSize(800, 600), "english", base, kToday), 1252);
    // Changing the height by one pixel, the language, the day or a single letter of a name each
    // gives a different key.
    EXPECT_NE(key, cheie_control_curenta(cheie_control_text(QSize(800, 601), "english", base, kToday), 1252));
    EXPECT_NE(key, cheie_control_curenta(cheie_control_text(QSize(800, 600), "romana", base, kToday), 1252));
    EXPECT_NE(key, cheie_control_curenta(
                       cheie_control_text(QSize(800, 600), "english", base, kToday.addDays(1)), 1252));
    EXPECT_NE(key,
              cheie_control_curenta(
                  cheie_control_text(QSize(800, 600), "english", {row("Anb", kToday, 1, 1)}, kToday), 1252));
}

TEST_F(WallpaperLinesTest, DayWordsDatesAndTaskTexts)
{
    const QDate later = kToday.addDays(5);
    QString laterText = formateaza_data(later, "nxd");
    // The expected day text is formatted, then its first letter is upper-cased to match the line.
    laterText[0] = laterText[0].toUpper();
    const QList<CurentRow> rows{
        row("Ana", kToday, 1, kCurentContact), row("Rusalii", kToday.addDays(1), 2, kCurentHoliday),
        row("Dentist", later, 3, kCurentEvent), row("Tax", kToday, 4, kCurentTask, "1"),
        row("Paint", kToday, 5, kCurentTask, "2")};
    // A task with extra "1" reads as not started, while extra "2" uses the in-progress text with
    // the name filled in.
    const QStringList expected{"Today: Ana", "Tomorrow: Rusalii", laterText + ": Dentist",
                               "Task not started yet: Tax",
                               text_cu_numar("alert_task_still_in_progress", "Paint")};
    EXPECT_EQ(wallpaper_lines(rows, kToday), expected);
    EXPECT_TRUE(laterText.front().isUpper());
    EXPECT_TRUE(expected.last().contains("Paint"));
}

TEST_F(WallpaperLinesTest, MoreThanFiftyOneRowsEndWithHowManyMore)
{
    QList<CurentRow> rows;
    for (int i = 0; i < 51; ++i)
        rows << row(QString("N%1").arg(i), kToday, i, kCurentContact);
    // Exactly 51 rows are all shown, with no overflow line.
    EXPECT_EQ(wallpaper_lines(rows, kToday).size(), 51);
    EXPECT_EQ(wallpaper_lines(rows, kToday).last(), "Today: N50");
    for (int i = 51; i < 60; ++i)
        rows << row(QString("N%1").arg(i), kToday, i, kCurentContact);
    const QStringList lines = wallpaper_lines(rows, kToday);
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[49], "Today: N49");
    // With 60 rows, 50 are shown and the last line counts the other 10.
    EXPECT_EQ(lines[50], "... and 10 more");
    EXPECT_TRUE(wallpaper_lines({}, kToday).isEmpty());
}

int main(int argc, char** argv)
{
    // QCoreApplication is enough here because nothing is drawn.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
