/*
 * Runs the script-facing sync commands. run_sync_command keeps only the arguments when one of them
 * is --sync-setup or --sync, and parse turns those into a Request and checks the combination.
 * setup or sync then runs inside cli::run_silent_command, which receives their text output and
 * exit code. setup opens the user folder's database, fills an account record from the options,
 * finds the server's collections, proposes a mapping, saves it and returns the mapping as text.
 * sync runs each chosen account in turn and appends a summary for each one. Failures travel as
 * thrown cli::Failure values carrying a language key and a detail, and database errors are
 * rethrown as a Failure that names the database path.
 */
#include "sync_command_line.h"

#include "records/sync_account.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_password.h"
#include "sync/sync_run.h"

#include "core/command_line_tool.h"
#include "core/settings.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace pinvara {

namespace {

using cli::Failure;
using cli::message;
using cli::UsageError;

// None lasts until the first --sync-setup or --sync; a second command of either kind is a usage
// error.
enum class Command { None, Setup, Sync };

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

// Filled by parse in the order the options appear; later values of a repeated option overwrite
// earlier ones.
struct Request {
    Command command = Command::None;
    // --account NAME also writes here, but a set-up refuses --account, so for a set-up this always
    // holds the set-up's own NAME.
    QString name; // of --sync-setup, or of --account
    QString url;
    QString user;
    QString passwordCommand;
    QString trustedCertificate;
    bool allowHttp = false;
    QString userDir;
    QStringList setupOnly; // the set-up's options that were given, to refuse them with --sync
    bool hasAccount = false;
};

// Serves both as the test that tells tool_arguments these arguments belong to this command and as
// the command test inside parse.
bool isOurs(const QString& option)
{
    return option == QLatin1String("--sync-setup") || option == QLatin1String("--sync");
}

Request parse(const QStringList& args)
{
    Request request;
    cli::OptionReader options(args);
    while (options.next()) {
        const QString& name = options.name();
        if (isOurs(name)) {
            // For example, "--sync --sync-setup x" fails at the second option, before anything
            // opens.
            if (request.command != Command::None)
                throw UsageError{"cli_err_one_sync_command", QString()};
            if (name == QLatin1String("--sync-setup")) {
                request.command = Command::Setup;
                request.name = options.value();
            } else {
                request.command = Command::Sync;
            }
        } else if (name == QLatin1String("--account")) {
            request.name = options.value();
            request.hasAccount = true;
        } else if (name == QLatin1String("--url")) {
            request.url = options.value();
            // Names are appended in the order given, so the usage error reports the first set-up
            // option that was passed.
            request.setupOnly << name;
        } else if (name == QLatin1String("--user")) {
            request.user = options.value();
            request.setupOnly << name;
        } else if (name == QLatin1String("--password-command")) {
            request.passwordCommand = options.value();
            request.setupOnly << name;
        } else if (name == QLatin1String("--trust-certificate")) {
            request.trustedCertificate = options.value();
            request.setupOnly << name;
        } else if (name == QLatin1String("--allow-http")) {
            request.allowHttp = true;
            request.setupOnly << name;
        } else if (name == QLatin1String("--user-dir")) {
            // Accepted with either command, so it is not recorded in setupOnly.
            request.userDir = options.value();
        } else {
            throw UsageError{"cli_err_unknown_option", name};
        }
    }
    if (request.command == Command::Setup) {
        if (request.hasAccount)
            throw UsageError{"cli_err_account_needs_sync", QString()};
        // NAME and URL are checked after trimming, so "  " counts as missing; the user is not
        // trimmed, so a user of only spaces passes.
        if (request.name.trimmed().isEmpty())
            throw UsageError{"cli_err_sync_setup_needs", QStringLiteral("NAME")};
        if (request.url.trimmed().isEmpty())
            throw UsageError{"cli_err_sync_setup_needs", QStringLiteral("--url")};
        if (request.user.isEmpty())
            throw UsageError{"cli_err_sync_setup_needs", QStringLiteral("--user")};
    } else if (!request.setupOnly.isEmpty()) {
        throw UsageError{"cli_err_sync_option_needs_setup", request.setupOnly.first()};
    }
    return request;
}

// The path is set before the file check, so a caller's catch can name it even when Database::open
// throws; a missing file is refused here and never created.
std::unique_ptr<Database> openDatabase(const Request& request, QString* path)
{
    *path = QDir(cli::user_folder(request.userDir)).filePath("main.pva");
    if (!QFileInfo(*path).isFile())
        throw Failure{"cli_err_no_database", QDir::toNativeSeparators(*path)};
    return Database::open(*path, settings().db_key);
}

// When the error carries no detail, the kind's name stands in for it, so the message's "*" always
// has text.
Failure serverFailure(const DavError& error)
{
    QString detail = error.detail;
    if (detail.isEmpty())
        detail = QString::fromLatin1(dav_error_kind_name(error.kind));
    return Failure{QString::fromLatin1(dav_error_message_key(error.kind)), detail, kExitFailed};
}

// The password of an account: its command's output, else the secret store's entry under its name.
QString passwordFor(const QString& account, const QString& command)
{
    // A password command takes precedence, and the secret store is not consulted when one is set.
    if (!command.isEmpty()) {
        const SyncPassword password = password_from_command(command);
        if (!password.ok())
            throw Failure{password.errorKey, password.errorDetail, kExitFailed};
        return password.password;
    }
    if (!secret_store_available())
        throw Failure{"sync_cli_fara_depozit", QString(), kExitFailed};
    const SyncPassword password = read_stored_password(account);
    // When the store gives no detail, the account name fills the message instead.
    if (!password.ok())
        throw Failure{password.errorKey, password.errorDetail.isEmpty() ? account : password.errorDetail,
                      kExitFailed};
    return password.password;
}

DavClientOptions clientOptions(const SyncAccountRecord& account, const QString& password)
{
    DavClientOptions options;
    options.user = account.user;
    options.password = password;
    options.allowPlainHttp = account.allowPlainHttp;
    options.trustedCertificateSha256 = account.trustedCertificateSha256.toLatin1();
    return options;
}

// Matches on exact URL equality and returns an empty name when no discovered collection has that
// URL.
QString displayNameOf(const DavAccount& discovered, const QUrl& url)
{
    for (const DavCollection& collection : discovered.collections) {
        if (collection.url == url)
            return collection.displayName;
    }
    return QString();
}

// One line per kind of data: the kind as the agenda names kinds, the collection's URL and its name
// (empty fields for a kind left unsynced).
QString mappingText(const DavAccount& discovered, const SyncMapping& mapping)
{
    const QList<QPair<const char*, QUrl>> kinds{{"contacts", mapping.contacts},
                                                {"events", mapping.events},
                                                {"holidays", mapping.holidays},
                                                {"tasks", mapping.tasks}};
    QString out;
    for (const auto& [kind, url] : kinds) {
        out += QString::fromLatin1(kind) + '\t' + url.toDisplayString() + '\t' +
               displayNameOf(discovered, url) + '\n';
    }
    return out;
}

QString setup(const Request& request)
{
    QString path;
    try {
        std::unique_ptr<Database> db = openDatabase(request, &path);
        SyncAccountRecord account;
        // Every option field below is overwritten, so setting up again without --allow-http turns
        // plain HTTP off for the stored account.
        if (const std::optional<SyncAccountRecord> known = read_sync_account(*db, request.name))
            account = *known; // set up again: its collections keep what was synced through them
        account.name = request.name;
        account.url = request.url.trimmed();
        account.user = request.user;
        account.passwordCommand = request.passwordCommand;
        account.allowPlainHttp = request.allowHttp;
        account.trustedCertificateSha256 = request.trustedCertificate;

        // The password is resolved before any connection; its Failure passes through the
        // DatabaseError catch unchanged.
        DavClient client(clientOptions(account, passwordFor(account.name, account.passwordCommand)));
        DavAccount discovered = dav_discover(client, account.url);
        if (!discovered.ok())
            throw serverFailure(discovered.error);
        DavError error;
        // discovered is passed on as modifiable, since the proposal may create collections through
        // the client.
        const SyncMapping mapping = propose_sync_mapping(client, discovered, &error);
        if (!error.ok())
            throw serverFailure(error);
        // Saving comes only after discovery and the mapping both succeeded, so a server failure
        // leaves the stored account as it was.
        save_sync_account(*db, account, mapping);
        return mappingText(discovered, mapping);
    } catch (const DatabaseError& error) {
        throw Failure{"cli_err_database", cli::path_and_reason(path, error.what()), kExitFailed};
    }
}

QString countsText(const SyncCounts& counts)
{
    return message("sync_cli_adaugate", QString::number(counts.added)) + ", " +
           message("sync_cli_schimbate", QString::number(counts.changed)) + ", " +
           message("sync_cli_sterse", QString::number(counts.deleted));
}

QString summaryText(const SyncSummary& summary)
{
    // Three lines of counts, then the conflict and skip counts, each followed by its names, one
    // per tab-indented line.
    QString out = message("sync_cli_de_pe_server", countsText(summary.toHere)) + '\n';
    out += message("sync_cli_spre_server", countsText(summary.toServer)) + '\n';
    out += message("sync_cli_conflicte", QString::number(summary.conflicts.size())) + '\n';
    for (const QString& name : summary.conflicts)
        out += '\t' + name + '\n';
    out += message("sync_cli_sarite", QString::number(summary.skipped.size())) + '\n';
    for (const QString& item : summary.skipped)
        out += '\t' + item + '\n';
    return out;
}

// Syncs each account in turn; one that fails says why on standard error and the others still run.
int sync(const Request& request, QString* out)
{
    QString path;
    // This stays 0 unless an account fails; when several fail, the last one's code is returned.
    int code = kExitOk;
    try {
        std::unique_ptr<Database> db = openDatabase(request, &path);
        QList<SyncAccountRecord> accounts;
        if (request.hasAccount) {
            const std::optional<SyncAccountRecord> account = read_sync_account(*db, request.name);
            if (!account)
                throw Failure{"sync_cli_fara_cont", request.name, kExitFailed};
            accounts << *account;
        } else {
            accounts = read_sync_accounts(*db);
            if (accounts.isEmpty())
                throw Failure{"sync_cli_fara_conturi", QString(), kExitFailed};
        }
        for (const SyncAccountRecord& account : accounts) {
            // The account header is printed only when every stored account runs; with --account
            // the name is already known.
            if (!request.hasAccount)
                *out += message("sync_cli_cont", account.name) + '\n';
            try {
                DavClient client(clientOptions(account, passwordFor(account.name, account.passwordCommand)));
                const SyncSummary summary = run_sync(*db, client, account);
                *out += summaryText(summary);
                // The database error is checked first, so an account reports at most one reason.
                if (!summary.databaseError.isEmpty())
                    throw Failure{"cli_err_database",
                                  cli::path_and_reason(path, summary.databaseError.toUtf8().constData()),
                                  kExitFailed};
                if (!summary.error.ok())
                    throw serverFailure(summary.error);
            } catch (const Failure& failure) {
                // The first call names the failed account and the second gives the reason; the
                // second call's return becomes the exit code.
                cli::fail(failure.code, "sync_cli_cont_esuat", account.name);
                code = cli::fail(failure.code, failure.key, failure.value);
            }
        }
    } catch (const DatabaseError& error) {
        // Only database errors from outside the per-account try, such as opening the database or
        // reading the accounts, end up here, and they stop the whole run.
        throw Failure{"cli_err_database", cli::path_and_reason(path, error.what()), kExitFailed};
    }
    return code;
}

} // namespace

const char* dav_error_message_key(DavErrorKind kind)
{
    // None maps to an empty key; the four protocol-level kinds fall through to the shared generic
    // server key.
    switch (kind) {
    case DavErrorKind::None:
        return "";
    case DavErrorKind::Unreachable:
        return "sync_err_neaccesibil";
    case DavErrorKind::Timeout:
        return "sync_err_timp";
    case DavErrorKind::Tls:
        return "sync_err_certificat";
    case DavErrorKind::InsecureRefused:
        return "sync_err_http";
    case DavErrorKind::AuthRefused:
        return "sync_err_parola";
    case DavErrorKind::Forbidden:
        return "sync_err_interzis";
    case DavErrorKind::NotFound:
        return "sync_err_absent";
    case DavErrorKind::TooLarge:
        return "sync_err_prea_mare";
    case DavErrorKind::RedirectRefused:
        return "sync_err_redirectare";
    case DavErrorKind::ServerNonsense:
        return "sync_err_aiureli";
    case DavErrorKind::Cancelled:
        return "sync_err_anulat";
    case DavErrorKind::PreconditionFailed:
    case DavErrorKind::SyncTokenRefused:
    case DavErrorKind::ServerError:
    case DavErrorKind::UnexpectedStatus:
        break;
    }
    return "sync_err_server";
}

bool run_sync_command(const QStringList& arguments, int* exitCode)
{
    const std::optional<QStringList> ours = cli::tool_arguments(arguments, isOurs);
    // When the arguments are not ours, exitCode is left untouched so the caller can go on handling
    // them.
    if (!ours)
        return false;

    // A script run is no session of the program: only the accounts and the synced data change.
    const int code = cli::run_silent_command([&](QString* out) {
        // parse runs inside the callback, so its UsageError is thrown inside run_silent_command
        // rather than out of run_sync_command.
        const Request request = parse(*ours);
        if (request.command == Command::Setup) {
            *out = setup(request);
            return kExitOk;
        }
        return sync(request, out);
    });
    // exitCode may be null when the caller only needs to know whether the command was handled.
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace pinvara
