/*
 * Tests the contact exports. vcard_text lays out one Contact as a version 2.1 card at the fixed
 * time kNow, and quoted_printable encodes values into short lines that break only between whole
 * characters. export_all_vcards writes one file per contact into a folder, picking names that
 * replace nothing and reporting photos it cannot find. The last test hands the written files to a
 * Python script beside this test, which reads them with vobject and Python's csv and prints JSON,
 * so the values another reader sees can be compared with the contact. Tests that write files set
 * up a test::TestEnvironment and a QTemporaryDir first.
 */
#include "exchange/contact_csv.h"
#include "exchange/vcard_writer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace pinvara;

namespace {

// Passed as "now" to every writer call: it gives the REV stamp and the year for a birthday whose
// year is unknown.
const QDateTime kNow(QDate(2026, 12, 13), QTime(4, 5, 6));

// A contact with only a name; every other field keeps Contact's defaults.
Contact named(const QString& nume)
{
    Contact c;
    c.nume = nume;
    return c;
}

// The Debian interpreter, where python3-vobject lives (another python3 may come first in PATH).
QString python()
{
    return QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
}

bool hasVobject()
{
    // QProcess::execute returns the exit code, or a negative value when the program cannot start,
    // so anything but 0 means vobject cannot be used.
    return QProcess::execute(python(), {"-c", "import vobject"}) == 0;
}

// What the standard readers found in the file, by the checking script beside this test.
QJsonArray readWithStandardReader(const QStringList& arguments)
{
    QProcess p;
    // The trailing arguments choose the reader and the file, for example {"csv", path, ";"}.
    p.start(python(), QStringList{QString(qEnvironmentVariable("PINVARA_SOURCE_DIR")) +
                                  "/tests/exchange/read_contact_files.py"} +
                          arguments);
    // Waits up to 60 seconds; a failure is recorded, but whatever output exists is still parsed.
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Output that is not a JSON array gives an empty array, so at(0) is undefined and the field
    // checks that follow fail.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be read comes back empty, which fails the content checks instead of
    // stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(VcardWriter, LinesInOrderWithCrLfAndNoEndAfterTheLast)
{
    Contact c = named("Ann");
    c.aniversare = true;
    c.data = QDate(2000, 3, 5);
    c.an = "0";
    c.telefon = "021";
    c.mail = "ann@example.com";
    // Lines come in a fixed order, each ending in CRLF except the final END:VCARD; the year "0"
    // means unknown, so the birthday takes kNow's year and becomes 20260305.
    EXPECT_EQ(vcard_text(c, kNow),
              QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nREV:20261213T040506\r\nN:Ann\r\nFN:Ann\r\n"
                         "BDAY:20260305\r\nTEL;VOICE;HOME:021\r\n"
                         "EMAIL;PREF;INTERNET:ann@example.com\r\nEND:VCARD"));
}

TEST(VcardWriter, BirthdayYears)
{
    const struct {
        const char* name;
        QDate data;
        const char* an;
        const char* bday;
    } cases[] = {
        {"known year", QDate(2000, 7, 1), "1970", "BDAY:19700701"},
        {"unknown year takes the current one", QDate(2000, 3, 5), "0", "BDAY:20260305"},
        {"29 February of a known year", QDate(2000, 2, 29), "1996", "BDAY:19960229"},
        {"29 February, unknown year, takes the last leap year", QDate(2000, 2, 29), "0", "BDAY:20240229"},
    };
    // A known year is written as given, and "0" takes kNow's year, except that 29 February moves
    // back to 2024, the last leap year, because 2026 has no such day.
    for (const auto& k : cases) {
        Contact c = named("x");
        c.aniversare = true;
        c.data = k.data;
        c.an = k.an;
        EXPECT_TRUE(vcard_text(c, kNow).contains(k.bday)) << k.name;
    }
    EXPECT_FALSE(vcard_text(named("x"), kNow).contains("BDAY")) << "no birthday, no BDAY line";
}

TEST(VcardWriter, QuotedPrintableKeepsLinesShortAndDecodes)
{
    // The 200 x's force soft breaks, and the value ends in a space so that the encoding of a
    // trailing space shows.
    const QString text = QString::fromUtf8("Ştefan = ") + QString(200, 'x') + " \r\nend ";
    const QByteArray encoded = quoted_printable(text);
    // trimmed() drops the CR left by the split, so each line is measured against the 76-character
    // quoted-printable limit.
    for (const QByteArray& line : encoded.split('\n'))
        EXPECT_LE(line.trimmed().size(), 76);
    // '=' is itself escaped as =3D, and non-ASCII letters go out as escaped UTF-8 bytes.
    EXPECT_TRUE(encoded.startsWith("=C5=9Etefan =3D "));
    // Removing the soft breaks rejoins the value; a final space is written as =20 so that readers
    // which strip trailing white space keep it.
    EXPECT_TRUE(QByteArray(encoded).replace("=\r\n", "").endsWith("end=20"))
        << "a trailing space is encoded: " << encoded.right(20).toStdString();
    EXPECT_FALSE(encoded.contains("\r\nend")) << "line breaks of the value are encoded";
}

// Every soft-broken line decodes to whole UTF-8 characters on its own, whatever the widths of the
// characters and wherever the first line starts.
TEST(VcardWriter, SoftLineBreaksFallBetweenCharacters)
{
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"two bytes", QString::fromUtf8("ş").repeated(60)},
        {"three bytes", QString::fromUtf8("€").repeated(50)},
        {"four bytes", QString::fromUtf8("😀").repeated(40)},
        {"mixed with ASCII", QString::fromUtf8("aş€😀 ").repeated(30)},
    };
    // Turns each =XX escape back into its byte and copies other bytes; an '=' with fewer than two
    // characters after it is copied as is.
    const auto decode = [](const QByteArray& line) {
        QByteArray bytes;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == '=' && i + 2 < line.size()) {
                bytes += char(line.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                bytes += line[i];
            }
        }
        return bytes;
    };
    for (const auto& k : cases) {
        // used is how much of the first line the property name already takes; trying every value
        // from 0 to 75 moves the first break through every position.
        for (int used = 0; used < 76; ++used) {
            SCOPED_TRACE(std::string(k.name) + ", first line used " + std::to_string(used));
            const QByteArray encoded = quoted_printable(k.text, used);
            const QList<QByteArray> lines = encoded.split('\n');
            QByteArray whole;
            for (int n = 0; n < lines.size(); ++n) {
                QByteArray line = lines[n];
                if (line.endsWith('\r'))
                    line.chop(1);
                // Only the first line shares its width with what came before the value.
                EXPECT_LE(line.size() + (n == 0 ? used : 0), 76);
                // A trailing '=' is a soft break, not data.
                if (line.endsWith('='))
                    line.chop(1);
                const QByteArray bytes = decode(line);
                // A line that ended inside a character would not survive decoding and re-encoding
                // unchanged, and would show a replacement character.
                EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes)
                    << "line " << n << ": " << line.toStdString();
                EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
                    << line.toStdString();
                whole += bytes;
            }
            // Joined together, the lines must give back the whole text.
            EXPECT_EQ(QString::fromUtf8(whole), k.text);
        }
    }
}

TEST(VcardWriter, LineBreakInAValueCannotStartAProperty)
{
    Contact c = named("Ann");
    // Bare LFs in the value imitate the end of one card and the start of another.
    c.adresa = "Main 1\nEND:VCARD\nBEGIN:VCARD";
    const QByteArray card = vcard_text(c, kNow);
    const QList<QByteArray> lines = card.split('\n');
    // Splitting on LF keeps the CR on every line except the last, so BEGIN is matched with its CR
    // and END without; one of each shows that the value's breaks were encoded as =0D=0A inside
    // ADR.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QByteArray("BEGIN:VCARD\r")), 1);
    EXPECT_EQ(lines.count("END:VCARD"), 1);
    EXPECT_TRUE(card.contains("ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Main 1=0D=0AEND:VCARD"));
}

TEST(VcardWriter, ExportAllNeverReplacesAFile)
{
    test::TestEnvironment env;
    QTemporaryDir out;
    // The duplicate name gets " (2)", and "../x" comes out as "_x.vcf", inside the output folder.
    const VcardExport result =
        export_all_vcards({named("Ann"), named("Ann"), named("../x")}, out.path(), kNow);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.files,
              QStringList({out.filePath("Ann.vcf"), out.filePath("Ann (2).vcf"), out.filePath("_x.vcf")}));
    EXPECT_TRUE(QFile::exists(out.filePath("Ann (2).vcf")));
}

// A name of 100 CJK characters is 300 bytes of UTF-8, beyond what a file name may hold: every card
// is still written, under a name cut by bytes.
TEST(VcardWriter, ExportAllWritesLongCjkNames)
{
    test::TestEnvironment env;
    QTemporaryDir out;
    const QString name(100, QChar(0x5F20));
    const VcardExport result = export_all_vcards({named(name), named(name), named("Ann")}, out.path(), kNow);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.files.size(), 3);
    // 66 of these characters are 198 bytes of UTF-8; both copies share this cut base, and the
    // second adds " (2)".
    const QString base(66, QChar(0x5F20));
    EXPECT_EQ(result.files[0], out.filePath(base + ".vcf"));
    EXPECT_EQ(result.files[1], out.filePath(base + " (2).vcf"));
    for (const QString& file : result.files)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// Numbering goes on from the last number used in the export; a name taken in the folder beforehand
// is still never replaced.
TEST(VcardWriter, ExportAllNumbersOnFromTheLastNumber)
{
    test::TestEnvironment env;
    QTemporaryDir out;
    // The file the third Ann would normally take is created first with the contents "mine".
    QFile taken(out.filePath("Ann (3).vcf"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    const VcardExport result = export_all_vcards(
        {named("Ann"), named("Bob"), named("Ann"), named("Ann"), named("Ann")}, out.path(), kNow);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Bob takes no number; the second Ann is (2), (3) is taken, so the next Ann is (4) and the one
    // after is (5), counting on from the last number used.
    EXPECT_EQ(result.files,
              QStringList({out.filePath("Ann.vcf"), out.filePath("Bob.vcf"), out.filePath("Ann (2).vcf"),
                           out.filePath("Ann (4).vcf"), out.filePath("Ann (5).vcf")}));
    // The file that was already there keeps its contents.
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "mine");
}

TEST(VcardWriter, AMissingPhotoIsLeftOutAndReported)
{
    test::TestEnvironment env;
    QTemporaryDir out;
    Contact withPhoto = named("Ann");
    withPhoto.poza = "ann.jpg";
    Contact gone = named("Bob");
    gone.poza = "gone.jpg";
    // Photos are looked up by file name in contact_files_dir(); only ann.jpg is written there, so
    // Bob's photo is missing.
    QDir(contact_files_dir()).mkpath(".");
    QFile photo(QDir(contact_files_dir()).filePath("ann.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray("\xFF\xD8\xFF\xE0 picture bytes"));
    photo.close();

    const VcardExport result = export_all_vcards({withPhoto, gone}, out.path(), kNow);
    ASSERT_TRUE(result.ok);
    // missingPhotos lists contact names, and the export still succeeds.
    EXPECT_EQ(result.missingPhotos, QStringList{"Bob"});
    // The photo is written base64-encoded, starting on a folded line that begins with a space
    // after the PHOTO property.
    EXPECT_TRUE(
        readFile(out.filePath("Ann.vcf")).contains("PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n /9j/4CBwaWN0dXJl"));
    const QByteArray bob = readFile(out.filePath("Bob.vcf"));
    EXPECT_FALSE(bob.contains("PHOTO"));
    // A card without a photo still ends with no line break after END:VCARD.
    EXPECT_TRUE(bob.endsWith("END:VCARD"));
}

// The files as other programs read them: vobject for the vCards, Python's csv for the CSVs.
TEST(VcardWriter, StandardReadersSeeTheSameValues)
{
    // Skips rather than fails where python3 or vobject is missing.
    if (!hasVobject())
        GTEST_SKIP() << "python3-vobject is not installed";
    test::TestEnvironment env;
    QTemporaryDir out;
    Contact stefan = named(QString::fromUtf8("Ştefan"));
    stefan.adresa = "Str. Lunga 1\r\nBrasov";
    stefan.telefon = "021 555";
    stefan.mobil = "0722 1";
    stefan.tel_servici = "031";
    stefan.mail = "s@example.ro";
    // The note mixes a semicolon, quotes, a CRLF, a non-ASCII letter and a long run of z's, so it
    // needs escaping, encoding and soft breaks at once.
    stefan.detalii = QString::fromUtf8("first line; with \"quotes\"\r\nsecond line ţ ") + QString(90, 'z');
    stefan.aniversare = true;
    stefan.data = QDate(2000, 2, 29);
    stefan.an = "1996";
    Contact ann = named("Ann \"Jo\"");
    ann.mail = "ann@example.com";
    ann.aniversare = true;
    // Ann's year is left at Contact's default, which the expected BDAY below shows is read as
    // unknown.
    ann.data = QDate(2000, 3, 5);

    const VcardExport result = export_all_vcards({stefan, ann}, out.path(), kNow);
    ASSERT_TRUE(result.ok);
    // result.files follows the order in which the contacts were given.
    const QJsonObject s = readWithStandardReader({"vcard", result.files[0]}).at(0).toObject();
    EXPECT_EQ(s["fn"].toString(), stefan.nume);
    EXPECT_EQ(s["n"].toString(), stefan.nume);
    EXPECT_EQ(s["bday"].toString(), "19960229");
    EXPECT_EQ(s["street"].toString(), stefan.adresa);
    // The three numbers come back in the order home, mobile, work.
    EXPECT_EQ(s["tel"].toArray(), QJsonArray({"021 555", "0722 1", "031"}));
    EXPECT_EQ(s["email"].toString(), stefan.mail);
    EXPECT_EQ(s["note"].toString(), stefan.detalii);
    const QJsonObject a = readWithStandardReader({"vcard", result.files[1]}).at(0).toObject();
    EXPECT_EQ(a["fn"].toString(), ann.nume);
    EXPECT_EQ(a["bday"].toString(), "20260305");
    // An empty detalii writes no NOTE.
    EXPECT_FALSE(a.contains("note"));

    const QString outlook = out.filePath(kOutlookCsvFileName);
    QFile o(outlook);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(outlook_csv({stefan, ann}, ';'));
    o.close();
    // The first CSV is written with ';' as separator; the reader must find a header row plus one
    // row per contact, each with 7 columns, and the quotes in Ann's name must survive.
    const QJsonArray rows = readWithStandardReader({"csv", outlook, ";"});
    ASSERT_EQ(rows.size(), 3);
    for (const QJsonValue& row : rows)
        EXPECT_EQ(row.toArray().size(), 7);
    EXPECT_EQ(rows[1].toArray()[0].toString(), stefan.nume);
    EXPECT_EQ(rows[1].toArray()[2].toString(), stefan.adresa);
    EXPECT_EQ(rows[1].toArray()[6].toString(), stefan.detalii);
    // Empty fields come back as empty strings, so all seven columns are present.
    EXPECT_EQ(rows[2].toArray(), QJsonArray({"Ann \"Jo\"", "ann@example.com", "", "", "", "", ""}));

    const QString yahoo = out.filePath(kYahooCsvFileName);
    QFile y(yahoo);
    ASSERT_TRUE(y.open(QIODevice::WriteOnly));
    y.write(yahoo_csv({stefan, ann}));
    y.close();
    // The second CSV uses commas and has 39 columns; column 32 holds the birthday as
    // month/day/year without leading zeros, and an unknown year leaves the year part empty, as in
    // "3/5/".
    const QJsonArray yrows = readWithStandardReader({"csv", yahoo, ","});
    ASSERT_EQ(yrows.size(), 3);
    for (const QJsonValue& row : yrows)
        EXPECT_EQ(row.toArray().size(), 39);
    EXPECT_EQ(yrows[1].toArray()[27].toString(), stefan.adresa);
    EXPECT_EQ(yrows[1].toArray()[32].toString(), "2/29/1996");
    EXPECT_EQ(yrows[2].toArray()[0].toString(), "Ann \"Jo\"");
    EXPECT_EQ(yrows[2].toArray()[32].toString(), "3/5/");
}
