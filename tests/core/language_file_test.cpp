/*
 * Checks that a language file loads only when it is well-formed XML followed by nothing but
 * comments, blanks or processing instructions. The check runs both through LanguageTable::load and
 * through the global load_language. Each case builds its file from kWhole by optionally replacing
 * the second item and appending a tail, and writes it under the test environment's root. The
 * loader test points the program folder at that root for one call. It then restores the folder and
 * clears the global table so later tests start empty.
 */
#include "core/app_paths.h"
#include "core/language.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Two items let the passing cases check both keys and their order.
const char kWhole[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<languagefile>\n"
                      "  <language><name>Test</name></language>\n"
                      "  <strings>\n"
                      "    <item><k>first</k><t>One</t></item>\n"
                      "    <item><k>second</k><t>Two</t></item>\n"
                      "  </strings>\n"
                      "</languagefile>\n";

struct FileCase {
    const char* name;
    const char* tail;   // what follows the whole file above
    // Replacing the second item tests faults inside the root, while the tail tests what follows
    // it.
    const char* inside; // replaces the second item ("" keeps it)
    bool loads;
};

// Gives gtest the case name for its messages instead of a dump of the struct's bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageFileShape : public ::testing::TestWithParam<FileCase> {
protected:
    QString write(const QString& fileName)
    {
        QByteArray content(kWhole);
        // replace matches the exact item text of kWhole, so that text and this string must stay
        // identical.
        if (*GetParam().inside)
            content.replace("<item><k>second</k><t>Two</t></item>", GetParam().inside);
        content += GetParam().tail;
        const QString path = QDir(env.root()).filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    test::TestEnvironment env{false};
};

TEST_P(LanguageFileShape, LoadsWholeOrNotAtAll)
{
    LanguageTable table;
    QString error;
    // The loader's error text is printed when the result differs from the expected one.
    EXPECT_EQ(table.load(write("test.xml"), &error), GetParam().loads) << error.toStdString();
    if (GetParam().loads) {
        EXPECT_EQ(table.keys(), QStringList({"first", "second"}));
        EXPECT_EQ(table.text("second"), "Two");
    } else {
        EXPECT_FALSE(error.isEmpty());
        // A failed load must leave the table empty, so no partly parsed items remain.
        EXPECT_EQ(table.size(), 0);
    }
}

// The program's own loader says "Cannot load X !" and keeps the table it had.
TEST_P(LanguageFileShape, ProgramLoaderRefusesWithTheFileName)
{
    const QString previousDir = paths::programDir();
    paths::setProgramDir(env.root());
    write("klingon.xml");
    // Emptying the global table first means a refused file leaves lang("first") empty, which shows
    // nothing was taken from it.
    languageTable() = LanguageTable();
    QString error;
    const bool loaded = load_language("klingon.xml", &error);
    // The folder is restored right after the call, before any expectation runs.
    paths::setProgramDir(previousDir);

    EXPECT_EQ(loaded, GetParam().loads);
    if (GetParam().loads) {
        EXPECT_EQ(lang("first"), "One");
    } else {
        // The message names the file as it was given, without its folder.
        EXPECT_EQ(error, "Cannot load klingon.xml !");
        EXPECT_EQ(lang("first"), "");
    }
    // Cleared again so a successful load does not leak its texts into other tests.
    languageTable() = LanguageTable();
}

// Only comments, blanks and processing instructions may follow the root; any element, text, broken
// markup or error inside is expected to be refused.
INSTANTIATE_TEST_SUITE_P(
    Language, LanguageFileShape,
    ::testing::Values(FileCase{"Whole", "", "", true},
                      FileCase{"CommentAndBlanksAfterTheRoot", "\n<!-- end of file -->\n\n", "", true},
                      FileCase{"InstructionAfterTheRoot", "<?editor done?>\n", "", true},
                      FileCase{"ElementAfterTheRoot", "<extra/>\n", "", false},
                      FileCase{"SecondRoot", "<languagefile><strings/></languagefile>\n", "", false},
                      FileCase{"TextAfterTheRoot", "trailing words\n", "", false},
                      FileCase{"BrokenMarkupAfterTheRoot", "<!-- unfinished", "", false},
                      FileCase{"StrayCloseAfterTheRoot", "</strings>\n", "", false},
                      FileCase{"MismatchedTagInside", "", "<item><k>second</k><t>Two</x></item>", false},
                      FileCase{"UndefinedEntityInside", "", "<item><k>second</k><t>&nbsp;</t></item>",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
