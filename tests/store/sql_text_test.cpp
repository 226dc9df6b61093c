/*
 * Tests sql_text, which doubles each single quote for use inside a quoted SQL literal, and
 * sql_text_bar, which also splits the text at each '|' with char(124). Both pass a null QString
 * through as null.
 */
#include "store/sql_text.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(SqlText, DoublesEveryQuoteAndPassesNullUnchanged)
{
    EXPECT_EQ(sql_text("O'Brien's"), "O''Brien''s");
    EXPECT_EQ(sql_text("''"), "''''");
    EXPECT_EQ(sql_text("plain"), "plain");
    EXPECT_TRUE(sql_text(QString()).isNull());
    EXPECT_TRUE(sql_text_bar(QString()).isNull());
    // Between the caller's quotes this reads 'a' || char(124) || 'b', which SQLite joins back into
    // a|b.
    EXPECT_EQ(sql_text_bar("a|b"), "a' || char(124) || 'b");
}

// The texts reach the database intact through real statements built as text.
class SqlTextInStatements : public ::testing::TestWithParam<const char*> {};

TEST_P(SqlTextInStatements, StoredAndFoundIntact)
{
    test::TestEnvironment env;
    Database& db = env.db();
    const QString value = QString::fromUtf8(GetParam());
    // Each value goes into the statement text itself, not as a bound parameter.
    db.execute("INSERT INTO nume (nume) VALUES ('" + sql_text(value) + "')");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nume WHERE [nume]='" + sql_text(value) + "'"), 1);
    db.execute("INSERT INTO eveniment_tx (denumire, descriere) VALUES ('" + sql_text_bar(value) + "', '" +
               sql_text_bar(value + "|" + value) + "')");
    Statement row = db.prepare("SELECT denumire, descriere FROM eveniment_tx");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.toText(0), value);
    EXPECT_EQ(row.toText(1), value + "|" + value);
}

INSTANTIATE_TEST_SUITE_P(Texts, SqlTextInStatements,
                         ::testing::Values("O'Neil", "bar | inside", "'|'", "it's a | b's", "plain", "ș'ț"));
