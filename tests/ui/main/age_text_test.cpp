// Ages as each language says them, with the Romanian "de" from twenty on.
#include "core/language.h"
#include "ui/main/age_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Loads a real language file from the assets folder of the source directory named by an
// environment variable; in a void helper ASSERT_TRUE only returns from the helper, so the calling
// test goes on after a failed load.
void load(const char* file)
{
    const QString path = QDir(QString::fromLocal8Bit(qgetenv("PINVARA_SOURCE_DIR")))
                             .filePath(QStringLiteral("assets/lang/") + QString::fromLatin1(file));
    ASSERT_TRUE(languageTable().load(path)) << path.toStdString();
}

// One parameter set: a language file, an age, and the texts age_text and turns_age_text must
// produce for it; name becomes the test's suffix.
struct AgeCase {
    const char* name;
    const char* language;
    int years;
    const char* age;
    const char* turns;
};

class AgeText : public ::testing::TestWithParam<AgeCase> {};

} // namespace

TEST(NumberTakesDe, FromTwentyAndOnRoundHundreds)
{
    // The table shows the rule by the last two digits: 00 or 20 to 99 take "de", and 01 to 19 do
    // not, so 100 and 120 take it, 101 and 119 do not, and zero alone does not.
    const struct {
        qint64 number;
        bool de;
    } cases[] = {{0, false},  {1, false},  {2, false},   {19, false},  {20, true},
                 {21, true},  {99, true},  {100, true},  {101, false}, {119, false},
                 {120, true}, {200, true}, {1000, true}, {1019, false}};
    for (const auto& c : cases)
        EXPECT_EQ(number_takes_de(c.number), c.de) << c.number;
}

TEST_P(AgeText, ReadsAsAPersonSaysIt)
{
    const AgeCase& c = GetParam();
    // Each case loads its language into the shared table itself, so the cases do not depend on the
    // order they run in.
    load(c.language);
    EXPECT_EQ(age_text(c.years), QString::fromUtf8(c.age));
    EXPECT_EQ(turns_age_text(c.years), QString::fromUtf8(c.turns));
}

// English has no counterpart of "de", so 19 and 20 differ only in the number, and one year is
// spelled out.
INSTANTIATE_TEST_SUITE_P(
    Languages, AgeText,
    ::testing::Values(AgeCase{"Romanian_one", "romana.xml", 1, "un an", "împlinește un an"},
                      AgeCase{"Romanian_two", "romana.xml", 2, "2 ani", "împlinește 2 ani"},
                      AgeCase{"Romanian_nineteen", "romana.xml", 19, "19 ani", "împlinește 19 ani"},
                      AgeCase{"Romanian_twenty", "romana.xml", 20, "20 de ani", "împlinește 20 de ani"},
                      AgeCase{"Romanian_forty_seven", "romana.xml", 47, "47 de ani", "împlinește 47 de ani"},
                      AgeCase{"Romanian_hundred", "romana.xml", 100, "100 de ani", "împlinește 100 de ani"},
                      AgeCase{"Romanian_hundred_and_one", "romana.xml", 101, "101 ani", "împlinește 101 ani"},
                      AgeCase{"Romanian_newborn", "romana.xml", 0, "0 ani", "împlinește 0 ani"},
                      AgeCase{"English_one", "english.xml", 1, "one year", "turns 1"},
                      AgeCase{"English_nineteen", "english.xml", 19, "19 years", "turns 19"},
                      AgeCase{"English_twenty", "english.xml", 20, "20 years", "turns 20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgeTextFallback, LanguageFileWithoutTheDeFormsUsesThePlainOnes)
{
    // A language file of an older release has only "ani" and "implineste_x_ani".
    LanguageTable& table = languageTable();
    // The file holds only three keys, so the "de" forms are absent and age_text must fall back:
    // with them 30 would read "30 de ani", here it gives "30 ani".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><languagefile><language><name>Old</name></language>"
               "<strings><item><k>ani</k><t>ani</t></item><item><k>un_an</k><t>un an</t></item>"
               "<item><k>implineste_x_ani</k><t>împlinește * ani</t></item></strings></languagefile>");
    file.close();
    // Loaded into the same shared table the other tests use, so this language stays loaded after
    // the test.
    ASSERT_TRUE(table.load(path));
    EXPECT_EQ(age_text(30), QStringLiteral("30 ani"));
    EXPECT_EQ(turns_age_text(30), QStringLiteral("împlinește 30 ani"));
}
