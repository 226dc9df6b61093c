#include "ui/editors/sync_texts.h"

#include "core/language.h"
#include "sync/sync_command_line.h"
#include "ui/editors/sync_worker.h"

#include <QRegularExpression>

namespace pinvara {

namespace {

// Puts the values in place of the text's stars, in order; a star inside a value (an account named
// "a*b") stays as it is.
QString with_values(const QString& text, std::initializer_list<QString> values)
{
    QString out;
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype star = text.indexOf(QLatin1Char('*'), from);
        if (star < 0)
            break;
        out += QStringView(text).mid(from, star - from);
        out += value;
        from = star + 1;
    }
    out += QStringView(text).mid(from);
    return out;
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
    // The same words as the command line's, with the request's own detail (a TLS error names the
    // certificate and its fingerprint there).
    return lang_with_value(QString::fromLatin1(dav_error_message_key(error.kind)), error.detail);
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
