/*
 * Checks four parts of desktop locale handling: how a locale name splits into language and
 * territory, which environment variable takes precedence, which language file a locale selects,
 * and which code page a character set gives. The parsing and code page tests run through tables of
 * cases. The environment test sets variables from lowest to highest precedence and restores them
 * afterwards. The file test uses the shipped files in the program folder, then a temporary folder
 * holding one generated file.
 */
#include "core/app_paths.h"
#include "core/desktop_locale.h"
#include "core/language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

TEST(DesktopLocale, NamesGiveLanguageAndCountry)
{
    // Each name is paired with its expected fields, and an empty field means the part is absent;
    // "sr_RS.UTF-8@latin" shows that both the codeset and the modifier are dropped.
    const struct Case {
        const char* name;
        const char* language;
        const char* territory;
    } cases[] = {
        {"ro_RO.UTF-8", "ro", "RO"},
        {"ro_RO", "ro", "RO"},
        {"de_DE@euro", "de", "DE"},
        {"en_GB.ISO-8859-1@x", "en", "GB"},
        {"fr", "fr", ""},
        {"sr_RS.UTF-8@latin", "sr", "RS"},
        {"en-US", "en", "US"},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const DesktopLocale locale = parse_locale_name(QString::fromLatin1(c.name));
        // Streaming the name labels any failure with the case that caused it.
        EXPECT_EQ(locale.language, QString::fromLatin1(c.language)) << c.name;
        EXPECT_EQ(locale.territory, QString::fromLatin1(c.territory)) << c.name;
    }
}

// The C library's order: LC_ALL over LC_MESSAGES over LANG.
TEST(DesktopLocale, ReadsTheVariablesInTheCLibrarysOrder)
{
    // Values are saved first because the checks below need all three variables unset; an empty
    // saved value is restored as unset.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names)
        qunsetenv(name);
    // Each step adds a variable of higher precedence: LANG alone gives RO, LC_MESSAGES then
    // overrides with AT, and LC_ALL finally gives fr.
    qputenv("LANG", "ro_RO.UTF-8");
    EXPECT_EQ(desktop_locale().territory, "RO");
    qputenv("LC_MESSAGES", "de_AT.UTF-8");
    EXPECT_EQ(desktop_locale().territory, "AT");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(desktop_locale().language, "fr");
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(DesktopLocale, LanguageFileByItsCode)
{
    const QString folder = paths::programDir();
    // ro_MD selects the same file as ro_RO, so only the language code decides; de and C find no
    // shipped file with their code and are expected to get english.
    EXPECT_EQ(language_for_locale(parse_locale_name("ro_RO.UTF-8"), folder), "romana");
    EXPECT_EQ(language_for_locale(parse_locale_name("ro_MD.UTF-8"), folder), "romana");
    EXPECT_EQ(language_for_locale(parse_locale_name("en_US.UTF-8"), folder), "english");
    EXPECT_EQ(language_for_locale(parse_locale_name("de_DE.UTF-8"), folder), "english");
    EXPECT_EQ(language_for_locale(parse_locale_name("C"), folder), "english");

    // A file added beside the others is found by its code, whatever its name.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(QDir(dir.path()).filePath("deutsch.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file carries only the name and the _limba_COD item "de"; its file name "deutsch" shares
    // nothing with that code.
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<languagefile><language><name>Deutsch</name></language>"
        "<strings><item><k>_limba_COD</k><t>de</t></item></strings></languagefile>\n");
    file.close();
    EXPECT_EQ(language_for_locale(parse_locale_name("de_DE.UTF-8"), dir.path()), "deutsch");
}

TEST(DesktopLocale, CodePageOfTheLanguagesCharacterSet)
{
    const struct Case {
        int charset;
        int codePage;
    } cases[] = {{0, 1252},   {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255},
                 {178, 1256}, {186, 1257}, {163, 1258}, {1, 1252},   {-5, 1252}};
    // Charsets missing from the list, such as 1 and -5, are expected to give 1252, the same as 0.
    for (const Case& c : cases)
        EXPECT_EQ(code_page_for_charset(c.charset), c.codePage) << c.charset;

    // The shipped language files: Romanian texts are central European.
    LanguageTable romanian;
    ASSERT_TRUE(romanian.load(paths::programFile("romana.xml")));
    // _charset is stored as text and converted with toInt before the mapping.
    EXPECT_EQ(code_page_for_charset(romanian.text("_charset").toInt()), 1250);
    LanguageTable english;
    ASSERT_TRUE(english.load(paths::programFile("english.xml")));
    EXPECT_EQ(code_page_for_charset(english.text("_charset").toInt()), 1252);
}

} // namespace
