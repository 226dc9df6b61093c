/*
 * Drives run_contact_command with argument lists as a user would type them, then checks its exit
 * codes and the files it leaves behind. The run helper requires that each list is claimed as a
 * contact command before it returns the code. Lists without a contact option must be left
 * unclaimed, with the code untouched. The codes seen here are 0 on success and 2 for any usage
 * error. Code 3 means the named contact, folder or file is not there, and 1 means --user-dir
 * points at a folder holding no database.
 */
#include "exchange/contact_command_line.h"
#include "records/contact.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pinvara;

namespace {

int run(const QStringList& args)
{
    // None of these tests expects -1 as a result, so a -1 left here shows that no code was
    // written.
    int code = -1;
    EXPECT_TRUE(run_contact_command(args, &code));
    return code;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ContactCommandLine, LeavesOtherOptionsAlone)
{
    int code = -1;
    // Both calls must return false without writing the code, so it is still -1 afterwards.
    EXPECT_FALSE(run_contact_command({"--agenda"}, &code));
    EXPECT_FALSE(run_contact_command({"pinvara", "--help"}, &code));
    EXPECT_EQ(code, -1);
}

TEST(ContactCommandLine, UsageErrors)
{
    test::TestEnvironment env;
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"unknown format", {"--export-contacts", "pdf", env.root()}},
        {"html needs one contact", {"--export-contacts", "html", env.root()}},
        {"missing folder", {"--export-contacts", "vcard"}},
        {"two commands", {"--export-contacts", "vcard", env.root(), "--import-contacts", "x.vcf"}},
        {"id with import", {"--import-contacts", "x.vcf", "--id", "1"}},
        {"bad id", {"--export-contacts", "vcard", env.root(), "--id", "one"}},
        {"unknown option", {"--export-contacts", "vcard", env.root(), "--colour"}},
    };
    // Every case must give 2 whatever its fault, and the case name is printed when one does not.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.args + QStringList{"--user-dir", env.userDir()}), 2) << c.name;
}

TEST(ContactCommandLine, ExportsAndImports)
{
    test::TestEnvironment env;
    Contact ann;
    ann.nume = "Ann";
    ann.mail = "ann@example.com";
    ann.aniversare = true;
    ann.data = QDate(2000, 3, 5);
    ann.alarma = ann.data;
    ann.an = "1980";
    // The id is kept so that the imported copy can later be told apart from this original.
    const qint64 id = insert_contact(env.db(), ann);
    const int before = count_contacts(env.db());
    QTemporaryDir out;
    const QStringList user{"--user-dir", env.userDir()};

    // Each format writes a fixed file name into the folder; the vCard export instead takes its
    // name from the contact.
    EXPECT_EQ(run(QStringList{"--export-contacts", "outlook-csv", out.path()} + user), 0);
    EXPECT_TRUE(readFile(out.filePath("Pinvara contacts (Outlook).csv")).contains("\"Ann\""));
    // The --export-contacts=value form is accepted as well as a separate value.
    EXPECT_EQ(run(QStringList{"--export-contacts=yahoo-csv", out.path()} + user), 0);
    // The Yahoo birthday is month/day/year, with day and month from data and the year from an: 5
    // March with an 1980 gives 3/5/1980.
    EXPECT_TRUE(readFile(out.filePath("Pinvara contacts (Yahoo).csv")).contains("\"3/5/1980\""));
    EXPECT_EQ(run(QStringList{"--export-contacts", "vcard", out.path(), "--id", QString::number(id)} + user),
              0);
    EXPECT_TRUE(readFile(out.filePath("Ann.vcf")).contains("BDAY:19800305"));
    // An id with no contact behind it gives 3, not the usage error 2.
    EXPECT_EQ(run(QStringList{"--export-contacts", "vcard", out.path(), "--id", "999999"} + user), 3);
    EXPECT_EQ(run(QStringList{"--export-contacts", "html", out.path(), "--id", QString::number(id)} + user),
              0);
    EXPECT_TRUE(readFile(out.filePath("profile.html")).contains("<b>Ann</b>"));
    // The HTML export also places an image file in an img folder next to the page.
    EXPECT_TRUE(QFile::exists(out.filePath("img/BL-Templates.gif")));
    // A target folder that does not exist also gives 3.
    EXPECT_EQ(run(QStringList{"--export-contacts", "vcard", out.filePath("missing")} + user), 3);

    EXPECT_EQ(run(QStringList{"--import-contacts", out.filePath("Ann.vcf")} + user), 0);
    // Importing the Ann.vcf written above adds exactly one contact; the original keeps its id, so
    // the copy is the Ann with a different id.
    EXPECT_EQ(count_contacts(env.db()), before + 1);
    int imported = 0;
    for (const Contact& c : read_all_contacts_by_id(env.db())) {
        if (c.nume == "Ann" && c.id != id) {
            ++imported;
            EXPECT_EQ(c.data, ann.data);
            EXPECT_EQ(c.an, "1980");
            EXPECT_EQ(c.alarma, ann.data) << "reminded on the day";
            EXPECT_EQ(c.mail, ann.mail);
        }
    }
    EXPECT_EQ(imported, 1);
    // A missing file to import gives 3, while a --user-dir holding no database gives 1.
    EXPECT_EQ(run(QStringList{"--import-contacts", out.filePath("nothing.vcf")} + user), 3);
    EXPECT_EQ(run(QStringList{"--import-contacts", out.filePath("Ann.vcf"), "--user-dir", out.path()}), 1)
        << "no database in that folder";
}
