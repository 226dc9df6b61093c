/*
 * Exercises contact records through the database of a fresh test environment. The ana and changed
 * fixtures give every column a distinct value, so a round trip, an update and a delete cover all
 * the columns. Further tests check the list and anniversary orders and the counts. A parameterized
 * suite checks which picture names delete_contact may remove from the attachment folder, and which
 * names contact_picture_path refuses.
 */
#include "records/contact.h"

#include "column_check.h"
#include "record_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Every field differs from the column's default and from the other fixture.
Contact ana()
{
    Contact c;
    // The name carries a pipe and quotes, and the address carries a CRLF, so all of them must be
    // stored verbatim.
    c.nume = "Ana | 'Pop'";
    // The 29 February date is a leap day, and the alarm falls two days before it.
    c.data = QDate(2000, 2, 29);
    c.an = "1981";
    c.aniversare = true;
    c.alarma = QDate(2000, 2, 27);
    c.adresa = "Str. Lunga 1\r\nBrasov";
    c.telefon = "0268 111";
    c.mobil = "0722 222";
    c.tel_servici = "0268 333";
    c.mail = "ana@example.org";
    c.im_yahoo = "ana_y";
    c.im_msn = "ana_m";
    c.im_icq = "12345";
    c.im_aim = "ana_a";
    c.custom1 = "skype:ana";
    c.detalii = "Likes tea";
    c.tip_contact = 3;
    c.poza = "ana.png";
    c.fisiere = "cv.pdf";
    return c;
}

// Takes a copy and changes every field except id, so update_contact rewrites the same row with all
// new values.
Contact changed(Contact c)
{
    c.nume = "Ana Ionescu";
    c.data = QDate(2000, 12, 31);
    c.an = "1980";
    c.aniversare = false;
    c.alarma = QDate(2000, 12, 30);
    c.adresa = "Str. Scurta 2";
    c.telefon = "021 1";
    c.mobil = "0744 2";
    c.tel_servici = "021 3";
    c.mail = "ionescu@example.org";
    c.im_yahoo = "y2";
    c.im_msn = "m2";
    c.im_icq = "2";
    c.im_aim = "a2";
    c.custom1 = "skype:ionescu";
    c.detalii = "Likes coffee";
    c.tip_contact = 4;
    c.poza = "ionescu.png";
    c.fisiere = "-x-";
    return c;
}

// A minimal contact whose aniversare flag decides whether it shows up in read_anniversary_list.
Contact named(const QString& name, bool aniversare)
{
    Contact c;
    c.nume = name;
    c.data = QDate(2000, 5, 1);
    c.alarma = QDate(2000, 4, 29);
    c.aniversare = aniversare;
    return c;
}

TEST(ContactRecord, RoundTripOfEveryColumn)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Contact contact = ana();
    contact.id = insert_contact(db, contact);
    ASSERT_GT(contact.id, 0);
    // Contacts live in the table named nume.
    EXPECT_EQ(test::columns_left_default(db, "nume", contact.id), QStringList());

    bool found = false;
    EXPECT_EQ(read_contact(db, contact.id, &found), contact);
    EXPECT_TRUE(found);
    EXPECT_EQ(contact_name(db, contact.id), contact.nume);
    // The birthday view holds only the id, name, date and year text of the full record.
    EXPECT_EQ(read_contact_birthday(db, contact.id),
              (ContactBirthday{contact.id, contact.nume, contact.data, contact.an}));

    const Contact updated = changed(contact);
    EXPECT_TRUE(update_contact(db, updated));
    EXPECT_EQ(read_contact(db, contact.id), updated);

    EXPECT_TRUE(delete_contact(db, contact.id));
    read_contact(db, contact.id, &found);
    EXPECT_FALSE(found);
    // For an id that no longer exists, contact_name returns an empty string.
    EXPECT_EQ(contact_name(db, contact.id), "");
    EXPECT_FALSE(update_contact(db, updated));
    EXPECT_FALSE(delete_contact(db, contact.id));
}

TEST(ContactRecord, NewRecordTakesTheColumnDefaults)
{
    test::TestEnvironment env;
    Database& db = env.db();
    Contact fresh;
    // A default-constructed Contact is inserted, and reading it back must equal fresh, which
    // differs only by its id, so the struct defaults must match what the row holds.
    fresh.id = insert_contact(db, Contact{});
    EXPECT_EQ(read_contact(db, fresh.id), fresh);
    // The row itself shows the column defaults: '-' for the address, '0' for the year and an empty
    // name.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nume WHERE adresa = '-' AND an = '0' AND nume = ''"), 1);
}

TEST(ContactRecord, ListsByNameWithoutRegardToCase)
{
    test::TestEnvironment env;
    Database& db = env.db();
    // The contacts are inserted as bob, Alice, carol, but the list must come back as Alice, bob,
    // carol.
    const qint64 bob = insert_contact(db, named("bob", true));
    const qint64 alice = insert_contact(db, named("Alice", false));
    const qint64 carol = insert_contact(db, named("carol", true));

    QList<qint64> ids;
    for (const ContactListEntry& entry : read_contact_list(db))
        ids << entry.id;
    EXPECT_EQ(ids, (QList<qint64>{alice, bob, carol}));

    ids.clear();
    for (const ContactBirthday& entry : read_anniversary_list(db))
        ids << entry.id;
    // Only the two contacts with aniversare set appear, in the same name order.
    EXPECT_EQ(ids, (QList<qint64>{bob, carol}));
    EXPECT_EQ(count_contacts(db), 3);
    EXPECT_EQ(count_anniversaries(db), 2);

    Contact full = ana();
    full.id = insert_contact(db, full);
    const QList<ContactListEntry> list = read_contact_list(db);
    ASSERT_EQ(list.size(), 4);
    // Ana sorts between Alice and bob, at index 1. Its list entry carries only the id, name, kind,
    // three phone numbers, mail and address.
    EXPECT_EQ(list[1], (ContactListEntry{full.id, full.nume, full.tip_contact, full.telefon, full.mobil,
                                         full.tel_servici, full.mail, full.adresa}));
}

// --- a contact's files go with it ---

struct PictureCase {
    // Used as the suffix of the generated test name.
    const char* name;
    QString poza; // "%sm" stands for the attachment folder, "%root" for the test's root folder
    // Whether sm/face.png is expected to be gone after the contact is deleted.
    bool removed;
};

// Lets gtest show the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContactFiles : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ContactFiles, DeleteRemovesOnlyAPlainPictureInsideSm)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QDir sm(env.path("user/sm"));
    // The attachment folder of the environment is expected to be user/sm.
    ASSERT_EQ(QDir::cleanPath(contact_files_dir()), QDir::cleanPath(sm.path()));

    // A picture inside sm, and files outside it that a name with a path could reach.
    QDir(env.root()).mkpath("user/sm/other");
    // Four files, all named face.png: one directly in sm, one in a subfolder of sm, and two above
    // sm.
    for (const QString& file : {sm.filePath("face.png"), sm.filePath("other/face.png"), env.path("face.png"),
                                env.path("user/face.png")}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("png");
    }
    QString poza = GetParam().poza;
    // The absolute case only points at the file outside sm once the real root of the test has been
    // put in.
    poza.replace("%root", env.root());

    Contact contact = named("Ana", true);
    contact.poza = poza;
    contact.id = insert_contact(db, contact);
    const QString folder = contact_attachment_folder(contact.id);
    // The attachment folder is "C" followed by the id, inside sm; for example, id 1 gives sm/C1.
    EXPECT_EQ(folder, sm.filePath("C" + QString::number(contact.id)));
    // A nested folder with a file in it means that delete_contact must remove a folder that is not
    // empty.
    ASSERT_TRUE(QDir().mkpath(folder + "/deep"));
    QFile attachment(folder + "/deep/cv.pdf");
    ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
    attachment.close();

    EXPECT_TRUE(delete_contact(db, contact.id));
    EXPECT_FALSE(QDir(folder).exists());
    // Only the plain_name case expects the picture to be removed.
    EXPECT_EQ(QFile::exists(sm.filePath("face.png")), !GetParam().removed);
    // Nothing outside the plain name is ever touched.
    EXPECT_TRUE(QFile::exists(sm.filePath("other/face.png")));
    EXPECT_TRUE(QFile::exists(env.path("face.png")));
    EXPECT_TRUE(QFile::exists(env.path("user/face.png")));
    // The sm folder itself must survive the delete.
    EXPECT_TRUE(sm.exists());
    EXPECT_EQ(count_contacts(db), 0);
}

// Only a plain file name is removed. "-", an empty string, ".", "..", names that climb up, a
// subfolder and an absolute path all leave every file in place.
INSTANTIATE_TEST_SUITE_P(
    PictureNames, ContactFiles,
    ::testing::Values(PictureCase{"plain_name", "face.png", true}, PictureCase{"no_picture", "-", false},
                      PictureCase{"empty", "", false}, PictureCase{"folder_up", "../face.png", false},
                      PictureCase{"two_up", "../../face.png", false},
                      PictureCase{"sub_folder", "other/face.png", false},
                      PictureCase{"absolute", "%root/face.png", false}, PictureCase{"dot", ".", false},
                      PictureCase{"dot_dot", "..", false}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(ContactFiles, PicturePathOnlyForAPlainName)
{
    test::TestEnvironment env;
    // A plain name is joined to the files folder, and every refused name gives an empty string.
    EXPECT_EQ(contact_picture_path("face.png"), QDir(contact_files_dir()).filePath("face.png"));
    for (const char* refused : {"-", "", "../face.png", "other/face.png", "/tmp/face.png", ".", ".."})
        EXPECT_EQ(contact_picture_path(QString::fromLatin1(refused)), "") << refused;
}

} // namespace
