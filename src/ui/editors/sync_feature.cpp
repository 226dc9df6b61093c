/*
 * Wires the main window to sync: sync_commands makes a SyncScheduler owned by the window, shows
 * the worker's start, progress and outcome in the status bar, and adds the Sync now command. The
 * scheduler follows the window's loading, changes of the settings and account changes announced as
 * Settings data. Passwords that no secret store keeps are asked through ask_password, which a test
 * can replace with set_sync_password_prompt.
 */
#include "ui/editors/sync_feature.h"

#include "app/data_changes.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings_changes.h"
#include "ui/editors/sync_texts.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>

namespace pinvara {

namespace {

// Empty unless a test sets it; while empty, ask_password shows its dialog.
SyncScheduler::PasswordPrompt g_prompt;

std::optional<QString> ask_password(QWidget* parent, const QString& account)
{
    if (g_prompt)
        return g_prompt(account);
    bool ok = false;
    const QString password =
        QInputDialog::getText(parent, lang(QStringLiteral("sync_password_title")),
                              lang_with_value(QStringLiteral("sync_no_secret_store"), account),
                              QLineEdit::Password, QString(), &ok);
    // Cancel gives nullopt; OK with an empty box gives an empty string, which the scheduler also
    // counts as declined.
    if (!ok)
        return std::nullopt;
    return password;
}

void report(Form0& window, const SyncOutcome& outcome)
{
    const QString text = sync_outcome_text(outcome);
    window.setPaneText(StatusPane::Work, text);
    if (outcome.ok()) {
        log(QStringLiteral("Sincronizare: ") + text);
        return;
    }
    // The detail names the request and the server's status, never the password.
    QString detail = outcome.databaseError.isEmpty() ? outcome.summary.databaseError : outcome.databaseError;
    if (detail.isEmpty())
        detail = outcome.passwordErrorKey.isEmpty()
                     ? QString::fromLatin1(dav_error_kind_name(outcome.summary.error.kind)) +
                           QStringLiteral(": ") + outcome.summary.error.detail
                     : outcome.passwordErrorDetail;
    log(log_line(QStringLiteral("Sincronizarea contului '") + outcome.failedAccount +
                 QStringLiteral("' a esuat: ") + detail));
    // A schedule's failure only leaves its text: a box every quarter of an hour would stand in the way.
    if (outcome.trigger == SyncTrigger::OnDemand && outcome.summary.error.kind != DavErrorKind::Cancelled)
        MessageBox::critical(&window, text);
}

QList<Command> sync_commands(FeatureWindow& feature)
{
    Form0* window = &feature.mainWindow();
    // Parented to the window, so the window owns and deletes it; sync_scheduler finds it through
    // the object name set next.
    auto* scheduler =
        new SyncScheduler([window](const QString& account) { return ask_password(window, account); }, window);
    scheduler->setObjectName(QStringLiteral("sync_scheduler"));
    SyncWorker* worker = &scheduler->worker();
    QObject::connect(worker, &SyncWorker::started, window, [window] {
        window->setPaneText(StatusPane::Work, lang(QStringLiteral("sync_running")));
    });
    QObject::connect(worker, &SyncWorker::progress, window,
                     [window](const QString& collection, int done, int total) {
                         window->setPaneText(StatusPane::Work, sync_progress_text(collection, done, total));
                     });
    QObject::connect(scheduler, &SyncScheduler::finished, window,
                     [window](const SyncOutcome& outcome) { report(*window, outcome); });
    QObject::connect(window, &Form0::loaded, scheduler, [scheduler] { scheduler->sessionStarted(); });
    QObject::connect(&settings_changes(), &SettingsChanges::changed, scheduler,
                     [scheduler] { scheduler->applySettings(); });
    // Accounts are saved and removed in the options; they announce it as a change of the settings.
    QObject::connect(&data_changes(), &DataChanges::changed, scheduler, [scheduler, window](DataKinds kinds) {
        if (kinds & DataKind::Settings) {
            scheduler->refreshAccounts();
            // The enabled state of Sync now depends on hasAccount, so it is checked again after
            // the accounts are read.
            window->updateCommandStates();
        }
    });
    // The command's lambdas may outlive the scheduler; the QPointer turns into null once it is
    // deleted, and both checks below rely on that.
    const QPointer<SyncScheduler> guarded(scheduler);
    return {
        {.id = cmd::SyncNow,
         .caption = "sync_now",
         .icon = "glob.ico",
         .menu = {Menu::File, 220},
         .run =
             [guarded] {
                 if (guarded)
                     guarded->syncNow();
             },
         .enabled = [guarded] { return guarded && guarded->hasAccount(); }},
    };
}

} // namespace

void install_sync_feature()
{
    add_window_feature(sync_commands);
}

SyncScheduler* sync_scheduler(Form0& window)
{
    // Only direct children are searched, which matches the scheduler being created with the window
    // as its parent.
    return window.findChild<SyncScheduler*>(QStringLiteral("sync_scheduler"), Qt::FindDirectChildrenOnly);
}

void set_sync_password_prompt(SyncScheduler::PasswordPrompt prompt)
{
    g_prompt = std::move(prompt);
}

} // namespace pinvara
