#include "ui/editors/sync_texts.h"

#include "core/language.h"
#include "ui/editors/sync_worker.h"

#include <QRegularExpression>

namespace pinvara {

namespace {

// Puts the values in place of the text's stars, in order.
QString with_values(QString text, std::initializer_list<QString> values)
{
    for (const QString& value : values)
        text = with_value(std::move(text), value);
    return text;
}

const char* error_key(DavErrorKind kind)
{
    switch (kind) {
    case DavErrorKind::None:
        return "";
    case DavErrorKind::Unreachable:
        return "sync_err_unreachable";
    case DavErrorKind::Timeout:
        return "sync_err_timeout";
    case DavErrorKind::Tls:
        return "sync_err_tls";
    case DavErrorKind::InsecureRefused:
        return "sync_err_insecure";
    case DavErrorKind::AuthRefused:
        return "sync_err_auth";
    case DavErrorKind::Forbidden:
        return "sync_err_forbidden";
    case DavErrorKind::NotFound:
        return "sync_err_not_found";
    case DavErrorKind::ServerError:
        return "sync_err_server";
    case DavErrorKind::ServerNonsense:
    case DavErrorKind::TooLarge:
        return "sync_err_nonsense";
    case DavErrorKind::Cancelled:
        return "sync_err_cancelled";
    case DavErrorKind::PreconditionFailed:
    case DavErrorKind::SyncTokenRefused:
    case DavErrorKind::UnexpectedStatus:
    case DavErrorKind::RedirectRefused:
        break;
    }
    return "sync_err_unexpected";
}

} // namespace

QString sync_summary_text(const SyncSummary& summary)
{
    const auto n = [](int value) { return QString::number(value); };
    return with_values(lang(QStringLiteral("sync_summary")),
                       {n(summary.toHere.added), n(summary.toHere.changed), n(summary.toHere.deleted),
                        n(summary.toServer.added), n(summary.toServer.changed), n(summary.toServer.deleted),
                        n(int(summary.conflicts.size()))});
}

QString sync_error_text(const DavError& error)
{
    if (error.ok())
        return {};
    QString text = lang(QString::fromLatin1(error_key(error.kind)));
    const QString fingerprint = sync_certificate_fingerprint(error);
    if (!fingerprint.isEmpty())
        text += QLatin1Char(' ') + lang_with_value(QStringLiteral("sync_fingerprint"), fingerprint);
    return text;
}

QString sync_outcome_text(const SyncOutcome& outcome)
{
    if (!outcome.databaseError.isEmpty() || !outcome.summary.databaseError.isEmpty())
        return lang(QStringLiteral("sync_err_database"));
    if (!outcome.passwordErrorKey.isEmpty())
        return with_values(lang(QStringLiteral("sync_failed")),
                           {outcome.failedAccount, lang(outcome.passwordErrorKey)});
    if (!outcome.summary.ok())
        return with_values(lang(QStringLiteral("sync_failed")),
                           {outcome.failedAccount, sync_error_text(outcome.summary.error)});
    QString text = sync_summary_text(outcome.summary);
    if (!outcome.passwordsNeeded.isEmpty())
        text += QStringLiteral("; ") + lang_with_value(QStringLiteral("sync_skipped_no_password"),
                                                       outcome.passwordsNeeded.join(", "));
    return text;
}

QString sync_progress_text(const QString& collection, int done, int total)
{
    return with_values(lang(QStringLiteral("sync_progress")),
                       {collection, QString::number(done), QString::number(total)});
}

QString sync_certificate_fingerprint(const DavError& error)
{
    if (error.kind != DavErrorKind::Tls)
        return {};
    // The client names the refused certificate with its SHA-256 as 32 hex pairs joined by colons.
    static const QRegularExpression digest(QStringLiteral("SHA-256 ((?:[0-9A-Fa-f]{2}:){31}[0-9A-Fa-f]{2})"));
    const QRegularExpressionMatch match = digest.match(error.detail);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

} // namespace pinvara
