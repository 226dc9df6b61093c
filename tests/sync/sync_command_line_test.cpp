/*
 * Checks the option parsing of the sync commands without any server or file. run_sync_command
 * returns false and leaves the exit code untouched for command lines that are not sync commands.
 * For malformed ones it returns true with exit code 2. A last table fixes the message key shown
 * for each DAV error kind.
 */
#include "sync/sync_command_line.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(SyncCommandLine, LeavesOtherOptionsAlone)
{
    int code = -1;
    // Neither --import-ics nor --agenda is a sync command, even with --account after it, so the
    // code stays -1.
    EXPECT_FALSE(run_sync_command({"--import-ics", "a.ics"}, &code));
    EXPECT_FALSE(run_sync_command({"--agenda", "--account", "x"}, &code));
    EXPECT_EQ(code, -1);
}

// Each mistake is a usage error (exit 2) before any file or server is touched.
TEST(SyncCommandLine, UsageErrors)
{
    // A missing name, URL or user, an empty name, options of one command given to the other, a
    // repeated command, an unknown option, and --account with no value.
    const QList<QStringList> cases{
        {"--sync-setup"},
        {"--sync-setup", "home", "--user", "ana"},
        {"--sync-setup", "home", "--url", "dav.example.org"},
        {"--sync-setup", "", "--url", "dav.example.org", "--user", "ana"},
        {"--sync-setup", "home", "--url", "dav.example.org", "--user", "ana", "--account", "x"},
        {"--sync", "--url", "dav.example.org"},
        {"--sync", "--password-command", "echo x"},
        {"--sync", "--allow-http"},
        {"--sync", "--sync-setup", "home"},
        {"--sync", "--sync"},
        {"--sync", "--colour"},
        {"--sync", "--account"},
    };
    for (const QStringList& args : cases) {
        int code = -1;
        EXPECT_TRUE(run_sync_command(args, &code)) << args.join(' ').toStdString();
        EXPECT_EQ(code, 2) << args.join(' ').toStdString();
    }
}

// The reasons a user can act on have messages of their own; the rest share one.
TEST(SyncCommandLine, EachErrorKindHasItsMessage)
{
    // Cancelled has a key of its own; only ServerError and UnexpectedStatus share one.
    const struct {
        DavErrorKind kind;
        const char* key;
    } cases[] = {
        {DavErrorKind::Unreachable, "sync_err_neaccesibil"},
        {DavErrorKind::Timeout, "sync_err_timp"},
        {DavErrorKind::Tls, "sync_err_certificat"},
        {DavErrorKind::InsecureRefused, "sync_err_http"},
        {DavErrorKind::AuthRefused, "sync_err_parola"},
        {DavErrorKind::ServerNonsense, "sync_err_aiureli"},
        {DavErrorKind::Cancelled, "sync_err_anulat"},
        {DavErrorKind::ServerError, "sync_err_server"},
        {DavErrorKind::UnexpectedStatus, "sync_err_server"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(dav_error_message_key(c.kind), c.key) << dav_error_kind_name(c.kind);
}
