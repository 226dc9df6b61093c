/*
 * Tests the holiday package format. write_holiday_package and read_holiday_package turn a title
 * and a list of holidays into bytes and back for a given code page. export_holiday_package and
 * load_holiday_package do the same through a file, and add_holiday_package inserts a package into
 * the database. A package is "PVH1!" followed by the encoded body: the title, the holiday count
 * and 13 fields per holiday, all joined by NUL, with each date written as day, month and year
 * joined by QChar(2). A dependency travels as a list position, which the reader returns in
 * anchors, and it becomes a database id only on import.
 */
#include "exchange/holiday_package.h"
#include "exchange/holiday_package_file.h"

#include "records/holiday.h"
#include "store/database.h"
#include "store/text_encoder.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pinvara;
using pinvara::test::TestEnvironment;

namespace {

// Code page 1252 is used by most tests; single tests use 1250 and 1251.
constexpr int kWestern = 1252;
// Joins day, month and year inside each date element.
const QChar kTwo(2);

// Builds a tip 1 holiday on the given day and month, with the year fixed at 2000 and random set to
// "-".
Holiday fixedDay(const QString& name, int day, int month)
{
    Holiday h;
    h.denumire = name;
    h.tip = 1;
    h.data = QDate(2000, month, day);
    h.random = "-";
    return h;
}

// Every kind of rule the holiday table knows, with a dependency and a multi-line greeting.
QList<Holiday> everyKind(Database& db)
{
    // The fixed day carries a two-line greeting, so the flattening of line breaks is exercised.
    Holiday newYear = fixedDay("New Year", 1, 1);
    newYear.random = "Happy New Year!\r\nAll the best";
    newYear.id = insert_holiday(db, newYear);

    Holiday easter;
    easter.denumire = "Easter (Orthodox)";
    easter.tip = 2;
    easter.t4 = 11;
    easter.t1 = 1;
    easter.extra_t4_data = QDate(2000, 1, 1);
    easter.random = "-";
    easter.id = insert_holiday(db, easter);

    Holiday pentecost;
    pentecost.denumire = "Pentecost";
    pentecost.tip = 2;
    pentecost.t3 = 2;
    pentecost.t4 = 13;
    pentecost.extra_t1 = 49;
    pentecost.extra_t5 = 3;
    // This is Easter's database id, which the writer must turn into Easter's position in the list.
    pentecost.extra_t4_id = easter.id;
    pentecost.extra_t4_data = QDate(2000, 4, 16);
    // Two leading empty lines, which the format does not carry.
    pentecost.random = "\r\n\r\nFirst line\r\nSecond line";
    pentecost.id = insert_holiday(db, pentecost);

    Holiday list;
    list.denumire = QString::fromUtf8("Fête des dates");
    list.tip = 3;
    // Each line is one date in the same day, month and year form as a date element.
    list.random = "1" + QString(kTwo) + "5" + QString(kTwo) + "2026\r\n3" + QString(kTwo) + "6" +
                  QString(kTwo) + "2027";
    list.id = insert_holiday(db, list);

    Holiday mothers;
    mothers.denumire = "Mother's Day";
    mothers.tip = 2;
    mothers.t1 = 2;
    mothers.t2 = 1;
    mothers.t4 = 5;
    mothers.t5 = 1;
    mothers.random = "-";
    mothers.id = insert_holiday(db, mothers);
    // The test reads the table back and returns it, so ids and stored values match what later
    // comparisons see, in the order used as package positions.
    return read_holidays(db);
}

QStringList decodedElements(const QByteArray& package)
{
    // Skips the five magic characters, decodes the rest as code page 1252 and splits at NUL into
    // the body's elements.
    return decodeaza_text(QString::fromLatin1(package.mid(5)), kWestern).split(QChar::Null);
}

QByteArray encodedPackage(const QString& body)
{
    // Builds a package by hand from a raw body, so the reader can be fed bodies the writer never
    // produces; value() assumes the body can be encoded.
    return "PVH1!" + codeaza_text(body, kWestern).value().toLatin1();
}

TEST(HolidayPackage, OneHolidayGivesMagicAndFifteenElements)
{
    Holiday a = fixedDay("A", 5, 3);
    a.id = 7;
    const QByteArray bytes = write_holiday_package("Title", {a}, kWestern).value();
    EXPECT_TRUE(bytes.startsWith("PVH1!"));
    const QStringList elements = decodedElements(bytes);
    // The title and the count, then the 13 elements of the one holiday.
    ASSERT_EQ(elements.size(), 2 + 13);
    EXPECT_EQ(elements[0], "Title");
    EXPECT_EQ(elements[1], "1");
    EXPECT_EQ(elements[2], "A");
    EXPECT_EQ(elements[3], "5" + QString(kTwo) + "3" + QString(kTwo) + "2000");
    EXPECT_EQ(elements[11], "0"); // no dependency
    // Three digits per body character plus four check digits, after the five magic characters.
    const QString body = elements.join(QChar::Null);
    // For the three-character golden body below this gives 5 + 9 + 4 = 18 bytes.
    EXPECT_EQ(bytes.size(), 5 + 3 * body.size() + 4);
}

// Worked by hand from the encoder's formula (see the encoder's own golden vectors): a writer and a
// reader that share a mistake cannot pass these.
TEST(HolidayPackage, GoldenPackagesWorkedByHand)
{
    const struct Case {
        const char* name;
        const char* title; // UTF-8
        int codePage;
        const char* bytes;
    } cases[] = {
        // Body "T", NUL, "0": codes 84, 0, 48.
        // 1 + 0 + 168 = 169; 2 + 84 + 0 = 86; 3 + 0 + 96 = 99: "169086099".
        // Check: 1*49 + 2*54 + 3*57 + 4*48 + 5*56 + 6*54 + 7*48 + 8*57 + 9*57
        //      = 49 + 108 + 171 + 192 + 280 + 324 + 336 + 456 + 513 = 2429.
        {"title T, no holiday", "T", kWestern, "PVH1!1690860992429"},
        // The comma-below ț goes as ţ (0xFE = 254 in 1250): codes 254, 0, 48.
        // 1 + 0 + 508 = 509; 2 + 254 + 0 = 256; 3 + 0 + 96 = 99: "509256099".
        // Check: 1*53 + 2*48 + 3*57 + 4*50 + 5*53 + 6*54 + 7*48 + 8*57 + 9*57
        //      = 53 + 96 + 171 + 200 + 265 + 324 + 336 + 456 + 513 = 2414.
        {"title t comma below in 1250", "ț", 1250, "PVH1!5092560992414"},
    };
    for (const Case& c : cases) {
        const QByteArray expected(c.bytes);
        // Writing must give exactly these bytes, and reading them must succeed with no holidays.
        EXPECT_EQ(write_holiday_package(QString::fromUtf8(c.title), {}, c.codePage), expected) << c.name;
        const std::optional<HolidayPackage> read = read_holiday_package(expected, c.codePage);
        ASSERT_TRUE(read) << c.name;
        EXPECT_TRUE(read->holidays.isEmpty()) << c.name;
    }
    // 5 magic characters, 3 digits for each of the three body characters, and 4 check digits.
    EXPECT_EQ(QByteArray("PVH1!1690860992429").size(), 18);
    EXPECT_EQ(read_holiday_package("PVH1!1690860992429", kWestern)->title, "T");
    // The comma-below letter written in 1250 reads back as its cedilla form.
    EXPECT_EQ(read_holiday_package("PVH1!5092560992414", 1250)->title, QString::fromUtf8("ţ"));
}

TEST(HolidayPackage, CommaBelowLettersTravelWithTheCedillaOtherCharactersNameTheHoliday)
{
    const struct Case {
        const char* name;
        const char* title;    // UTF-8
        const char* holiday;  // UTF-8
        const char* greeting; // UTF-8
        int codePage;
        const char* readBack;    // the holiday's name read back; nullptr: refused
        const char* unencodable; // what the refusal names
    } cases[] = {
        {"comma below in 1250", "Sărbători", "Ziua Națională", "Șapte ți-am zis", 1250, "Ziua Naţională",
         nullptr},
        {"capitals in 1250", "T", "ȘȚ", "-", 1250, "ŞŢ", nullptr},
        {"cedilla stays in 1250", "T", "Ştefan", "-", 1250, "Ştefan", nullptr},
        {"comma below in 1252", "T", "Ziua Națională", "-", kWestern, nullptr, "Ziua Națională"},
        {"Cyrillic name in 1250", "T", "Рождество", "-", 1250, nullptr, "Рождество"},
        {"Cyrillic greeting in 1250", "T", "Crăciun", "С Рождеством", 1250, nullptr, "Crăciun"},
        {"title in 1252", "Sărbători", "A", "-", kWestern, nullptr, "Sărbători"},
    };
    for (const Case& c : cases) {
        Holiday h = fixedDay(QString::fromUtf8(c.holiday), 1, 12);
        h.random = QString::fromUtf8(c.greeting);
        QString unencodable;
        const std::optional<QByteArray> bytes =
            write_holiday_package(QString::fromUtf8(c.title), {h}, c.codePage, &unencodable);
        // A null readBack means the write must fail. It reports the title when the title cannot be
        // encoded; otherwise it reports the name of the holiday whose name or greeting cannot,
        // even when only the greeting fails.
        if (!c.readBack) {
            EXPECT_FALSE(bytes) << c.name;
            EXPECT_EQ(unencodable, QString::fromUtf8(c.unencodable)) << c.name;
            continue;
        }
        ASSERT_TRUE(bytes) << c.name;
        const HolidayPackage read = read_holiday_package(*bytes, c.codePage).value();
        EXPECT_EQ(read.holidays[0].denumire, QString::fromUtf8(c.readBack)) << c.name;
        // No comma-below ș or ț may remain in the title and no capital Ș in the greeting, which
        // shows the substitution covers title and greeting as well as the name.
        EXPECT_FALSE(read.title.contains(QChar(0x0219)) || read.title.contains(QChar(0x021B))) << c.name;
        EXPECT_FALSE(read.holidays[0].random.contains(QChar(0x0218))) << c.name;
    }
}

TEST(HolidayPackage, RulesAndListsCarryTheFirstOfJanuary2000AsTheirDate)
{
    Holiday rule;
    rule.id = 1;
    rule.denumire = "Easter Sunday";
    rule.tip = 2;
    rule.t2 = 8;
    rule.t3 = 3;
    rule.t4 = 15;
    rule.random = "-";
    Holiday list;
    list.id = 2;
    list.denumire = "Fair";
    list.tip = 3;
    list.random = "1" + QString(kTwo) + "5" + QString(kTwo) + "2026";
    // Neither holiday sets a date, yet both date elements of each come out as 1 January 2000.
    const QStringList elements = decodedElements(write_holiday_package("T", {rule, list}, kWestern).value());
    const QString firstOf2000 = "1" + QString(kTwo) + "1" + QString(kTwo) + "2000";
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(elements[2 + 13 * k + 1], firstOf2000) << k;  // data
        EXPECT_EQ(elements[2 + 13 * k + 10], firstOf2000) << k; // extra_t4_data
    }
}

TEST(HolidayPackage, AnEmptyNumberFieldReadsAsZero)
{
    const QString nul(QChar::Null);
    const QString date = "1" + QString(kTwo) + "1" + QString(kTwo) + "2000";
    // A rule whose t1, t5, extra_t1, dependency and extra_t5 a peer left empty.
    const QString body = "T" + nul + "1" + nul + "Easter Sunday" + nul + date + nul + "2" + nul + "" + nul +
                         "8" + nul + "3" + nul + "15" + nul + "" + nul + "" + nul + "" + nul + date + nul +
                         "" + nul + "-";
    const std::optional<HolidayPackage> package = read_holiday_package(encodedPackage(body), kWestern);
    ASSERT_TRUE(package);
    const Holiday& h = package->holidays.at(0);
    EXPECT_EQ(h.tip, 2);
    EXPECT_EQ(h.t1, 0);
    EXPECT_EQ(h.t2, 8);
    EXPECT_EQ(h.t4, 15);
    EXPECT_EQ(h.t5, 0);
    EXPECT_EQ(h.extra_t1, 0);
    EXPECT_EQ(h.extra_t5, 0);
    // An empty dependency field reads as no anchor, just as "0" does for plain holidays.
    EXPECT_EQ(package->anchors, QList<int>{kNoAnchor});
}

TEST(HolidayPackage, DependencyIsWrittenAsPositionNotId)
{
    TestEnvironment env;
    const QList<Holiday> holidays = everyKind(env.db());
    const QStringList elements = decodedElements(write_holiday_package("T", holidays, kWestern).value());
    // Pentecost is the third holiday; its anchor, Easter, the second (position 1).
    EXPECT_EQ(elements[2 + 13 * 2 + 9], "1");
}

TEST(HolidayPackage, FlattenAndJoinLines)
{
    EXPECT_EQ(aplatizeaza_random("-"), "-");
    EXPECT_EQ(lipeste_random("-"), "-");
    // Leading empty lines go first. Each remaining \r\n becomes QChar(1), so the empty line
    // between A and B gives two in a row.
    EXPECT_EQ(aplatizeaza_random("\r\n\r\nA\r\n\r\nB"), "A" + QString(QChar(1)) + QString(QChar(1)) + "B");
    EXPECT_EQ(lipeste_random("A" + QString(QChar(1)) + "B"), "A\r\nB");
    // A leading QChar(1) is dropped instead of becoming an empty first line.
    EXPECT_EQ(lipeste_random(QString(QChar(1)) + "A"), "A");
}

TEST(HolidayPackage, RoundTripReproducesEveryFieldAndDependency)
{
    TestEnvironment env;
    const QList<Holiday> before = everyKind(env.db());
    const QString path = env.path("all.pvh");
    ASSERT_EQ(export_holiday_package(env.db(), path, "Every kind", kWestern), PackageExport::Written);
    // Emptying the table makes the imported copies the only rows, so they can be compared position
    // by position.
    delete_all_holidays(env.db());

    const std::optional<HolidayPackage> package = load_holiday_package(path, kWestern);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->title, "Every kind");
    // The returned ids follow package order, one per holiday.
    const QList<qint64> ids = add_holiday_package(env.db(), *package);
    const QList<Holiday> after = read_holidays(env.db());
    ASSERT_EQ(after.size(), before.size());
    QHash<qint64, qint64> newIdOf;
    // Maps each original id to its copy's new id, so the expected dependency can be translated.
    for (int k = 0; k < before.size(); ++k)
        newIdOf.insert(before[k].id, ids[k]);
    for (int k = 0; k < before.size(); ++k) {
        // Apart from the new id and the remapped dependency, the copy must equal its original
        // except for the two changes below.
        Holiday expected = before[k];
        expected.id = ids[k];
        if (expected.extra_t4_id != 0)
            expected.extra_t4_id = newIdOf.value(expected.extra_t4_id);
        // Leading empty lines of a greeting are not carried.
        if (expected.denumire == "Pentecost")
            expected.random = "First line\r\nSecond line";
        // A date never set travels as the placeholder every package carries.
        if (!expected.data.isValid())
            expected.data = QDate(2000, 1, 1);
        EXPECT_EQ(after[k], expected) << expected.denumire.toStdString();
    }
}

TEST(HolidayPackage, ImportingTwiceAddsTwiceAndKeepsExisting)
{
    TestEnvironment env;
    everyKind(env.db());
    const QString path = env.path("all.pvh");
    ASSERT_EQ(export_holiday_package(env.db(), path, "T", kWestern), PackageExport::Written);
    const HolidayPackage package = load_holiday_package(path, kWestern).value();
    const QList<qint64> first = add_holiday_package(env.db(), package);
    // Each import returns its own new ids; position 1 is Easter and position 2 is Pentecost in
    // both.
    const QList<qint64> second = add_holiday_package(env.db(), package);
    // Five holidays from everyKind plus two imported copies of five each.
    EXPECT_EQ(count_holidays(env.db()), 15);
    // Each copy's Pentecost hangs on its own copy's Easter: ids in the file are never keys.
    EXPECT_EQ(read_holiday(env.db(), first[2]).extra_t4_id, first[1]);
    EXPECT_EQ(read_holiday(env.db(), second[2]).extra_t4_id, second[1]);
}

TEST(HolidayPackage, AnchoredRuleWithPositionZeroHangsOnTheFirstHoliday)
{
    TestEnvironment env;
    Holiday easter;
    easter.denumire = "Easter";
    easter.tip = 2;
    easter.t4 = 10;
    easter.id = insert_holiday(env.db(), easter);
    Holiday monday;
    monday.denumire = "Easter Monday";
    monday.tip = 2;
    monday.t3 = 2;
    monday.t4 = 13;
    monday.extra_t1 = 1;
    monday.extra_t4_id = easter.id;
    monday.id = insert_holiday(env.db(), monday);
    Holiday plain = fixedDay("Plain", 2, 2);
    plain.id = insert_holiday(env.db(), plain);
    const QString path = env.path("first.pvh");
    ASSERT_EQ(export_holiday_package(env.db(), path, "T", kWestern), PackageExport::Written);
    const HolidayPackage package = load_holiday_package(path, kWestern).value();
    // Position 0 is a real anchor for the rule, while the plain holiday, whose dependency is also
    // written as 0, still reads as having no anchor.
    EXPECT_EQ(package.anchors, (QList<int>{kNoAnchor, 0, kNoAnchor}));
    const QList<qint64> ids = add_holiday_package(env.db(), package);
    EXPECT_EQ(read_holiday(env.db(), ids[1]).extra_t4_id, ids[0]);
    // An extra_t4_id of 0 is how a holiday without a dependency is stored.
    EXPECT_EQ(read_holiday(env.db(), ids[2]).extra_t4_id, 0);
}

TEST(HolidayPackage, TextTheCodePageCannotCarryIsRefusedWithoutAFile)
{
    TestEnvironment env;
    insert_holiday(env.db(), fixedDay(QString::fromUtf8("Рождество"), 7, 1));
    const QString path = env.path("cyrillic.pvh");
    EXPECT_EQ(export_holiday_package(env.db(), path, "T", kWestern), PackageExport::Unencodable);
    // The refusal comes before any file is created.
    EXPECT_FALSE(QFile::exists(path));
    // The Cyrillic code page carries it.
    ASSERT_EQ(export_holiday_package(env.db(), path, "T", 1251), PackageExport::Written);
    EXPECT_EQ(load_holiday_package(path, 1251).value().holidays[0].denumire, QString::fromUtf8("Рождество"));
}

TEST(HolidayPackage, EmptyTableMakesNoFile)
{
    TestEnvironment env;
    delete_all_holidays(env.db());
    const QString path = env.path("none.pvh");
    // An empty table gets its own result, NoHolidays, and no file.
    EXPECT_EQ(export_holiday_package(env.db(), path, "T", kWestern), PackageExport::NoHolidays);
    EXPECT_FALSE(QFile::exists(path));
}

struct MalformedCase {
    const char* name;
    QByteArray bytes;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the 13 elements of one plain holiday, each preceded by NUL so they can follow the title
// and count directly. The dependency and tip can be replaced to make a malformed case.
QString holidayFields(const QString& name, const QString& dependency = "0", const QString& tip = "1")
{
    const QString nul(QChar::Null);
    return nul + name + nul + "1" + QString(kTwo) + "1" + QString(kTwo) + "2000" + nul + tip + nul + "0" +
           nul + "0" + nul + "0" + nul + "0" + nul + "0" + nul + "0" + nul + dependency + nul + "1" +
           QString(kTwo) + "1" + QString(kTwo) + "2000" + nul + "0" + nul + "-";
}

QByteArray validPackage()
{
    // Title T, count 2 and two plain holidays. TheValidControlPackageReads shows this control is
    // accepted, so each malformed case fails only through its own change.
    return encodedPackage("T" + QString(QChar::Null) + "2" + holidayFields("A") + holidayFields("B"));
}

QByteArray withChangedDigit()
{
    QByteArray bytes = validPackage();
    // Byte 10 is a digit past the five magic bytes. It becomes 5, or 6 if it already was 5, so it
    // always differs from the valid byte.
    bytes[10] = bytes[10] == '5' ? '6' : '5';
    return bytes;
}

QList<MalformedCase> malformedCases()
{
    const QString nul(QChar::Null);
    // Each case changes one thing in the control. The changes are the magic, one digit, the
    // length, and a letter among the digits. The count is made too large, not a number, beyond int
    // range or negative. One case has a dependency on position 2 when only 0 and 1 exist, and one
    // a tip that is not a number.
    return {
        {"wrong_magic", "PVX1!" + validPackage().mid(5)},
        {"one_changed_digit", withChangedDigit()},
        {"truncated", validPackage().left(validPackage().size() - 7)},
        {"letter_in_body", validPackage().left(12) + "a" + validPackage().mid(13)},
        {"nothing_after_magic", "PVH1!"},
        {"promises_more_than_it_holds",
         encodedPackage("T" + nul + "3" + holidayFields("A") + holidayFields("B"))},
        {"count_not_a_number", encodedPackage("T" + nul + "two" + holidayFields("A") + holidayFields("B"))},
        {"huge_count", encodedPackage("T" + nul + "99999999999" + holidayFields("A"))},
        {"negative_count", encodedPackage("T" + nul + "-1" + holidayFields("A"))},
        {"dependency_out_of_range",
         encodedPackage("T" + nul + "2" + holidayFields("A") + holidayFields("B", "2"))},
        {"number_field_not_a_number", encodedPackage("T" + nul + "1" + holidayFields("A", "0", "x"))},
    };
}

class MalformedPackage : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPackage, IsRefusedAndTheDatabaseIsUntouched)
{
    TestEnvironment env;
    const QString path = env.path("bad.pvh");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();
    const int before = count_holidays(env.db());
    // Loading fails and the holiday count stays the same, so a refused file never changes the
    // table.
    EXPECT_FALSE(load_holiday_package(path, kWestern));
    EXPECT_EQ(count_holidays(env.db()), before);
}

INSTANTIATE_TEST_SUITE_P(HolidayPackage, MalformedPackage, ::testing::ValuesIn(malformedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HolidayPackage, TheValidControlPackageReads)
{
    const std::optional<HolidayPackage> package = read_holiday_package(validPackage(), kWestern);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->holidays.size(), 2);
    // The dependency "0" of both plain holidays reads as no anchor.
    EXPECT_EQ(package->anchors, (QList<int>{kNoAnchor, kNoAnchor}));
}

TEST(HolidayPackage, ImportFailingHalfwayAddsNothing)
{
    TestEnvironment env;
    const int before = count_holidays(env.db());
    HolidayPackage package;
    package.title = "T";
    package.holidays = {fixedDay("A", 1, 1), fixedDay("B", 2, 2)};
    package.anchors = {kNoAnchor, kNoAnchor};
    // The second insert fails after the first has gone in.
    env.db().execute("CREATE TEMP TRIGGER refuse_b BEFORE INSERT ON sarbatori WHEN NEW.denumire = 'B' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger aborts B after A has gone in, so the unchanged count below shows that
    // add_holiday_package undoes A as well.
    EXPECT_THROW(add_holiday_package(env.db(), package), DatabaseError);
    env.db().execute("DROP TRIGGER refuse_b");
    EXPECT_EQ(count_holidays(env.db()), before);
}

} // namespace

namespace {

// A fuzzer's package: well formed, but a rule field of INT_MIN made every computation overflow.
TEST(HolidayPackage, RuleFieldOutOfRangeIsRefused)
{
    // PINVARA_SOURCE_DIR must name the source tree, and the ASSERT below stops the test if the
    // fixture is not there.
    const QString path = QDir(qEnvironmentVariable("PINVARA_SOURCE_DIR"))
                             .filePath("tests/exchange/fixtures/holiday-rule-overflow.pvh");
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(load_holiday_package(path, kWestern));
}

TEST(HolidayPackage, EveryRuleFieldIsHeldToItsRange)
{
    const QString nul(QChar::Null);
    const QString date = "1" + QString(kTwo) + "1" + QString(kTwo) + "2000";
    // name, date, tip, t1..t5, extra_t1, dependency, anchor date, extra_t5, text
    const auto package = [&](const QStringList& numbers) {
        QString body = "T" + nul + "1" + nul + "A" + nul + date;
        // numbers[0] to numbers[6] are tip, t1 to t5 and extra_t1. The dependency is fixed at 0,
        // and numbers[7] is extra_t5.
        for (int k = 0; k < 7; ++k)
            body += nul + numbers[k];
        body += nul + "0" + nul + date + nul + numbers[7] + nul + "-";
        return encodedPackage(body);
    };
    const QStringList ordinary{"2", "1", "2", "1", "5", "0", "0", "2000"};
    // The ordinary values must be accepted, so each refusal below comes only from the one field
    // changed.
    ASSERT_TRUE(read_holiday_package(package(ordinary), kWestern));
    // One value per field that must be refused, for example tip 4, t5 -1, extra_t1 367 and
    // extra_t5 INT_MIN.
    const QStringList outside{"4", "6", "11", "4", "17", "-1", "367", "-2147483648"};
    for (int k = 0; k < ordinary.size(); ++k) {
        QStringList numbers = ordinary;
        numbers[k] = outside[k];
        // Only field k differs from ordinary, so the printed field number names the field that was
        // wrongly accepted.
        EXPECT_FALSE(read_holiday_package(package(numbers), kWestern)) << "field " << k;
    }
}

} // namespace
