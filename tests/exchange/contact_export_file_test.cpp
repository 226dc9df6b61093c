/*
 * Checks how contact names become export file names and how a failed export write behaves.
 * safe_contact_file_name produces the name, and cut_to_utf8_bytes applies the byte limit that the
 * name is also held to.
 */
#include "exchange/contact_export_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pinvara;

TEST(ContactExportFile, NamesAreMadeSafe)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ann", "Ann"},
        {"a/b\\c", "a_b_c"},
        {"..hidden", "hidden"},
        {"CON", "_CON"},
        {"com1.txt", "_com1.txt"},
        {"  ", "contact"},
        {"x?*:<>|\"", "x_______"},
        {"Ştefan", "Ştefan"},
        {"end. ", "end"},
        {"../../etc/passwd", "_.._etc_passwd"},
    };
    // Slashes and the characters ?*:<>|" become '_', and leading dots and trailing dots or spaces
    // are dropped. Device names such as CON or com1 get a leading '_', even with an extension, and
    // a blank name becomes contact. In ../../etc/passwd the leading .. goes first, and the three
    // slashes then become '_'.
    for (const auto& c : cases)
        EXPECT_EQ(safe_contact_file_name(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // ASCII takes one byte per character, so 300 characters are cut to the 200-byte limit.
    EXPECT_EQ(safe_contact_file_name(QString(300, 'a')), QString(200, 'a'));
}

// File systems count bytes: a name is cut to at most 200 bytes of UTF-8, never inside a character.
TEST(ContactExportFile, NamesAreCutByBytesAtCharacterBoundaries)
{
    const QString cjk = QString(100, QChar(0x5F20));             // 3 bytes each
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, a surrogate pair
    const struct {
        const char* name;
        QString in;
        int maxBytes;
        QString out;
    } cases[] = {
        {"ascii_fits", "abc", 3, "abc"},
        {"ascii_cut", "abcd", 3, "abc"},
        {"two_byte_not_split", QString::fromUtf8("a\xC5\x9E"), 2, "a"},
        {"two_byte_fits", QString::fromUtf8("a\xC5\x9E"), 3, QString::fromUtf8("a\xC5\x9E")},
        {"cjk_66_of_100", cjk, 200, QString(66, QChar(0x5F20))},
        {"surrogate_pair_not_split", "a" + emoji, 4, "a"},
        {"surrogate_pair_fits", "a" + emoji, 5, "a" + emoji},
        {"nothing_fits", cjk, 2, QString()},
    };
    for (const auto& c : cases) {
        const QString cut = cut_to_utf8_bytes(c.in, c.maxBytes);
        EXPECT_EQ(cut, c.out) << c.name;
        // Each cut must also fit its byte budget when encoded again, and no character may be split
        // to reach it.
        EXPECT_LE(cut.toUtf8().size(), c.maxBytes) << c.name;
    }
    const QString safe = safe_contact_file_name(cjk);
    // 100 three-byte characters make 300 bytes. 66 of them fill 198 bytes, and a 67th would exceed
    // 200. Adding the 12-byte suffix " (99999).vcf" gives 210 bytes, which is within 255.
    EXPECT_EQ(safe, QString(66, QChar(0x5F20)));
    EXPECT_LE((safe + " (99999).vcf").toUtf8().size(), 255);
}

TEST(ContactExportFile, AFailedWriteSaysWhyAndLeavesNothing)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(save_export_file(dir.filePath("missing/folder/x.csv"), "data", &error));
    EXPECT_FALSE(error.isEmpty());
    // On failure the error text is filled in and no partial file remains at the path.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/x.csv")));
}
