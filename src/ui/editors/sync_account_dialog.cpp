/*
 * Collects a new sync account's server details, finds its collections on a worker thread and saves
 * the account together with the collections chosen for contacts, events, holidays and tasks.
 * discover copies the form into a shared Discovery, runs the password command and the server
 * discovery on a QThread, and onDiscoveryDone collects the answer on the window's thread and fills
 * the four lists. Only one discovery runs at a time, tracked by thread_ and running_. save refuses
 * until a discovery has succeeded since the server or user last changed, then stores the record,
 * the mapping and the password, in that order.
 */
#include "ui/editors/sync_account_dialog.h"

#include "app/data_changes.h"
#include "core/language.h"
#include "core/log.h"
#include "store/connection.h"
#include "sync/sync_password.h"
#include "sync/sync_run.h"
#include "ui/editors/dav_cancel_slot.h"
#include "ui/editors/sync_texts.h"
#include "ui/editors/sync_worker.h"
#include "ui/main/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace pinvara {

// What a discovery takes to its thread and brings back.
struct SyncAccountDialog::Discovery {
    // Lets the destructor cancel the client the worker is using; the worker attaches its client
    // here and detaches it before the client goes away.
    DavCancelSlot slot;
    QString url;
    QString passwordCommand;
    DavClientOptions options;
    // the answer
    DavAccount account;
    SyncMapping mapping;
    DavError error;
    // A language key, set when the password command fails; the DAV fields stay at their defaults
    // then.
    QString passwordErrorKey;
};

namespace {

// Empty and off until a discovery fills it.
QComboBox* mappingList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setEnabled(false);
    return list;
}

// The display name with the path in brackets, for example "Work (/cal/work/)", or the bare path
// when the server gives no name.
QString collection_caption(const DavCollection& collection)
{
    const QString path = collection.url.path();
    return collection.displayName.isEmpty() ? path
                                            : collection.displayName + QStringLiteral(" (") + path + ')';
}

// The "not synced" entry carries an empty string, which gives an empty QUrl.
QUrl chosen(const QComboBox* list)
{
    return QUrl(list->currentData().toString());
}

} // namespace

SyncAccountDialog::SyncAccountDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sync_account_dialog"));
    setWindowTitle(lang(QStringLiteral("sync_account_title")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("tx_sync_name"));
    url_ = new QLineEdit(this);
    url_->setObjectName(QStringLiteral("tx_sync_url"));
    url_->setToolTip(lang(QStringLiteral("sync_server_tip")));
    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("tx_sync_user"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("tx_sync_password"));
    password_->setEchoMode(QLineEdit::Password);
    passwordCommand_ = new QLineEdit(this);
    passwordCommand_->setObjectName(QStringLiteral("tx_sync_password_command"));
    passwordCommand_->setToolTip(lang(QStringLiteral("sync_password_command_tip")));
    form->addRow(lang(QStringLiteral("sync_name")), name_);
    form->addRow(lang(QStringLiteral("sync_server")), url_);
    form->addRow(lang(QStringLiteral("sync_user")), user_);
    form->addRow(lang(QStringLiteral("sync_password")), password_);
    form->addRow(lang(QStringLiteral("sync_password_command")), passwordCommand_);
    plainHttp_ = new QCheckBox(lang(QStringLiteral("sync_allow_http")), this);
    plainHttp_->setObjectName(QStringLiteral("ck_sync_plain_http"));
    form->addRow(plainHttp_);
    layout->addLayout(form);

    auto* discoverRow = new QHBoxLayout;
    discover_ = new QPushButton(lang(QStringLiteral("sync_discover")), this);
    discover_->setObjectName(QStringLiteral("bt_sync_discover"));
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("pb_sync_busy"));
    busy_->setRange(0, 0); // no percentage: the number of requests is not known beforehand
    busy_->setAccessibleName(lang(QStringLiteral("sync_discovering")));
    busy_->setVisible(false);
    discoverRow->addWidget(discover_);
    discoverRow->addWidget(busy_, 1);
    layout->addLayout(discoverRow);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lb_sync_discover_result"));
    result_->setWordWrap(true);
    layout->addWidget(result_);

    auto* mapping = new QFormLayout;
    contacts_ = mappingList(this);
    contacts_->setObjectName(QStringLiteral("cb_sync_contacts"));
    events_ = mappingList(this);
    events_->setObjectName(QStringLiteral("cb_sync_events"));
    holidays_ = mappingList(this);
    holidays_->setObjectName(QStringLiteral("cb_sync_holidays"));
    tasks_ = mappingList(this);
    tasks_->setObjectName(QStringLiteral("cb_sync_tasks"));
    mapping->addRow(lang(QStringLiteral("sync_map_contacts")), contacts_);
    mapping->addRow(lang(QStringLiteral("sync_map_events")), events_);
    mapping->addRow(lang(QStringLiteral("sync_map_holidays")), holidays_);
    mapping->addRow(lang(QStringLiteral("sync_map_tasks")), tasks_);
    layout->addLayout(mapping);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    save_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save_->setObjectName(QStringLiteral("bt_salveaza"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("bt_anuleaza"));
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(discover_, &QPushButton::clicked, this, &SyncAccountDialog::discover);
    // accept closes the dialog only after a successful save; on failure save has shown its message
    // and the form stays open.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Another server or user makes the collections found a guess about someone else's.
    for (QLineEdit* box : {url_, user_})
        connect(box, &QLineEdit::textEdited, this, [this] {
            // Resetting this makes save refuse until a new discovery succeeds, and the certificate
            // trusted for the old server is dropped too.
            discovered_ = false;
            trustedCertificate_.clear();
            for (QComboBox* list : {contacts_, events_, holidays_, tasks_}) {
                list->clear();
                list->setEnabled(false);
            }
        });
}

SyncAccountDialog::~SyncAccountDialog()
{
    // The thread must not be deleted while it runs, so the destructor cancels the request under
    // way and waits before deleting it.
    if (thread_) {
        running_->slot.cancel();
        thread_->wait();
        delete thread_;
    }
}

void SyncAccountDialog::discover()
{
    // One discovery at a time; this also covers the case where discover is called again while a
    // discovery is still running.
    if (thread_)
        return;
    // Every input is copied here on the window's thread, so the worker reads only this shared
    // Discovery and never touches a widget.
    auto work = std::make_shared<Discovery>();
    work->url = url_->text().trimmed();
    work->passwordCommand = passwordCommand_->text().trimmed();
    work->options.user = user_->text().trimmed();
    work->options.password = password_->text();
    work->options.allowPlainHttp = plainHttp_->isChecked();
    work->options.trustedCertificateSha256 = trustedCertificate_.toLatin1();
    running_ = work;
    thread_ = QThread::create([work] {
        // The command is run only when the password box is empty, and it runs on the worker thread
        // so a slow command does not block the window.
        if (work->options.password.isEmpty() && !work->passwordCommand.isEmpty()) {
            const SyncPassword found = password_from_command(work->passwordCommand);
            if (!found.ok()) {
                work->passwordErrorKey = found.errorKey;
                return;
            }
            work->options.password = found.password;
        }
        DavClient client(work->options);
        // A refused attach means the slot was cancelled before the client could start, so the
        // client makes no request.
        if (!work->slot.attach(&client)) {
            work->error = {DavErrorKind::Cancelled, QStringLiteral("cancelled before the start")};
            return;
        }
        work->account = dav_discover(client, work->url);
        // The mapping is proposed only for an account that was found; its own failure lands in
        // work->error as well.
        if (work->account.ok())
            work->mapping = propose_sync_mapping(client, work->account, &work->error);
        else
            work->error = work->account.error;
        // Detached before the client is destroyed at the end of the lambda, so a later cancel does
        // not reach a dead client.
        work->slot.attach(nullptr);
    });
    thread_->setObjectName(QStringLiteral("sync_discovery"));
    // finished is emitted on the worker thread, and `this` lives on the window's thread, so the
    // slot runs later through the window's event loop.
    connect(thread_, &QThread::finished, this, &SyncAccountDialog::onDiscoveryDone);
    discover_->setEnabled(false);
    save_->setEnabled(false);
    busy_->setVisible(true);
    result_->setText(lang(QStringLiteral("sync_discovering")));
    thread_->start();
}

void SyncAccountDialog::onDiscoveryDone()
{
    // Nothing to collect when no discovery is recorded.
    if (!thread_)
        return;
    // Waits until the thread has really ended before deleting it, since finished can arrive while
    // it is still winding down.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // Empties running_ so discover can start again, while work keeps the answer alive for the rest
    // of this call.
    const std::shared_ptr<Discovery> work = std::move(running_);
    busy_->setVisible(false);
    discover_->setEnabled(true);
    save_->setEnabled(true);
    // A failed password command is reported first; no server request was made in that case.
    if (!work->passwordErrorKey.isEmpty()) {
        result_->setText(lang(work->passwordErrorKey));
        emit discoveryEnded(false);
        return;
    }
    if (!work->error.ok()) {
        log(log_line(QStringLiteral("Cautarea colectiilor a esuat: ") +
                     QString::fromLatin1(dav_error_kind_name(work->error.kind)) + QStringLiteral(": ") +
                     work->error.detail));
        result_->setText(
            lang_with_value(QStringLiteral("sync_discover_failed"), sync_error_text(work->error)));
        // A certificate no authority vouches for is trusted only when the user says so, having seen it.
        const QString fingerprint = sync_certificate_fingerprint(work->error);
        // The question is asked only for a fingerprint not trusted already, so a server that still
        // fails with the trusted certificate does not prompt again in a loop. On yes, the
        // discovery is repeated with that fingerprint, which becomes possible because thread_ has
        // just been cleared.
        if (!fingerprint.isEmpty() && fingerprint != trustedCertificate_ &&
            MessageBox::question(this, lang_with_value(QStringLiteral("sync_trust_question"), fingerprint))) {
            trustedCertificate_ = fingerprint;
            discover();
            return;
        }
        emit discoveryEnded(false);
        return;
    }
    fillMapping(work->account, work->mapping);
    discovered_ = true;
    result_->setText(lang_with_value(QStringLiteral("sync_discovered"),
                                     QString::number(work->account.collections.size())));
    emit discoveryEnded(true);
}

void SyncAccountDialog::fillMapping(const DavAccount& account, const SyncMapping& proposed)
{
    // Entry 0 is always "not synced", and only the collections that takes accepts follow it.
    const auto fill = [&account](QComboBox* list, const QUrl& choice, auto takes) {
        list->clear();
        list->addItem(lang(QStringLiteral("sync_not_synced")), QString());
        for (const DavCollection& collection : account.collections) {
            if (takes(collection))
                list->addItem(collection_caption(collection), collection.url.toString());
        }
        // findData gives -1 when the proposed collection is not among the entries, and std::max
        // turns that into 0. So a proposal the filter rejected shows as "not synced" instead of
        // leaving the list without a selection.
        const int index = choice.isEmpty() ? 0 : list->findData(choice.toString());
        list->setCurrentIndex(std::max(index, 0));
        list->setEnabled(true);
    };
    const auto addressBook = [](const DavCollection& c) { return c.kind == DavCollectionKind::AddressBook; };
    const auto calendarOf = [](const char* component) {
        return [component](const DavCollection& c) {
            return c.kind == DavCollectionKind::Calendar && c.holds(QString::fromLatin1(component));
        };
    };
    fill(contacts_, proposed.contacts, addressBook);
    fill(events_, proposed.events, calendarOf("VEVENT"));
    // Holidays draw from the same event calendars as events, so the same calendar may be chosen
    // for both.
    fill(holidays_, proposed.holidays, calendarOf("VEVENT"));
    fill(tasks_, proposed.tasks, calendarOf("VTODO"));
}

SyncAccountRecord SyncAccountDialog::accountRecord() const
{
    SyncAccountRecord account;
    account.name = name_->text().trimmed();
    account.url = url_->text().trimmed();
    account.user = user_->text().trimmed();
    account.passwordCommand = passwordCommand_->text().trimmed();
    account.allowPlainHttp = plainHttp_->isChecked();
    account.trustedCertificateSha256 = trustedCertificate_;
    return account;
}

SyncMapping SyncAccountDialog::chosenMapping() const
{
    return {chosen(contacts_), chosen(events_), chosen(holidays_), chosen(tasks_)};
}

bool SyncAccountDialog::save()
{
    const SyncAccountRecord account = accountRecord();
    // Checked before discovered_, so missing fields are reported even when no discovery was done.
    if (account.name.isEmpty() || account.url.isEmpty() || account.user.isEmpty()) {
        MessageBox::critical(this, lang(QStringLiteral("sync_fields_needed")));
        return false;
    }
    if (!discovered_) {
        MessageBox::critical(this, lang(QStringLiteral("sync_discover_first")));
        return false;
    }
    try {
        // The account and its mapping reach the database before any password is kept, so a failed
        // save leaves no password behind.
        save_sync_account(open_database(), account, chosenMapping());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la salvarea contului de sincronizare: ") +
                     QString::fromUtf8(error.what())));
        MessageBox::critical(this, lang(QStringLiteral("msg_err_salvare")));
        return false;
    }
    const QString password = password_->text();
    // A password is kept only when no command supplies it; an empty box keeps nothing.
    if (account.passwordCommand.isEmpty() && !password.isEmpty()) {
        QString detail;
        if (!secret_store_available()) {
            // Nowhere to keep it beyond this session: the next session asks again.
            sync_session_passwords().insert(account.name, password);
            log(log_line(QStringLiteral("Nu exista un depozit de secrete: parola contului '") + account.name +
                         QStringLiteral("' ramane doar in aceasta sesiune")));
        } else if (!store_password(account.name, password, &detail)) {
            // When the secret store refuses the password, it still serves this session and the
            // user is told that it was not stored.
            sync_session_passwords().insert(account.name, password);
            log(log_line(QStringLiteral("Parola nu a putut fi pastrata: ") + detail));
            MessageBox::information(this, lang(QStringLiteral("sync_password_not_stored")));
        }
    }
    // The sync feature listens for Settings changes and then reads the accounts again, which arms
    // its schedule and enables Sync now.
    announce_data_change(DataKind::Settings);
    return true;
}

} // namespace pinvara
