/*
 * Tests the cache of derived database keys that is kept in the registry under db_key_cache. An
 * open derives a key from the passphrase and the file's 16-byte salt unless the cache holds one
 * for the same salt and passphrase. derivationsOf counts the derivations an action runs, so each
 * test can tell a cache hit (0) from a derivation (1). The cases cover filling and using the
 * cache, wrong passphrases, stale and malformed entries, rekeying, and a file with another salt.
 */
#include "core/registry.h"
#include "core/settings.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/key_cache.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

int notesIn(const QString& path, const QString& key)
{
    return static_cast<int>(Database::open(path, key)->scalar("SELECT count(*) FROM notes"));
}

// The derivations an action runs.
template <typename Action> int derivationsOf(Action action)
{
    // derivations_run is a running total, so the difference isolates the action.
    const int before = key_cache::derivations_run();
    action();
    return key_cache::derivations_run() - before;
}

QString cacheText()
{
    return read_registry("db_key_cache");
}

} // namespace

TEST(KeyCache, OurDerivationOpensTheDatabase)
{
    test::TestEnvironment env;
    const QByteArray salt = key_cache::file_salt(database_path());
    ASSERT_EQ(salt.size(), 16);
    const QByteArray key = key_cache::derive_key("jzk", salt);
    ASSERT_EQ(key.size(), 32);
    // The engine takes the derived key in place of the passphrase and reads the file with it.
    key_cache::remember(salt, "jzk", key);
    // Zero derivations together with a successful count show that the remembered key alone opened
    // the file.
    EXPECT_EQ(derivationsOf([] { EXPECT_EQ(notesIn(database_path(), "jzk"), 0); }), 0);
}

TEST(KeyCache, FirstOpenFillsTheCacheAndLaterOpensDeriveNothing)
{
    test::TestEnvironment env;
    // Before any open there is no entry; read_registry returns kNotFound.
    EXPECT_EQ(cacheText(), kNotFound);
    // The first open derives once and stores the result.
    EXPECT_EQ(derivationsOf([] { notesIn(database_path(), "jzk"); }), 1);
    const QString entry = cacheText();
    ASSERT_NE(entry, kNotFound);
    // Salt, passphrase tag and key; neither the passphrase nor a readable key text.
    EXPECT_TRUE(entry.startsWith(QString::fromLatin1(key_cache::file_salt(database_path()).toHex() + ":")));
    EXPECT_FALSE(entry.contains("jzk"));
    EXPECT_EQ(derivationsOf([] {
                  notesIn(database_path(), "jzk");
                  notesIn(database_path(), "jzk");
              }),
              0);
}

TEST(KeyCache, SharedConnectionUsesTheCache)
{
    test::TestEnvironment env;
    notesIn(database_path(), "jzk");
    // The shared connection runs its query with no derivation, using the entry filled just above.
    EXPECT_EQ(derivationsOf([&] { env.db().scalar("SELECT count(*) FROM notes"); }), 0);
}

TEST(KeyCache, WrongPassphraseStaysRefusedWhileTheCacheHoldsTheRightKey)
{
    test::TestEnvironment env;
    notesIn(database_path(), "jzk");
    EXPECT_THROW(Database::open(database_path(), "not the key"), DatabaseError);
    // The refused passphrase did not replace the entry of the right one.
    EXPECT_EQ(derivationsOf([] { notesIn(database_path(), "jzk"); }), 0);
}

TEST(KeyCache, StaleEntryFallsBackToThePassphraseAndIsRefreshed)
{
    test::TestEnvironment env;
    const QByteArray salt = key_cache::file_salt(database_path());
    // An entry for this salt and passphrase whose key no longer fits (the file was re-encrypted elsewhere).
    key_cache::remember(salt, "jzk", QByteArray(32, '\x5a'));
    // The cached key fails, so the open falls back to the passphrase: one derivation, and the file
    // still reads 0 notes.
    EXPECT_EQ(derivationsOf([] { EXPECT_EQ(notesIn(database_path(), "jzk"), 0); }), 1);
    // The stale key has been replaced by the one derived from the passphrase.
    EXPECT_EQ(key_cache::cached_key(salt, "jzk"), key_cache::derive_key("jzk", salt));
    EXPECT_EQ(derivationsOf([] { notesIn(database_path(), "jzk"); }), 0);
}

TEST(KeyCache, RekeyDropsTheEntryAndTheNewKeyIsCachedAtTheNextOpen)
{
    test::TestEnvironment env;
    notesIn(database_path(), "jzk");
    // After the rekey the entry is gone and the old passphrase no longer opens the file.
    Database::open(database_path(), "jzk")->rekey("a key of my own");
    EXPECT_EQ(cacheText(), kNotFound);
    EXPECT_THROW(Database::open(database_path(), "jzk"), DatabaseError);
    // The new passphrase derives once and is cached, so the next open derives nothing.
    EXPECT_EQ(derivationsOf([] { EXPECT_EQ(notesIn(database_path(), "a key of my own"), 0); }), 1);
    EXPECT_EQ(derivationsOf([] { notesIn(database_path(), "a key of my own"); }), 0);
}

TEST(KeyCache, EntryOfAnotherFileIsIgnored)
{
    test::TestEnvironment env;
    const QString other = env.path("other.pva");
    {
        // A file of its own has a salt of its own.
        auto db = Database::create(other, "jzk");
        db->execute("CREATE TABLE notes (titlu TEXT); INSERT INTO notes VALUES ('x')");
    }
    ASSERT_NE(key_cache::file_salt(other), key_cache::file_salt(database_path()));
    notesIn(database_path(), "jzk");
    // The other file's salt misses the entry and derives once; that open replaces the first file's
    // entry, so the first file derives again afterwards.
    EXPECT_EQ(derivationsOf([&] { EXPECT_EQ(notesIn(other, "jzk"), 1); }), 1);
    EXPECT_TRUE(key_cache::cached_key(key_cache::file_salt(database_path()), "jzk").isEmpty());
    EXPECT_EQ(derivationsOf([] { EXPECT_EQ(notesIn(database_path(), "jzk"), 0); }), 1);
}

TEST(KeyCache, MalformedEntriesAreIgnored)
{
    test::TestEnvironment env;
    const QByteArray salt = key_cache::file_salt(database_path());
    const QString saltHex = QString::fromLatin1(salt.toHex());
    // These entries have the wrong number of parts, no key, or empty parts; each reads as no
    // cached key, and the open still succeeds by deriving.
    for (const QString& entry :
         {QString("garbage"), saltHex + ":00:11", saltHex, QString(":::"), saltHex + "::"}) {
        write_registry("db_key_cache", entry);
        EXPECT_TRUE(key_cache::cached_key(salt, "jzk").isEmpty()) << entry.toStdString();
        EXPECT_EQ(notesIn(database_path(), "jzk"), 0) << entry.toStdString();
    }
}
