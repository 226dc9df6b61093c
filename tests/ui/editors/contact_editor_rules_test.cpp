// The contact editor's rules without widgets: the personal numeric code, the year box, the
// birthday and reminder dates, the stored forms of text boxes and of the attachment list.
#include "ui/editors/contact_editor_rules.h"

#include <gtest/gtest.h>

using namespace pinvara;

// Each valid code in the table sits next to a copy with one digit changed, a wrong length or a
// stray character, so a check that ignored any position or the length would fail a row.
TEST(VerCnp, TableOfCodes)
{
    struct Case {
        const char* code;
        bool valid;
        const char* why;
    } cases[] = {
        {"1800101221144", true, "sum 136, remainder 4"},
        {"1800101221145", false, "the same code with its last digit changed"},
        {"2991231400061", true, "sum 252, remainder 10 counts as 1"},
        {"2991231400060", false, "remainder 10 compared as 0"},
        {"5000229123453", true, "sum 157, remainder 3"},
        {"180010122114", false, "twelve digits"},
        {"18001012211444", false, "fourteen digits"},
        {"18001012211a4", false, "a letter"},
        {" 800101221144", false, "a space"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the row's reason to any failure inside the loop, and the code is
        // streamed after the check, so a failing row shows both.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ver_cnp(QString::fromLatin1(c.code)), c.valid) << c.code;
    }
}

TEST(YearBox, AcceptsFourDigitsFrom1700To2100)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"", true, "0"},        {"   ", true, "0"},  {"1700", true, "1700"}, {"2100", true, "2100"},
        {"1985", true, "1985"}, {"1699", false, ""}, {"2101", false, ""},    {"985", false, ""},
        {"19855", false, ""},   {"19a5", false, ""}, {"-985", false, ""},    {"+1985", false, ""},
    };
    for (const Case& c : cases) {
        // The sentinel proves that a refused text leaves the stored value alone, while an accepted
        // empty or blank text writes "0".
        QString stored = QStringLiteral("untouched");
        EXPECT_EQ(year_box_value(QString::fromLatin1(c.text), &stored), c.accepted) << c.text;
        EXPECT_EQ(stored, c.accepted ? QString::fromLatin1(c.stored) : QStringLiteral("untouched")) << c.text;
    }
}

TEST(BirthdayDates, LeapDayAndReminderIndex)
{
    // Year 2000 is a leap year, so 29 February exists, while 30 February and 31 April give an
    // invalid date.
    EXPECT_EQ(birthday_in_2000(29, 2), QDate(2000, 2, 29));
    EXPECT_FALSE(birthday_in_2000(30, 2).isValid());
    EXPECT_FALSE(birthday_in_2000(31, 4).isValid());
    // Reminder index 3 on 5 March: the notice starts on 2 March 2000.
    EXPECT_EQ(notice_day(QDate(2000, 3, 5), 3), QDate(2000, 3, 2));
    // notice_day counts back the index in days across month and year ends: 1 March minus 1 is 29
    // February, and 2 January minus 7 is 26 December 1999.
    EXPECT_EQ(notice_day(QDate(2000, 3, 1), 1), QDate(2000, 2, 29));
    EXPECT_EQ(notice_day(QDate(2000, 1, 2), 7), QDate(1999, 12, 26));
    // reminder_index inverts notice_day for every index from 0 to 7, and gives 0 for a notice
    // after the birthday or for an invalid date.
    for (int index = 0; index <= 7; ++index)
        EXPECT_EQ(reminder_index(QDate(2000, 1, 2), notice_day(QDate(2000, 1, 2), index)), index);
    EXPECT_EQ(reminder_index(QDate(2000, 3, 5), QDate(2000, 3, 9)), 0);
    EXPECT_EQ(reminder_index(QDate(2000, 3, 5), QDate()), 0);
}

TEST(TextFields, StoredTrimmedOrDash)
{
    EXPECT_EQ(stored_field(QStringLiteral("  ana@example.org ")), QStringLiteral("ana@example.org"));
    EXPECT_EQ(stored_field(QStringLiteral("   ")), QStringLiteral("-"));
    EXPECT_EQ(stored_field(QString()), QStringLiteral("-"));
    // "-" is the stored form of an empty field, so shown_field turns it back into empty text.
    EXPECT_EQ(shown_field(QStringLiteral("-")), QString());
    EXPECT_EQ(shown_field(QStringLiteral("x")), QStringLiteral("x"));
}

TEST(AttachmentList, NulSeparatedOrDash)
{
    EXPECT_EQ(attachments_field({}), QStringLiteral("-"));
    const QStringList names{QStringLiteral("a.txt"), QStringLiteral("b c.pdf")};
    const QString field = attachments_field(names);
    // The names are joined with a NUL character, so a space inside a name survives the split back
    // into a list.
    EXPECT_EQ(field, QStringLiteral("a.txt") + QChar(0) + QStringLiteral("b c.pdf"));
    EXPECT_EQ(attachment_names(field), names);
    EXPECT_TRUE(attachment_names(QStringLiteral("-")).isEmpty());
}

TEST(PlainFileNames, RefuseEverythingButAName)
{
    EXPECT_TRUE(is_plain_file_name(QStringLiteral("photo.pvb")));
    // Empty and dot-only names are refused, and so is anything holding a forward slash or a
    // backslash.
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..\\x"})
        EXPECT_FALSE(is_plain_file_name(QString::fromLatin1(name))) << name;
}
