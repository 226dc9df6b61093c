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
    for (const auto& c : cases)
        EXPECT_EQ(safe_contact_file_name(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(safe_contact_file_name(QString(300, 'a')).size(), 100);
}

TEST(ContactExportFile, AFailedWriteSaysWhyAndLeavesNothing)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(save_export_file(dir.filePath("missing/folder/x.csv"), "data", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/x.csv")));
}
