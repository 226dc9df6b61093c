#include "store/connection.h"
#include "store/database.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

TEST(Database, TemplateIsEncryptedAndAtVersion5)
{
    test::TestEnvironment env;
    QFile file(database_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    EXPECT_EQ(env.db().scalar("SELECT db_ver FROM db_ver"), 5);
}

TEST(Database, WrongKeyIsRefusedAtOpen)
{
    test::TestEnvironment env;
    EXPECT_THROW(Database::open(database_path(), "not the key"), DatabaseError);
}

TEST(Database, ValuesAreBoundNotSpliced)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QString name = "O'Brien | x'); DROP TABLE nume; --";
    db.run("INSERT INTO nume (nume, data, aniversare) VALUES (?1, ?2, ?3)", name, QDate(2000, 3, 14), true);
    Statement read = db.prepare("SELECT nume, data, aniversare FROM nume WHERE nume = ?1");
    read.bind(1, name);
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.toText("nume"), name);
    EXPECT_EQ(read.toDate("data"), QDate(2000, 3, 14));
    EXPECT_TRUE(read.toBool("aniversare"));
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    test::TestEnvironment env;
    Database& db = env.db();
    {
        Transaction tx(db);
        db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notes"), 0);
    {
        Transaction tx(db);
        db.run("INSERT INTO notes (titlu, textnota) VALUES (?1, ?2)", "a", "b");
        tx.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notes"), 1);
}
