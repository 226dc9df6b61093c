/*
 * Checks the holiday packages shipped in the program's pvh folder against published dates. Each
 * kPublished row names a package, its code page and one holiday: the test loads the package with
 * load_holiday_package, numbers its holidays, finds the holiday by its decoded name and compares
 * what HolidayRules gives for each year with the listed date. Two further tests check the folder
 * as a whole and the Romanian texts. Packages are found through paths::programFile, so these tests
 * read the program's own installed files.
 */
#include "exchange/holiday_package_file.h"

#include "core/app_paths.h"
#include "engine/holidays.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Published dates, 2025 to 2035, of holidays of the packages in the program's "pvh" folder. The
// Romanian package is in code page 1250, whose s and t carry a cedilla.
struct PublishedDates {
    const char* name;
    const char* package;
    int codePage;
    // Compared with each holiday's denumire after decoding with codePage, so it must match the
    // decoded name exactly or the lookup finds nothing.
    const char* holiday;
    // One date per year from 2025 to 2035, indexed by year minus 2025, in the ISO form that
    // QDate::toString(Qt::ISODate) gives.
    std::array<const char*, 11> dates;
};
// Lets GoogleTest print a parameter by its short name in failure messages instead of dumping its
// bytes.
void PrintTo(const PublishedDates& c, std::ostream* os)
{
    *os << c.name;
}

// Each name becomes the suffix of a test's name through the generator below, so names must be
// unique and use only letters, digits and underscores.
const PublishedDates kPublished[] = {
    {"us_easter",
     "united_states",
     1252,
     "Easter Sunday",
     {"2025-04-20", "2026-04-05", "2027-03-28", "2028-04-16", "2029-04-01", "2030-04-21", "2031-04-13",
      "2032-03-28", "2033-04-17", "2034-04-09", "2035-03-25"}},
    {"us_thanksgiving",
     "united_states",
     1252,
     "Thanksgiving Day",
     {"2025-11-27", "2026-11-26", "2027-11-25", "2028-11-23", "2029-11-22", "2030-11-28", "2031-11-27",
      "2032-11-25", "2033-11-24", "2034-11-23", "2035-11-22"}},
    {"us_memorial_day",
     "united_states",
     1252,
     "Memorial Day",
     {"2025-05-26", "2026-05-25", "2027-05-31", "2028-05-29", "2029-05-28", "2030-05-27", "2031-05-26",
      "2032-05-31", "2033-05-30", "2034-05-29", "2035-05-28"}},
    {"uk_summer_bank_holiday",
     "united_kingdom",
     1252,
     "Summer bank holiday",
     {"2025-08-25", "2026-08-31", "2027-08-30", "2028-08-28", "2029-08-27", "2030-08-26", "2031-08-25",
      "2032-08-30", "2033-08-29", "2034-08-28", "2035-08-27"}},
    {"uk_good_friday",
     "united_kingdom",
     1252,
     "Good Friday",
     {"2025-04-18", "2026-04-03", "2027-03-26", "2028-04-14", "2029-03-30", "2030-04-19", "2031-04-11",
      "2032-03-26", "2033-04-15", "2034-04-07", "2035-03-23"}},
    {"de_ascension",
     "germany",
     1252,
     "Christi Himmelfahrt",
     {"2025-05-29", "2026-05-14", "2027-05-06", "2028-05-25", "2029-05-10", "2030-05-30", "2031-05-22",
      "2032-05-06", "2033-05-26", "2034-05-18", "2035-05-03"}},
    {"fr_whit_monday",
     "france",
     1252,
     "Lundi de Pentecôte",
     {"2025-06-09", "2026-05-25", "2027-05-17", "2028-06-05", "2029-05-21", "2030-06-10", "2031-06-02",
      "2032-05-17", "2033-06-06", "2034-05-29", "2035-05-14"}},
    {"ro_orthodox_easter",
     "romania",
     1250,
     "Paştele ortodox",
     {"2025-04-20", "2026-04-12", "2027-05-02", "2028-04-16", "2029-04-08", "2030-04-28", "2031-04-13",
      "2032-05-02", "2033-04-24", "2034-04-09", "2035-04-29"}},
    {"ro_orthodox_pentecost",
     "romania",
     1250,
     "Rusaliile",
     {"2025-06-08", "2026-05-31", "2027-06-20", "2028-06-04", "2029-05-27", "2030-06-16", "2031-06-01",
      "2032-06-20", "2033-06-12", "2034-05-28", "2035-06-17"}},
    {"ro_national_day",
     "romania",
     1250,
     "Ziua Naţională a României",
     {"2025-12-01", "2026-12-01", "2027-12-01", "2028-12-01", "2029-12-01", "2030-12-01", "2031-12-01",
      "2032-12-01", "2033-12-01", "2034-12-01", "2035-12-01"}},
};

class ShippedPackage : public ::testing::TestWithParam<PublishedDates> {};

TEST_P(ShippedPackage, GivesThePublishedDates)
{
    const PublishedDates& c = GetParam();
    // The relative file name, for example "pvh/united_states.pvh", is resolved against the
    // program's folder by programFile.
    const QString path = paths::programFile(QDir("pvh").filePath(QString::fromLatin1(c.package) + ".pvh"));
    const std::optional<HolidayPackage> package = load_holiday_package(path, c.codePage);
    ASSERT_TRUE(package) << path.toStdString();
    // The rows are copied so they can be given ids here; HolidayRules looks holidays up by these
    // ids.
    QList<Holiday> rows = package->holidays;
    // Ids start at 1, so 0 is left to mean that no holiday of that name was found.
    qint64 id = 0;
    for (int k = 0; k < rows.size(); ++k)
        rows[k].id = k + 1;
    // If two rows share a name, the later row's id is kept.
    for (const Holiday& row : rows) {
        if (row.denumire == QString::fromUtf8(c.holiday))
            id = row.id;
    }
    ASSERT_NE(id, 0) << c.holiday;
    const HolidayRules rules(rows);
    // Each year asks from 1 January of that year and expects that year's occurrence; for example,
    // 2027 reads dates[2].
    for (int year = 2025; year <= 2035; ++year) {
        EXPECT_EQ(rules.date(id, QDate(year, 1, 1)).toString(Qt::ISODate),
                  QString::fromLatin1(c.dates[year - 2025]))
            << c.holiday << " " << year;
    }
}

// Every kPublished entry becomes its own case, named by its name field, such as
// Published/ShippedPackage.GivesThePublishedDates/us_easter.
INSTANTIATE_TEST_SUITE_P(Published, ShippedPackage, ::testing::ValuesIn(kPublished),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedPackages, EveryPackageReadsAndHasATitle)
{
    const QDir folder(paths::programFile("pvh"));
    const QStringList files = folder.entryList({"*.pvh"}, QDir::Files);
    // The count pins the shipped set, so adding or removing a package fails here until this number
    // changes.
    EXPECT_EQ(files.size(), 5);
    for (const QString& file : files) {
        // Only romania.pvh is read in 1250 and every other file in 1252, as in the table above.
        const int codePage = file == "romania.pvh" ? 1250 : 1252;
        const std::optional<HolidayPackage> package = load_holiday_package(folder.filePath(file), codePage);
        ASSERT_TRUE(package) << file.toStdString();
        EXPECT_FALSE(package->title.isEmpty());
        EXPECT_GE(package->holidays.size(), 10) << file.toStdString();
    }
}

// The Romanian package read in 1250, the code page a Romanian first start chooses, has its
// letters; read in the western 1252 it is the garbled text users saw before.
TEST(ShippedPackages, RomanianTextsAreIntactIn1250)
{
    const QString path = paths::programFile(QDir("pvh").filePath("romania.pvh"));
    // value() throws if the load fails, which ends the test with an exception rather than an
    // assertion.
    const HolidayPackage romanian = load_holiday_package(path, 1250).value();
    EXPECT_EQ(romanian.title, QString::fromUtf8("Sărbători legale în România"));
    QStringList names;
    for (const Holiday& h : romanian.holidays)
        names << h.denumire;
    for (const char* name : {"Ziua Internaţională a Femeii", "Paştele ortodox", "A doua zi de Paşte",
                             "Sfântul Ioan Botezătorul", "Ziua Naţională a României", "Crăciunul"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // The same bytes read in 1252 give a different title, which shows that the code page argument
    // reaches the decoding.
    const HolidayPackage western = load_holiday_package(path, 1252).value();
    EXPECT_EQ(western.title, QString::fromUtf8("Sãrbãtori legale în România"));
}

} // namespace
