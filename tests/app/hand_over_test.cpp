/*
 * Tests the hand-over helpers with gtest. pending_command picks the command a second start would
 * send from its arguments, is_acceptable_hand_over decides what a receiver takes, loggable_text
 * makes outside text fit on one log line, and has_argument matches whole arguments. Package and
 * calendar arguments count only when the file really exists, so tests make real files in a
 * TestEnvironment. PrintTo makes failures show control characters as escapes, so they do not break
 * the test output.
 */
#include "app/hand_over.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

// Readable failure messages: every character outside printable ASCII as \uXXXX.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"';
    // The loop walks UTF-16 units, so a character beyond the basic plane prints as two escapes,
    // one for each surrogate half.
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            *os << char(c.unicode());
        else
            *os << "\\u" << QString::number(c.unicode(), 16).rightJustified(4, '0').toStdString();
    }
    *os << '"';
}

namespace {

// Makes an empty file. An ASSERT in a void helper only returns from the helper, so the calling
// test goes on after a failed open.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A file name may hold any character but '/' and NUL: these exist on disk.
const QStringList kUnsafeNames = {QString("line\nbreak.pvh"), QString("carriage\rreturn.pvd"),
                                  QString("escape\x1b[31m.pvh"), QString("separator\u2028line.pvh"),
                                  QString("bidi\u202Eoverride.pvh")};

} // namespace

// The upper-case extension and the space in "a b.PVD" are on purpose: the test expects the package
// to be recognised anyway.
TEST(PendingCommand, NoteShowOrAnExistingPackage)
{
    test::TestEnvironment env(false);
    const QString package = env.path("a b.PVD");
    touch(package);
    EXPECT_EQ(pending_command({}), "show");
    EXPECT_EQ(pending_command({"startup"}), "show");
    // "note" anywhere among the arguments wins over the others, but "notes" is not "note".
    EXPECT_EQ(pending_command({"something", "note"}), "note");
    EXPECT_EQ(pending_command({"notes"}), "show");
    EXPECT_EQ(pending_command({package}), package);
    // Quotes around a path are removed before the file is looked up.
    EXPECT_EQ(pending_command({"\"" + package + "\""}), package);
    EXPECT_EQ(pending_command({env.path("missing.pvh")}), "show");
    // A folder is not a package, even though it exists.
    EXPECT_EQ(pending_command({env.root()}), "show");

    EXPECT_TRUE(is_acceptable_hand_over("note"));
    EXPECT_TRUE(is_acceptable_hand_over("show"));
    EXPECT_TRUE(is_acceptable_hand_over(package));
    EXPECT_FALSE(is_acceptable_hand_over("Show"));
    EXPECT_FALSE(is_acceptable_hand_over("show now"));
    // A bare file name is refused even when a file of that name sits in the environment's folder,
    // because only the full path is looked up.
    EXPECT_FALSE(is_acceptable_hand_over("a b.PVD"));
    EXPECT_FALSE(is_acceptable_hand_over(env.path("missing.pvh")));
    // A calendar is handed over like a package, and only when it is there.
    const QString calendar = env.path("family.ICS");
    touch(calendar);
    EXPECT_EQ(pending_command({calendar}), calendar);
    EXPECT_TRUE(is_acceptable_hand_over(calendar));
    EXPECT_FALSE(is_acceptable_hand_over(env.path("missing.ics")));
    // The extension must match exactly: ".icsx" is not a calendar.
    EXPECT_EQ(pending_command({env.path("family.icsx")}), "show");
    EXPECT_EQ(loggable_text("a\nb\x1b"), "a?b?");
    // 300 characters come out as 203: the bound of 200 plus "...", as the long-text case below
    // also shows.
    EXPECT_EQ(loggable_text(QString(300, 'x')).size(), 203);
}

// Every name in kUnsafeNames exists on disk, yet a second start falls back to "show" and a
// receiver refuses it.
TEST(PendingCommand, PackageNamesWithControlCharactersAreNeitherSentNorAccepted)
{
    test::TestEnvironment env(false);
    for (const QString& name : kUnsafeNames) {
        const QString path = env.path(name);
        touch(path);
        ASSERT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(pending_command({path}), "show") << ::testing::PrintToString(name);
        EXPECT_FALSE(is_acceptable_hand_over(path)) << ::testing::PrintToString(name);
    }
    // Letters beyond the basic plane are no control characters.
    const QString flower = env.path(QString::fromUtf8("flori \xF0\x9F\x8C\xB8 de mar.pvh"));
    touch(flower);
    EXPECT_EQ(pending_command({flower}), flower);
    EXPECT_TRUE(is_acceptable_hand_over(flower));
}

// Each control character, line or paragraph separator, direction override and lone surrogate half
// becomes a single "?". A whole surrogate pair is kept.
TEST(LoggableText, NothingFromOutsideBreaksOrFakesALogLine)
{
    struct Case {
        const char* name;
        QString text;
        QString logged;
    };
    // The two halves are built separately so that the cases can use each one alone.
    const QString high = QString(QChar(0xD83C));
    const QString low = QString(QChar(0xDF38));
    const Case cases[] = {
        {"plain text", "show", "show"},
        {"line breaks", "a\r\nb", "a??b"},
        {"terminal escape", "\x1b[2J", "?[2J"},
        {"line separator", QString("a\u2028b\u2029c"), "a?b?c"},
        {"direction override", QString("evil\u202Eexe.pvh"), "evil?exe.pvh"},
        {"letter beyond the basic plane", "a" + high + low, "a" + high + low},
        {"lone high surrogate", "a" + high + "b", "a?b"},
        {"lone low surrogate", low + "b", "?b"},
        {"a pair cut by the length bound", QString(199, 'x') + high + low, QString(199, 'x') + "?..."},
        {"long text", QString(250, 'y'), QString(200, 'y') + "..."},
    };
    // c.name labels each failure, so a failed row names its case.
    for (const Case& c : cases)
        EXPECT_EQ(loggable_text(c.text), c.logged) << c.name;
}

// Matching ignores letter case but needs the whole argument. A word inside a path or a longer word
// does not count.
TEST(Arguments, WordsAreWholeArguments)
{
    struct Case {
        const char* name;
        QStringList arguments;
        bool note;
        bool startup;
    };
    const Case cases[] = {
        {"none", {}, false, false},
        {"note", {"note"}, true, false},
        {"any letter case", {"NOTE", "StartUp"}, true, true},
        {"inside a file name", {"/home/ana/notes.pvh"}, false, false},
        {"inside a word", {"footnote", "startups"}, false, false},
        {"among others", {"startup", "x"}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_argument(c.arguments, "note"), c.note) << c.name;
        EXPECT_EQ(has_argument(c.arguments, "startup"), c.startup) << c.name;
    }
}
