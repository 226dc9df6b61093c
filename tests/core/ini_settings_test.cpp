/*
 * Checks that IniSettings decodes a top-level key only when its text equals what QSettings reads,
 * and otherwise returns nothing. It uses files written both by QSettings and by hand, with qtText
 * as the reference reader. Later tests check that user_settings_file and fallback_settings_files
 * build the paths QSettings would use under different XDG variables. They also check that an empty
 * name comes back when the environment gives no plain absolute folder. ScopedEnv keeps each
 * environment change inside a single block.
 */
#include "core/ini_settings.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace pinvara;

namespace {

// What Qt reads back for a top-level key, as the program's settings layer sees it.
std::optional<std::string> qtText(const QString& path, const QString& key)
{
    // A new QSettings on each call reads the file as it is on disk now; an invalid QVariant means
    // the key is absent.
    const QVariant value = QSettings(path, QSettings::IniFormat).value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate makes each call replace the whole file, so a short case keeps no bytes from a
    // longer earlier one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the written count with the size catches a short write.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::string show(const std::optional<std::string>& text)
{
    // The quotes keep a decoded empty string, shown as "", distinct from nullopt.
    return text ? '"' + *text + '"' : std::string("nullopt");
}

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The pointer from getenv may be invalid once the variable changes, so the old text is
        // copied into old_ before setenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value unsets the variable, which differs from setting it to an empty string; the
        // path tests use both.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was unset before stays unset afterwards, rather than being left set to
        // an empty value.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(IniSettings, ValuesQtWroteComeBackExactlyOrNotAtAll)
{
    struct Case {
        const char* name;
        QVariant value;
        // true: IniSettings must return the value; false: it may return Qt's text or nothing, but
        // never a different text.
        bool mustDecode;
    };
    // "romanian" and "romanian_plain" differ only in the comma, and that comma alone makes
    // decoding optional for the first.
    const Case cases[] = {
        {"plain", QString("romana"), true},
        {"path", QString("/home/ana/Documents/My Pinvara Files"), true},
        {"romanian", QString::fromUtf8("Știință în Brașov, țară"), false},
        {"romanian_plain", QString::fromUtf8("Știință în Brașov și țară"), true},
        {"cjk", QString::fromUtf8("日本語のテキスト"), true},
        {"empty", QString(""), true},
        {"number_text", QString("1234"), true},
        {"number", 42, true},
        {"leading_space", QString("  lead"), false},
        {"trailing_space", QString("trail  "), false},
        {"comma", QString("a,b"), false},
        {"semicolon", QString("a;b"), false},
        {"quote", QString("say \"hi\""), false},
        {"backslash", QString("C:\\Users\\ana"), false},
        {"equals", QString("a=b"), false},
        {"at", QString("@home"), false},
        {"at_bytes", QByteArray("raw"), false},
        {"newline", QString("two\nlines"), false},
        {"tab", QString("a\tb"), false},
        {"list", QStringList{"one", "two"}, false},
        {"delete", QString("x\x7fy"), false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        // The inner scope destroys the QSettings, which writes the file before IniSettings reads
        // it.
        QSettings qt(path, QSettings::IniFormat);
        for (const Case& c : cases)
            qt.setValue(c.name, c.value);
        // This key goes under an [Other] section and is used below to show that section keys are
        // not top-level.
        qt.setValue("Other/plain", "in a section");
    }
    const std::optional<IniSettings> ini = IniSettings::read(path.toStdString());
    ASSERT_TRUE(ini);
    for (const Case& c : cases) {
        const std::optional<std::string> ours = ini->value(c.name);
        const std::optional<std::string> qt = qtText(path, c.name);
        // Qt must read back every written key, so a missing value here points at the write rather
        // than the decoder.
        ASSERT_TRUE(qt) << c.name;
        // A decoded value must match Qt's, while an absent one passes unless mustDecode is set.
        if (ours) {
            EXPECT_EQ(*ours, *qt) << c.name;
        }
        if (c.mustDecode) {
            EXPECT_TRUE(ours) << c.name << " came back as " << show(ours) << ", Qt reads " << show(qt);
        }
    }
    // Qt stores the integer as text, so it comes back as the string "42".
    EXPECT_EQ(ini->value("number"), "42");
    EXPECT_EQ(ini->value("cjk"), "日本語のテキスト");
    EXPECT_FALSE(ini->value("missing"));
    // A key of another section is no top-level key, whatever its name.
    EXPECT_FALSE(ini->value("Other/plain"));
    // The section name on its own is not a key either.
    EXPECT_FALSE(ini->value("Other"));
}

TEST(IniSettings, HandWrittenFilesAreReadAsQtReadsThemOrLeftToIt)
{
    struct Case {
        const char* what;
        QByteArray file;
        const char* key;
        // Each file changes one thing. The first group shows layouts read the same way: no
        // section, [General] in either case, padding spaces, CRLF with a BOM, comments, and no
        // final newline. The rest are files where the key is elsewhere, repeated, escaped, quoted,
        // typed or broken, and must come back as nullopt.
        std::optional<std::string> expected; // nullopt: must not be decoded
    };
    const Case cases[] = {
        {"no section", "language=romana\n", "language", "romana"},
        {"general section", "[General]\nlanguage=romana\n", "language", "romana"},
        {"general in small letters", "[general]\nlanguage=romana\n", "language", "romana"},
        {"spaces around the equals sign", "  language  =   romana  \n", "language", "romana"},
        {"windows line ends and a byte order mark", "\xEF\xBB\xBFlanguage=romana\r\nsound=1\r\n", "sound",
         "1"},
        {"comment lines", "; user_dir=/old\nuser_dir=/new\n", "user_dir", "/new"},
        {"last line without a line end", "a=1\nlanguage=romana", "language", "romana"},
        {"other section", "[Window]\nlanguage=romana\n", "language", std::nullopt},
        {"section after the top-level keys", "language=romana\n[Window]\nlanguage=english\n", "language",
         "romana"},
        {"literal general group", "[%General]\nlanguage=romana\n", "language", std::nullopt},
        {"comment after the value", "language=romana ; old\n", "language", std::nullopt},
        {"quoted line break swallows the next line", "a=\"x\nlanguage=romana\"\n", "language", std::nullopt},
        {"escaped line end continues the line", "a=x\\\nlanguage=romana\n", "language", std::nullopt},
        {"key written twice", "language=romana\nlanguage=english\n", "language", std::nullopt},
        {"escaped key", "lang%75age=english\n", "language", std::nullopt},
        {"line without an equals sign", "garbage\nlanguage=romana\n", "language", std::nullopt},
        {"broken section header", "[General\nlanguage=romana\n", "language", std::nullopt},
        {"broken UTF-8", "language=rom\xC3n\n", "language", std::nullopt},
        {"doubled at sign", "language=@@x\n", "language", std::nullopt},
        {"typed value", "language=@Invalid()\n", "language", std::nullopt},
        {"key with a slash", "a\\b=1\n", "a/b", std::nullopt},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.ini");
    // All cases share one path, and writeFile truncates it each time.
    for (const Case& c : cases) {
        writeFile(path, c.file);
        const std::optional<IniSettings> ini = IniSettings::read(path.toStdString());
        ASSERT_TRUE(ini) << c.what;
        const std::optional<std::string> ours = ini->value(c.key);
        EXPECT_EQ(ours, c.expected) << c.what << ": " << show(ours);
        // Whatever is decoded is what Qt reads.
        if (ours) {
            // A decoded value must also match QSettings reading the same hand-written file.
            EXPECT_EQ(ours, qtText(path, c.key)) << c.what;
        }
    }
}

TEST(IniSettings, UnreadableFileIsNoSettings)
{
    QTemporaryDir dir;
    // A missing file, a folder and an empty path each give no IniSettings at all, not an empty
    // one.
    EXPECT_FALSE(IniSettings::read(dir.filePath("missing.ini").toStdString()));
    EXPECT_FALSE(IniSettings::read(dir.path().toStdString()));
    EXPECT_FALSE(IniSettings::read(""));
}

TEST(IniSettings, UserFileIsTheOneQtNames)
{
    // Qt keeps the folder it found first for the whole process, so it is asked once, as the tests run.
    ASSERT_TRUE(std::getenv("XDG_CONFIG_HOME"));
    // The expected name comes from QSettings itself for the user scope; the second check only
    // confirms the folder and file ending.
    EXPECT_EQ(
        user_settings_file(),
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Pinvara", "Pinvara").fileName().toStdString());
    EXPECT_NE(user_settings_file().find("/Pinvara/Pinvara.ini"), std::string::npos);
}

TEST(IniSettings, UserFileFollowsTheEnvironment)
{
    {
        // With XDG_CONFIG_HOME unset, the name is HOME plus .config; the next block shows that an
        // empty XDG_CONFIG_HOME and a trailing slash on HOME give the same path with no doubled
        // slash.
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/ana");
        EXPECT_EQ(user_settings_file(), "/home/ana/.config/Pinvara/Pinvara.ini");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv home("HOME", "/home/ana/");
        EXPECT_EQ(user_settings_file(), "/home/ana/.config/Pinvara/Pinvara.ini");
    }
    {
        // A trailing slash on XDG_CONFIG_HOME is dropped as well.
        ScopedEnv config("XDG_CONFIG_HOME", "/home/ana/conf/");
        EXPECT_EQ(user_settings_file(), "/home/ana/conf/Pinvara/Pinvara.ini");
    }
    // Names Qt tidies or resolves against the working folder are left to it.
    for (const char* unusual : {"relative/conf", "/home/ana/../bob/conf", "/home//ana", "/home/./ana"}) {
        // Each of these values is expected to give an empty name instead of a guessed path.
        ScopedEnv config("XDG_CONFIG_HOME", unusual);
        EXPECT_EQ(user_settings_file(), "") << unusual;
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        // With neither variable set there is no folder to build on, so the name is empty.
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(user_settings_file(), "");
    }
}

TEST(IniSettings, FallbackFilesAreTheOrganisationsAndTheSystems)
{
    // This folder is fixed for both blocks, so only XDG_CONFIG_DIRS changes the result.
    ScopedEnv config("XDG_CONFIG_HOME", "/home/ana/.config");
    {
        ScopedEnv dirs("XDG_CONFIG_DIRS", nullptr);
        // The user folder supplies only the organisation file, and /etc/xdg follows with the
        // application file first.
        EXPECT_EQ(fallback_settings_files(),
                  (std::vector<std::string>{"/home/ana/.config/Pinvara.ini", "/etc/xdg/Pinvara/Pinvara.ini",
                                            "/etc/xdg/Pinvara.ini"}));
    }
    // The empty entry between the two colons is skipped, /etc/xdg stays first even when the
    // variable is set, and each listed folder adds its application file, then its organisation
    // file.
    ScopedEnv dirs("XDG_CONFIG_DIRS", "/opt/conf::/usr/local/etc/xdg");
    EXPECT_EQ(fallback_settings_files(),
              (std::vector<std::string>{"/home/ana/.config/Pinvara.ini", "/etc/xdg/Pinvara/Pinvara.ini",
                                        "/etc/xdg/Pinvara.ini", "/opt/conf/Pinvara/Pinvara.ini",
                                        "/opt/conf/Pinvara.ini", "/usr/local/etc/xdg/Pinvara/Pinvara.ini",
                                        "/usr/local/etc/xdg/Pinvara.ini"}));
}
