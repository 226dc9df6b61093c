/*
 * Tests check_database, which opens the database with the configured key and judges it Usable,
 * OldVersion or Unknown. A version 4 file is upgraded to 5 and left at version 4 if a statement of
 * the upgrade fails. A tasks table without zi_repetare gains the column, and missing declared
 * indexes are added, with any index that cannot be made logged and skipped. Existing rows stay in
 * place throughout. Files it cannot use are refused with their bytes unchanged, proved by a
 * SHA-256 digest taken before and after.
 */
#include "core/settings.h"
#include "store/connection.h"
#include "store/schema_check.h"
#include "store/schema_indexes.h"
#include "store/user_password.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// A version 4 file as older versions left it: events without an end date.
void makeVersion4(const QString& path, bool withDataSfAlready = false)
{
    // The file is removed first so that create starts from no file.
    QFile::remove(path);
    auto db = Database::create(path, "jzk");
    db->execute(
        QString("CREATE TABLE eveniment_tx (id INTEGER PRIMARY KEY AUTOINCREMENT, denumire TEXT, data TEXT,"
                " tip INTEGER, repetare INTEGER, descriere TEXT, alarma INTEGER%1);"
                "CREATE TABLE db_ver (db_ver INTEGER, db_pass TEXT);")
            .arg(withDataSfAlready ? ", data_sf TEXT" : ""));
    // Version 4, with no_password_marker() in db_pass.
    db->run("INSERT INTO db_ver VALUES (4, ?1)", no_password_marker());
    // Three events, the count the upgrade test expects back.
    for (const char* title : {"Dentist", "Rent", "Trip"})
        db->run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma) VALUES (?1, ?2, "
                "0, 0, '-', 1)",
                title, QDate(2006, 3, 5));
    // With the column already there, every row gets a date other than the one the upgrade writes,
    // so the test shows the upgrade overwrites it.
    if (withDataSfAlready)
        db->execute("UPDATE eveniment_tx SET data_sf = '2010-10-10'");
}

// SHA-256 of the whole file, compared before and after a check to prove that not a byte changed.
QByteArray digest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(CheckDatabase, TemplateIsUsable)
{
    test::TestEnvironment env;
    EXPECT_EQ(check_database(), DatabaseCheck::Usable);
}

class Version4Upgrade : public ::testing::TestWithParam<bool> {};

TEST_P(Version4Upgrade, EveryEventGainsEndDateFieldsAndVersionIs5)
{
    test::TestEnvironment env(false);
    makeVersion4(database_path(), GetParam());
    // check_database upgrades in place; the version and columns are then read through the
    // program's connection.
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    Database& db = open_database();
    EXPECT_EQ(db.scalar("SELECT db_ver FROM db_ver"), 5);
    Statement rows = db.prepare("SELECT data_sf, are_sf FROM eveniment_tx");
    int count = 0;
    while (rows.next()) {
        ++count;
        // Every row gets 1980-01-01 as its end date and are_sf false, whether or not data_sf held
        // a value before.
        EXPECT_EQ(rows.toDate(0), QDate(1980, 1, 1));
        EXPECT_FALSE(rows.toBool(1));
    }
    EXPECT_EQ(count, 3);
    // A second check finds version 5 and changes nothing.
    close_database();
    EXPECT_EQ(check_database(), DatabaseCheck::Usable);
}

INSTANTIATE_TEST_SUITE_P(ColumnAlreadyThere, Version4Upgrade, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DataSfExists" : "Fresh"; });

TEST(CheckDatabase, FailedUpgradeLeavesVersion4)
{
    test::TestEnvironment env(false);
    makeVersion4(database_path());
    auto db = Database::open(database_path(), "jzk");
    // A trigger makes the last statement of the upgrade fail.
    db->execute(
        "CREATE TRIGGER no_upgrade BEFORE UPDATE ON db_ver BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // upgrade_to_v5 throws, and the checks after it show the earlier steps were undone too: no
    // are_sf column, and the version is still 4.
    EXPECT_THROW(upgrade_to_v5(*db), DatabaseError);
    EXPECT_EQ(db->scalar("SELECT db_ver FROM db_ver"), 4);
    EXPECT_FALSE(db->hasColumn("eveniment_tx", "are_sf"));
}

struct UnusableCase {
    const char* name;
    void (*prepare)(const QString& path);
    DatabaseCheck expected;
};

class UnusableDatabase : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableDatabase, IsRefusedAndLeftUntouched)
{
    test::TestEnvironment env;
    GetParam().prepare(database_path());
    // The digest is taken after prepare has altered the file, so only the check's own writes could
    // change it.
    const QByteArray before = digest(database_path());
    EXPECT_EQ(check_database(), GetParam().expected);
    // Closed before the second digest so that nothing is still held open on the file.
    close_database();
    EXPECT_EQ(digest(database_path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDatabase,
    ::testing::Values(
        UnusableCase{"EmptyDbVer",
                     [](const QString& p) { Database::open(p, "jzk")->execute("DELETE FROM db_ver"); },
                     DatabaseCheck::Unknown},
        UnusableCase{
            "Version3",
            [](const QString& p) { Database::open(p, "jzk")->execute("UPDATE db_ver SET db_ver=3"); },
            DatabaseCheck::OldVersion},
        UnusableCase{"WrongKey", [](const QString& p) { Database::open(p, "jzk")->rekey("other"); },
                     DatabaseCheck::Unknown},
        UnusableCase{"LegacyJetFile",
                     [](const QString& p) {
                         QFile file(p);
                         file.open(QIODevice::WriteOnly | QIODevice::Truncate);
                         // The header bytes of another file format, followed by 4096 filler bytes.
                         file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) +
                                    QByteArray(4096, 'x'));
                     },
                     DatabaseCheck::Unknown},
        UnusableCase{"Damaged",
                     [](const QString& p) {
                         QFile file(p);
                         file.open(QIODevice::ReadWrite);
                         file.seek(0);
                         // The first 4096 bytes are zeroed, overwriting the start of the file.
                         file.write(QByteArray(4096, '\0'));
                     },
                     DatabaseCheck::Unknown},
        UnusableCase{"PlainSqlite",
                     [](const QString& p) {
                         QFile::remove(p);
                         // An empty passphrase with db_ver already at 5: the right version alone
                         // does not make the file usable.
                         Database::create(p, "")->execute(
                             "CREATE TABLE db_ver (db_ver INTEGER); INSERT INTO db_ver VALUES (5)");
                     },
                     DatabaseCheck::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckDatabase, KeyFromSettingIsUsed)
{
    test::TestEnvironment env;
    Database::open(database_path(), "jzk")->rekey("my own key");
    // check_database takes its key from settings().db_key; the file was rekeyed to match.
    settings().db_key = "my own key";
    EXPECT_EQ(check_database(), DatabaseCheck::Usable);
}

TEST(SchemaColumns, DatabaseWithoutTheTaskChosenDayGainsItAtTheCheck)
{
    test::TestEnvironment env;
    // The template has the column; the table is then rebuilt without it.
    ASSERT_TRUE(env.db().hasColumn("todo", "zi_repetare"));
    // The tasks table as databases of version 5 had it.
    env.db().execute("DROP TABLE todo");
    env.db().execute(
        "CREATE TABLE todo (id INTEGER PRIMARY KEY AUTOINCREMENT, nume TEXT NOT NULL DEFAULT '', status "
        "INTEGER"
        " NOT NULL DEFAULT 1, datainreg TEXT, nume_lista TEXT NOT NULL DEFAULT '', repetare INTEGER NOT NULL"
        " DEFAULT 0, tip_repetare INTEGER NOT NULL DEFAULT 0, afiseaza INTEGER NOT NULL DEFAULT 1, alert_task"
        " INTEGER NOT NULL DEFAULT 0, tot_repetari INTEGER NOT NULL DEFAULT 0, tot_rezolvari INTEGER NOT NULL"
        " DEFAULT 0, ultima_data TEXT NOT NULL DEFAULT '2000-01-01', completed INTEGER NOT NULL DEFAULT 0)");
    ASSERT_FALSE(env.db().hasColumn("todo", "zi_repetare"));
    // A row that must survive the column being added.
    env.db().run("INSERT INTO todo (nume, repetare, tip_repetare, datainreg) VALUES ('Rent', 1, 3, ?1)",
                 QDateTime(QDate(2007, 1, 31), QTime(0, 0)));
    close_database();
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    Database& db = open_database();
    EXPECT_TRUE(db.hasColumn("todo", "zi_repetare"));
    // The added column is NULL in the existing row.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM todo WHERE nume = 'Rent' AND zi_repetare IS NULL"), 1);
    // A second check finds it there.
    close_database();
    EXPECT_EQ(check_database(), DatabaseCheck::Usable);
}

namespace {
QStringList indexesOf(Database& db)
{
    QStringList names;
    // Names starting with sqlite_ are the automatic indexes of constraints and are left out; rows
    // are ordered by name to compare with the sorted declared list.
    Statement rows = db.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (rows.next())
        names << rows.toText(0);
    return names;
}

QStringList declaredIndexes()
{
    QStringList names;
    for (const SchemaIndex& index : schema_indexes())
        names << index.name;
    // Sorted so that the comparison does not depend on declaration order.
    names.sort();
    return names;
}

void dropIndexes(const QString& path)
{
    auto db = Database::open(path, "jzk");
    for (const QString& name : indexesOf(*db))
        db->execute("DROP INDEX " + name);
}
} // namespace

TEST(SchemaIndexes, TemplateCarriesEveryDeclaredIndex)
{
    test::TestEnvironment env;
    EXPECT_EQ(indexesOf(*Database::open(database_path(), "jzk")), declaredIndexes());
}

TEST(SchemaIndexes, DatabaseWithoutThemGainsThemAtTheCheck)
{
    test::TestEnvironment env;
    dropIndexes(database_path());
    // A row written before the check, to show it is kept while the indexes are built.
    env.db().run(
        "INSERT INTO nume (nume, data, alarma, aniversare) VALUES ('Ana', '1990-02-28', '2000-02-25', 1)");
    close_database();
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    EXPECT_EQ(indexesOf(open_database()), declaredIndexes());
    EXPECT_EQ(open_database().scalar("SELECT count(*) FROM nume"), 1);
    // Nothing is left to add afterwards.
    EXPECT_EQ(add_missing_indexes(open_database()), 0);
}

TEST(SchemaIndexes, IndexThatCannotBeMadeIsSkippedAndTheOthersAreMade)
{
    test::TestEnvironment env;
    dropIndexes(database_path());
    // Two rows for one day: the unique index over days cannot be made.
    env.db().execute("INSERT INTO timeonline (data, timp) VALUES ('2024-01-01', 1), ('2024-01-01', 2)");
    close_database();
    ASSERT_EQ(check_database(), DatabaseCheck::Usable);
    QStringList expected = declaredIndexes();
    // Only the index that failed is missing; every other declared index is made.
    expected.removeAll("timeonline_data");
    EXPECT_EQ(indexesOf(open_database()), expected);
    EXPECT_EQ(open_database().scalar("SELECT count(*) FROM timeonline"), 2);
    // The skipped index is named in the log.
    EXPECT_TRUE(env.logText().contains("timeonline_data"));
}
