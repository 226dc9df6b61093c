/*
 * Tests how the user password is stored in db_ver.db_pass and read back. No password is saved as
 * the scrambled marker from codeaza_text, and a real password is saved as a salted argon2id hash.
 * A legacy scrambled value is accepted by user_password_matches and replaced by a hash at the next
 * save_settings. A legacy value whose last character has been altered matches only "GRESIT".
 * load_user_password fills settings().user_password from the database, and has_user_password
 * reports on that loaded value.
 */
#include "core/settings.h"
#include "store/connection.h"
#include "store/save_settings.h"
#include "store/text_encoder.h"
#include "store/user_password.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {
// The first row's db_pass, or an empty string when db_ver has no row.
QString storedPass(Database& db)
{
    Statement row = db.prepare("SELECT db_pass FROM db_ver");
    return row.next() ? row.toText(0) : QString();
}
} // namespace

TEST(UserPassword, TemplateHasNoPassword)
{
    test::TestEnvironment env;
    load_user_password(env.db());
    EXPECT_FALSE(has_user_password());
    EXPECT_EQ(storedPass(env.db()).size(), 34);
}

TEST(UserPassword, EmptyPasswordIsSavedAsTheScrambledMarkerNeverEmpty)
{
    test::TestEnvironment env;
    ASSERT_TRUE(set_user_password(QString()));
    ASSERT_TRUE(save_settings());
    const QString stored = storedPass(env.db());
    // The marker is stored scrambled and decodes back to itself, so the column is never left
    // empty.
    EXPECT_EQ(stored, codeaza_text("$$fuokxe$$").value());
    EXPECT_EQ(decodeaza_text(stored), "$$fuokxe$$");
    load_user_password(env.db());
    EXPECT_FALSE(has_user_password());
    EXPECT_TRUE(env.logText().contains("Salvat setari in "));
}

TEST(UserPassword, PasswordIsStoredAsSaltedArgon2idHash)
{
    test::TestEnvironment env;
    ASSERT_TRUE(set_user_password("s3cret pa'ss"));
    ASSERT_TRUE(save_settings());
    const QString stored = storedPass(env.db());
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_FALSE(env.logText().contains("s3cret"));

    // Clearing the in-memory value before loading proves the hash is read back from the database
    // rather than kept from set_user_password.
    settings().user_password.clear();
    load_user_password(env.db());
    EXPECT_TRUE(has_user_password());
    EXPECT_TRUE(user_password_matches(settings().user_password, "s3cret pa'ss"));
    EXPECT_FALSE(user_password_matches(settings().user_password, "s3cret pa'sS"));
    EXPECT_FALSE(user_password_matches(settings().user_password, ""));

    // The same password twice gives two different hashes (salted).
    EXPECT_NE(hash_password("same"), hash_password("same"));
}

TEST(UserPassword, LegacyScrambledPasswordIsAcceptedAndRewrittenAsHashAtNextSave)
{
    test::TestEnvironment env;
    // Writes the legacy scrambled form directly, bypassing set_user_password, as an older database
    // would hold it.
    env.db().run("UPDATE db_ver SET db_pass = ?1", codeaza_text("olduser").value());
    load_user_password(env.db());
    ASSERT_TRUE(has_user_password());
    EXPECT_TRUE(user_password_matches(settings().user_password, "olduser"));
    EXPECT_FALSE(user_password_matches(settings().user_password, "olduse"));

    ASSERT_TRUE(save_settings());
    const QString stored = storedPass(env.db());
    EXPECT_TRUE(is_password_hash(stored));
    EXPECT_TRUE(user_password_matches(stored, "olduser"));
}

TEST(UserPassword, LegacyValueWithBrokenCheckNumberActsAsGresit)
{
    test::TestEnvironment env;
    QString broken = codeaza_text("abc").value();
    // Switches the last character between '0' and '1', so the value no longer decodes; loading
    // then yields a password that matches "GRESIT" and not "abc".
    broken[broken.size() - 1] = broken.back() == '0' ? '1' : '0';
    env.db().run("UPDATE db_ver SET db_pass = ?1", broken);
    load_user_password(env.db());
    ASSERT_TRUE(has_user_password());
    EXPECT_TRUE(user_password_matches(settings().user_password, "GRESIT"));
    EXPECT_FALSE(user_password_matches(settings().user_password, "abc"));
}

TEST(UserPassword, RemovingThePasswordStoresTheMarkerAgain)
{
    test::TestEnvironment env;
    ASSERT_TRUE(set_user_password("x"));
    ASSERT_TRUE(save_settings());
    ASSERT_TRUE(set_user_password(""));
    ASSERT_TRUE(save_settings());
    // Setting an empty password after a real one must replace the hash with no_password_marker(),
    // not keep the old hash.
    EXPECT_EQ(storedPass(env.db()), no_password_marker());
}
