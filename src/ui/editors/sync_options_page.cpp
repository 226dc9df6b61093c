/*
 * Shows the sync accounts in the options dialog and lets them be added or removed; the change
 * reaches the database at once. addAccount opens a SyncAccountDialog and reloads the list when it
 * is accepted. removeSelected deletes the account, forgets its passwords and announces a Settings
 * change. The interval and at-start controls are only built here; other code reads them through
 * minutes and atStart.
 */
#include "ui/editors/sync_options_page.h"

#include "app/data_changes.h"
#include "core/language.h"
#include "core/log.h"
#include "records/sync_account.h"
#include "store/connection.h"
#include "sync/sync_password.h"
#include "ui/editors/sync_account_dialog.h"
#include "ui/editors/sync_worker.h"
#include "ui/main/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinvara {

SyncOptionsPage::SyncOptionsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sync_options_page"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(lang(QStringLiteral("sync_accounts")), this);
    accounts_ = new QListWidget(this);
    accounts_->setObjectName(QStringLiteral("lst_sync_accounts"));
    caption->setBuddy(accounts_);
    accounts_->setAccessibleName(caption->text());
    layout->addWidget(caption);
    layout->addWidget(accounts_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(lang(QStringLiteral("sync_add")), this);
    add->setObjectName(QStringLiteral("bt_sync_add"));
    remove_ = new QPushButton(lang(QStringLiteral("sync_remove")), this);
    remove_->setObjectName(QStringLiteral("bt_sync_remove"));
    buttons->addWidget(add);
    buttons->addWidget(remove_);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* every = new QHBoxLayout;
    auto* before = new QLabel(lang(QStringLiteral("sync_every")), this);
    minutes_ = new QComboBox(this);
    minutes_->setObjectName(QStringLiteral("cb_sync_minutes"));
    // The interval choices in minutes; 0 makes the scheduler stop its timer, which leaves only the
    // at-start run and Sync now.
    for (int minutes : {0, 5, 10, 15, 30, 60, 120, 240})
        minutes_->addItem(QString::number(minutes));
    before->setBuddy(minutes_);
    auto* after = new QLabel(lang(QStringLiteral("sync_minutes")), this);
    minutes_->setAccessibleName(before->text() + QLatin1Char(' ') + after->text());
    every->addWidget(before);
    every->addWidget(minutes_);
    every->addWidget(after);
    every->addStretch();
    layout->addLayout(every);
    atStart_ = new QCheckBox(lang(QStringLiteral("sync_at_start")), this);
    atStart_->setObjectName(QStringLiteral("ck_sync_at_start"));
    layout->addWidget(atStart_);
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &SyncOptionsPage::addAccount);
    connect(remove_, &QPushButton::clicked, this, &SyncOptionsPage::removeSelected);
    connect(accounts_, &QListWidget::currentRowChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0); });
    loadAccounts();
}

void SyncOptionsPage::loadAccounts()
{
    accounts_->clear();
    try {
        // A failed read is only logged and leaves the list empty, so the page still opens.
        for (const SyncAccountRecord& account : read_sync_accounts(open_database())) {
            auto* item = new QListWidgetItem(account.name + QStringLiteral(" — ") + account.user +
                                                 QLatin1Char('@') + account.url,
                                             accounts_);
            // The shown text joins name, user and server, so the name is kept apart for removal.
            item->setData(Qt::UserRole, account.name);
        }
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea conturilor de sincronizare: ") +
                     QString::fromUtf8(error.what())));
    }
    // clear leaves no current row, so Remove stays off until an account is selected.
    remove_->setEnabled(accounts_->currentRow() >= 0);
}

void SyncOptionsPage::addAccount()
{
    auto* dialog = new SyncAccountDialog(this);
    // The dialog deletes itself once closed, whichever button closed it.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // Only an accepted dialog has saved an account, so only then is the list read again.
    connect(dialog, &QDialog::accepted, this, &SyncOptionsPage::loadAccounts);
    dialog->open();
}

void SyncOptionsPage::removeSelected()
{
    const QListWidgetItem* item = accounts_->currentItem();
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    if (!MessageBox::question(this, lang_with_value(QStringLiteral("sync_remove_question"), name)))
        return;
    try {
        // The database goes first; if it fails, the stored password is kept and nothing else
        // changes.
        remove_sync_account(open_database(), name);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la stergerea contului de sincronizare: ") +
                     QString::fromUtf8(error.what())));
        MessageBox::critical(this, lang(QStringLiteral("err_stergere_nereusita")));
        return;
    }
    // Both the secret store entry and this session's copy are dropped, so a later account with the
    // same name does not pick up the old password.
    forget_stored_password(name);
    sync_session_passwords().remove(name);
    // Lets the scheduler find out whether any account is left and stop its timer when none is.
    announce_data_change(DataKind::Settings);
    loadAccounts();
}

} // namespace pinvara
