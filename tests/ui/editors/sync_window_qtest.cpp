// Sync in the window, against a real server on this machine: the accounts tab saves an account with
// the mapping the user chose, the command follows whether an account exists, the worker syncs off
// the window's thread and the lists follow, and the schedule arms its timer from the settings.
#include "options_window_fixture.h"

#include "app/data_changes.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "notify/tray_icon.h"
#include "records/sync_account.h"
#include "store/connection.h"
#include "support/radicale_server.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/scripted_server.h"
#include "sync/sync_password.h"
#include "ui/editors/frm_optiuni.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/sync_account_dialog.h"
#include "ui/editors/sync_feature.h"
#include "ui/editors/sync_options_page.h"
#include "ui/editors/sync_texts.h"
#include "ui/main/command_table.h"
#include "ui/main/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Finds a control by object name and stops the whole run with qFatal when it is missing. A renamed
// control then fails loudly instead of crashing on a null pointer.
template <typename T> T* child(QObject* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// A minimal vCard 3.0 with CRLF line ends. The name fills both FN and the family part of N; for
// example, card("Ana", "Ana") gives FN:Ana and N:Ana;;;;.
QByteArray card(const QString& uid, const QString& name)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nN:%2;;;;\r\nEND:VCARD\r\n")
        .arg(uid, name)
        .toUtf8();
}

// The roles each collection of a saved account carries, by the collection's path.
QMap<QString, unsigned> roles_by_path(const SyncAccountRecord& account)
{
    // Several records may share one path, so their roles are ORed together. For example, an events
    // record and a tasks record on one calendar give kSyncEvents | kSyncTasks for that path.
    QMap<QString, unsigned> roles;
    for (const SyncCollectionRecord& collection : account.collections)
        roles[collection.url.path()] |= collection.roles;
    return roles;
}

// Emits aboutToShow first so the tray menu's entries are brought up to date, as before a real
// show. Then it matches the entry whose data holds the command id, or returns null.
QAction* tray_entry(Form0& window, int id)
{
    emit window.trayIcon()->menu()->aboutToShow();
    for (QAction* action : window.trayIcon()->menu()->actions()) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

} // namespace

class SyncWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The features are installed and the settings tool is pointed at the temporary keyfile before
    // any window exists. The local server starts once for all tests, and why receives the reason
    // if it cannot start.
    void initTestCase()
    {
        install_options_feature();
        install_sync_feature();
        use_gnome_keyfile_settings(config_.path());
        QString why;
        QVERIFY2(server_.start(&why), qPrintable(why));
    }
    // Each test gets a fresh user and window fixture and default settings saved to disk. The
    // default is what gives the 15-minute schedule the options test expects. Session passwords and
    // the password prompt from an earlier test are cleared.
    void init()
    {
        fixture_ = std::make_unique<OptionsWindowFixture>();
        write_default_settings();
        read_settings();
        // The user folder comes from the fixture's environment, so the fixture has to exist before
        // the settings are written.
        settings().user_dir = fixture_->env.userDir();
        settings().wallpaper = false;
        // No sync at the window's start unless a test asks for one.
        settings().sync_at_start = false;
        save_settings_record();
        sync_session_passwords().clear();
        set_sync_password_prompt({});
    }
    // Resetting the fixture destroys the window and restores the Form0 hooks it replaced.
    void cleanup() { fixture_.reset(); }
    void cleanupTestCase() { server_.stop(); }

    void the_tab_discovers_and_saves_an_account_with_the_chosen_mapping();
    void removing_an_account_asks_and_forgets_it();
    void a_certificate_no_authority_vouches_for_is_trusted_only_when_the_user_says_so();
    void the_command_is_enabled_only_while_an_account_exists();
    void the_worker_syncs_and_the_lists_follow();
    void a_request_during_a_run_is_remembered_once();
    void cancel_ends_a_run_that_waits_on_a_silent_server();
    void the_end_of_the_program_cancels_and_joins_a_run();
    void only_a_failure_the_user_asked_for_shows_a_message_data();
    void only_a_failure_the_user_asked_for_shows_a_message();
    void a_password_no_store_keeps_is_asked_and_the_run_repeated();
    void the_schedule_arms_a_timer_of_the_chosen_minutes_data();
    void the_schedule_arms_a_timer_of_the_chosen_minutes();
    void the_options_dialog_saves_the_schedule();
    void the_start_syncs_when_the_setting_says_so_data();
    void the_start_syncs_when_the_setting_says_so();
    void failure_texts_name_what_went_wrong_data();
    void failure_texts_name_what_went_wrong();
    void the_summary_counts_both_directions();

private:
    // An account whose address book is at `url`, with its password for this session.
    void saveAccountAt(const QString& name, const QUrl& url)
    {
        // The mapping sends only contacts to url and leaves the other roles empty. The password
        // goes into the session map, so a run needs neither a prompt nor a secret store.
        SyncAccountRecord account;
        account.name = name;
        account.url = url.toString();
        account.user = QStringLiteral("tester");
        save_sync_account(open_database(), account, SyncMapping{url, {}, {}, {}});
        sync_session_passwords().insert(name, QStringLiteral("secret"));
    }
    // An account on the test server, saved straight into the database with the proposed mapping.
    SyncAccountRecord saveAccount(const QString& name, SyncMapping* mapping = nullptr)
    {
        // Runs real discovery and the mapping proposal against the local server. A failure stops
        // the run with qFatal because every caller needs a working account.
        DavClientOptions options;
        options.user = RadicaleServer::user();
        options.password = RadicaleServer::password();
        DavClient client(options);
        DavAccount discovered = dav_discover(client, server_.url().toString());
        if (!discovered.ok())
            qFatal("discovery failed: %s", qPrintable(discovered.error.detail));
        DavError error;
        const SyncMapping proposed = propose_sync_mapping(client, discovered, &error);
        if (!error.ok())
            qFatal("no mapping: %s", qPrintable(error.detail));
        SyncAccountRecord account;
        account.name = name;
        account.url = server_.url().toString();
        account.user = RadicaleServer::user();
        // A command prints the password: the test does not depend on a secret store.
        account.passwordCommand = QStringLiteral("echo ") + RadicaleServer::password();
        save_sync_account(open_database(), account, proposed);
        if (mapping)
            *mapping = proposed;
        // Returns the account as read back from the database, so its collections are the stored
        // ones.
        return *read_sync_account(open_database(), name);
    }
    SyncOptionsPage* openSyncTab()
    {
        // Reuses a window a test already made, otherwise creates and loads one. The options
        // command opens the dialog as the window's child, where findChild can reach it.
        Form0& window = fixture_->window ? *fixture_->window : fixture_->createAndLoad();
        window.execute(cmd::Options);
        auto* dialog = window.findChild<frm_optiuni*>();
        if (!dialog)
            qFatal("the options dialog did not open");
        auto* page = dialog->findChild<SyncOptionsPage*>();
        dialog->findChild<QTabWidget*>()->setCurrentWidget(page);
        return page;
    }

    std::unique_ptr<OptionsWindowFixture> fixture_;
    QTemporaryDir config_;
    RadicaleServer server_;
};

void SyncWindowTest::the_tab_discovers_and_saves_an_account_with_the_chosen_mapping()
{
    SyncOptionsPage* page = openSyncTab();
    QCOMPARE(child<QListWidget>(page, "lst_sync_accounts")->count(), 0);
    child<QPushButton>(page, "bt_sync_add")->click();
    auto* dialog = page->findChild<SyncAccountDialog*>();
    QVERIFY(dialog);
    QTest::keyClicks(child<QLineEdit>(dialog, "tx_sync_name"), "home");
    QTest::keyClicks(child<QLineEdit>(dialog, "tx_sync_url"), server_.url().toString());
    QTest::keyClicks(child<QLineEdit>(dialog, "tx_sync_user"), RadicaleServer::user());
    QTest::keyClicks(child<QLineEdit>(dialog, "tx_sync_password"), RadicaleServer::password());
    // Saving before the collections are known stores nothing.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    child<QPushButton>(dialog, "bt_salveaza")->click();
    QVERIFY(read_sync_accounts(open_database()).isEmpty());

    // The spy is made before the click so an early discoveryEnded is not missed.
    QSignalSpy ended(dialog, &SyncAccountDialog::discoveryEnded);
    child<QPushButton>(dialog, "bt_sync_discover")->click();
    // The discovery runs off the window's thread: the dialog answers while it runs.
    QVERIFY(dialog->isDiscovering());
    QVERIFY(child<QProgressBar>(dialog, "pb_sync_busy")->isVisibleTo(dialog));
    QVERIFY(ended.wait(30'000));
    // The first argument of the first emission tells whether discovery succeeded.
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(!child<QProgressBar>(dialog, "pb_sync_busy")->isVisibleTo(dialog));

    auto* contacts = child<QComboBox>(dialog, "cb_sync_contacts");
    auto* events = child<QComboBox>(dialog, "cb_sync_events");
    auto* holidays = child<QComboBox>(dialog, "cb_sync_holidays");
    auto* tasks = child<QComboBox>(dialog, "cb_sync_tasks");
    // The proposal is selected; "not synced" is always offered first.
    for (QComboBox* list : {contacts, events, holidays, tasks}) {
        QVERIFY(list->isEnabled());
        QCOMPARE(list->itemText(0), lang("sync_not_synced"));
        QVERIFY2(!list->currentData().toString().isEmpty(), qPrintable(list->objectName()));
    }
    // The proposed paths are kept before saving so the stored roles can be matched against them.
    const QString contactsPath = QUrl(contacts->currentData().toString()).path();
    const QString eventsPath = QUrl(events->currentData().toString()).path();
    const QString tasksPath = QUrl(tasks->currentData().toString()).path();
    // The user keeps the holidays off the server.
    holidays->setCurrentIndex(0);

    QSignalSpy closed(dialog, &QObject::destroyed);
    child<QPushButton>(dialog, "bt_salveaza")->click();
    QVERIFY(closed.wait(5000));

    const QList<SyncAccountRecord> saved = read_sync_accounts(open_database());
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().name, QStringLiteral("home"));
    QCOMPARE(saved.first().user, RadicaleServer::user());
    QCOMPARE(saved.first().url, server_.url().toString());
    // The typed password is kept apart from the account, so no password command is stored.
    QVERIFY(saved.first().passwordCommand.isEmpty());
    const QMap<QString, unsigned> roles = roles_by_path(saved.first());
    // The contacts collection must carry contacts alone, hence an exact compare. Events and tasks
    // are tested with & because one collection may carry several roles.
    QCOMPARE(roles.value(contactsPath), unsigned(kSyncContacts));
    QVERIFY(roles.value(eventsPath) & kSyncEvents);
    QVERIFY(roles.value(tasksPath) & kSyncTasks);
    // ORing the roles of every collection shows that none carries holidays, since the user set
    // them to "not synced".
    unsigned all = 0;
    for (unsigned bits : roles)
        all |= bits;
    QCOMPARE(all & kSyncHolidays, 0u);
    // The password is never in the account: the secret store keeps it, or this session's memory.
    if (secret_store_available())
        QCOMPARE(read_stored_password("home").password, RadicaleServer::password());
    else
        QCOMPARE(sync_session_passwords().value("home"), RadicaleServer::password());
    // The list shows the new account at once.
    QCOMPARE(child<QListWidget>(page, "lst_sync_accounts")->count(), 1);
    // Removes the stored password so later tests do not find it.
    forget_stored_password("home");
}

void SyncWindowTest::removing_an_account_asks_and_forgets_it()
{
    saveAccount("work");
    SyncOptionsPage* page = openSyncTab();
    auto* list = child<QListWidget>(page, "lst_sync_accounts");
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    // Answering No keeps the account, and the question must name it.
    MessageBox::setNextAnswer(QMessageBox::No);
    child<QPushButton>(page, "bt_sync_remove")->click();
    QCOMPARE(read_sync_accounts(open_database()).size(), 1);
    QVERIFY(MessageBox::lastText().contains("work"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    child<QPushButton>(page, "bt_sync_remove")->click();
    QVERIFY(read_sync_accounts(open_database()).isEmpty());
    QCOMPARE(list->count(), 0);
}

void SyncWindowTest::a_certificate_no_authority_vouches_for_is_trusted_only_when_the_user_says_so()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend here");
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    QVERIFY(openssl.waitForFinished(30'000));
    QCOMPARE(openssl.exitCode(), 0);
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir.filePath("cert.pem"));
    QCOMPARE(certs.size(), 1);
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    auto* tls = new QSslServer;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certs.first());
    config.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    tls->setSslConfiguration(config);
    ScriptedServer server(tls);
    QVERIFY(server.listen());
    // Past the certificate, the server refuses the password: enough to see that a request came through.
    server.setScript(
        [](const Request&, QTcpSocket* socket) { socket->write(answer(401, "Unauthorized", "")); });
    // The SHA-256 digest in upper-case hex pairs joined by colons, the form the dialog shows to
    // the user.
    const QString fingerprint =
        QString::fromLatin1(certs.first().digest(QCryptographicHash::Sha256).toHex(':')).toUpper();

    SyncAccountDialog dialog;
    QTest::keyClicks(child<QLineEdit>(&dialog, "tx_sync_url"), server.url("/", "https").toString());
    QTest::keyClicks(child<QLineEdit>(&dialog, "tx_sync_user"), "tester");
    QTest::keyClicks(child<QLineEdit>(&dialog, "tx_sync_password"), "secret");
    QSignalSpy ended(&dialog, &SyncAccountDialog::discoveryEnded);

    // Refused: nothing reaches the server, and the fingerprint was shown.
    MessageBox::setNextAnswer(QMessageBox::No);
    // With No preloaded for the trust question, discovery ends in failure before any request is
    // sent. The message and the result label both carry the fingerprint.
    dialog.discover();
    QVERIFY(ended.wait(30'000));
    QCOMPARE(ended.takeFirst().first().toBool(), false);
    QVERIFY2(MessageBox::lastText().contains(fingerprint), qPrintable(MessageBox::lastText()));
    QVERIFY(server.requests().isEmpty());
    QVERIFY(
        child<QLabel>(&dialog, "lb_sync_discover_result")->text().contains(fingerprint, Qt::CaseInsensitive));

    // Trusted: the discovery runs again at once with that certificate, and the server is reached.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // With Yes, the certificate is trusted and a request reaches the server. The server's 401
    // makes the result the refused-password text.
    dialog.discover();
    QVERIFY(ended.wait(30'000));
    QVERIFY(!dialog.isDiscovering());
    QVERIFY(!server.requests().isEmpty());
    // section('*', 0, 0) keeps the text before the first '*' place, which does not depend on the
    // value filled in.
    QVERIFY2(child<QLabel>(&dialog, "lb_sync_discover_result")
                 ->text()
                 .contains(lang("sync_err_parola").section('*', 0, 0)),
             qPrintable(child<QLabel>(&dialog, "lb_sync_discover_result")->text()));
}

void SyncWindowTest::the_command_is_enabled_only_while_an_account_exists()
{
    Form0& window = fixture_->createAndLoad();
    QVERIFY(window.commands().contains(cmd::SyncNow));
    QVERIFY(!window.isCommandEnabled(cmd::SyncNow));
    // Without an account, both the command and its tray entry are disabled, and executing the
    // command starts no run.
    QVERIFY(!tray_entry(window, kTraySyncNow)->isEnabled());
    window.execute(cmd::SyncNow);
    QVERIFY(!sync_scheduler(window)->worker().isRunning());

    saveAccount("home");
    // The options announce an account as a change of the settings; the command follows.
    announce_data_change(DataKind::Settings);
    // flush delivers the announced change at once instead of on a later turn of the event loop.
    data_changes().flush();
    QVERIFY(window.isCommandEnabled(cmd::SyncNow));
    QVERIFY(tray_entry(window, kTraySyncNow)->isEnabled());

    remove_sync_account(open_database(), "home");
    announce_data_change(DataKind::Settings);
    data_changes().flush();
    QVERIFY(!window.isCommandEnabled(cmd::SyncNow));
}

void SyncWindowTest::the_worker_syncs_and_the_lists_follow()
{
    SyncMapping mapping;
    saveAccount("home", &mapping);
    DavClientOptions options;
    options.user = RadicaleServer::user();
    options.password = RadicaleServer::password();
    DavClient client(options);
    // Two new cards are put on the server before the window exists. The run must then bring
    // exactly 2 additions here and send nothing to the server.
    for (const QString& name : {QStringLiteral("Ana"), QStringLiteral("Bogdan")})
        QVERIFY(client.putNew(mapping.contacts.resolved(QUrl(name + ".vcf")), card(name, name), "text/vcard")
                    .ok());

    Form0& window = fixture_->createAndLoad();
    SyncScheduler* scheduler = sync_scheduler(window);
    QVERIFY(scheduler->hasAccount());
    QSignalSpy finished(&scheduler->worker(), &SyncWorker::finished);
    QSignalSpy announced(&data_changes(), &DataChanges::changed);
    window.execute(cmd::SyncNow);
    QVERIFY(scheduler->worker().isRunning());
    QVERIFY(finished.wait(60'000));
    const auto outcome = finished.first().first().value<SyncOutcome>();
    QVERIFY2(outcome.ok(), qPrintable(sync_outcome_text(outcome)));
    QCOMPARE(outcome.summary.toHere.added, 2);
    QCOMPARE(outcome.summary.toServer.total(), 0);
    QVERIFY(outcome.summary.changedRoles & kSyncContacts);
    // The readers hear of the contacts once the run ended.
    QTRY_VERIFY(!announced.isEmpty());
    DataKinds heard;
    // Every announced set of data kinds is ORed together. Contacts must be among them, whichever
    // call carried them.
    for (const QList<QVariant>& call : announced)
        heard |= call.first().value<DataKinds>();
    QVERIFY(heard & DataKind::Contacts);
    QCOMPARE(window.paneText(StatusPane::Work), sync_outcome_text(outcome));
    QVERIFY(window.paneText(StatusPane::Work).contains("2"));
}

void SyncWindowTest::a_request_during_a_run_is_remembered_once()
{
    saveAccount("home");
    SyncWorker worker;
    QSignalSpy finished(&worker, &SyncWorker::finished);
    // The first request starts a run. The three made while it runs fold into one pending request,
    // and the OnDemand among them decides that request's trigger.
    worker.request(SyncTrigger::Scheduled);
    QVERIFY(worker.isRunning());
    worker.request(SyncTrigger::Scheduled);
    worker.request(SyncTrigger::OnDemand);
    worker.request(SyncTrigger::Scheduled);
    QVERIFY(worker.hasPendingRequest());
    QVERIFY(finished.wait(60'000));
    // The remembered run starts as the first ends, answering the user who asked.
    QVERIFY(worker.isRunning());
    QVERIFY(!worker.hasPendingRequest());
    QVERIFY(finished.wait(60'000));
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(1).first().value<SyncOutcome>().trigger, SyncTrigger::OnDemand);
    // No third run follows within 500 ms.
    QVERIFY(!finished.wait(500));
    QVERIFY(!worker.isRunning());
}

void SyncWindowTest::cancel_ends_a_run_that_waits_on_a_silent_server()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    // The server accepts connections but never answers, so the run waits on the network.
    server.setScript([](const Request&, QTcpSocket*) {}); // never answers
    saveAccountAt("silent", server.url("/tester/book/"));
    SyncWorker worker;
    QSignalSpy finished(&worker, &SyncWorker::finished);
    worker.request(SyncTrigger::OnDemand);
    // Cancelling only after a request has arrived makes sure the cancel hits a run that is
    // waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 10'000);
    worker.cancel();
    // Well before the client's own idle limit (30 s) gives up.
    QVERIFY(finished.wait(10'000));
    const auto outcome = finished.first().first().value<SyncOutcome>();
    // The outcome names the cancel as the error and the account that was running as the failed
    // one.
    QCOMPARE(dav_error_kind_name(outcome.summary.error.kind), "cancelled");
    QCOMPARE(outcome.failedAccount, QStringLiteral("silent"));
    QVERIFY(!worker.isRunning());
}

void SyncWindowTest::the_end_of_the_program_cancels_and_joins_a_run()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    server.setScript([](const Request&, QTcpSocket*) {}); // never answers
    saveAccountAt("silent", server.url("/tester/book/"));
    SyncWorker worker;
    QSignalSpy finished(&worker, &SyncWorker::finished);
    worker.request(SyncTrigger::Scheduled);
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 10'000);
    worker.request(SyncTrigger::OnDemand); // remembered, and dropped by the end
    // What QCoreApplication::quit() says to everyone before the loop ends.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    QVERIFY(!worker.isRunning());
    QVERIFY(!worker.hasPendingRequest());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dav_error_kind_name(finished.first().first().value<SyncOutcome>().summary.error.kind),
             "cancelled");
}

void SyncWindowTest::only_a_failure_the_user_asked_for_shows_a_message_data()
{
    QTest::addColumn<bool>("onDemand");
    QTest::newRow("the user asked: a message") << true;
    QTest::newRow("the schedule: the status text only") << false;
}

void SyncWindowTest::only_a_failure_the_user_asked_for_shows_a_message()
{
    QFETCH(bool, onDemand);
    // A port nobody listens on any more: the connection is refused at once.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    saveAccountAt("away", QUrl(QStringLiteral("http://127.0.0.1:%1/tester/book/").arg(port)));
    Form0& window = fixture_->createAndLoad();
    SyncScheduler* scheduler = sync_scheduler(window);
    QSignalSpy finished(scheduler, &SyncScheduler::finished);
    // A known message is shown first. If a scheduled failure shows no message, lastText still
    // reads "before".
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::information(nullptr, QStringLiteral("before"));
    if (onDemand) {
        // Ok answers the failure message that a requested run shows.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::SyncNow);
    } else {
        scheduler->worker().request(SyncTrigger::Scheduled);
    }
    QVERIFY(finished.wait(30'000));
    const auto outcome = finished.first().first().value<SyncOutcome>();
    QCOMPARE(dav_error_kind_name(outcome.summary.error.kind), "unreachable");
    const QString text = window.paneText(StatusPane::Work);
    QCOMPARE(text, sync_outcome_text(outcome));
    QVERIFY(text.contains(lang("sync_err_neaccesibil").section('*', 0, 0)));
    QCOMPARE(MessageBox::lastText(), onDemand ? text : QStringLiteral("before"));
    // The log names the failed account in both cases.
    QVERIFY(fixture_->env.logText().contains("away"));
}

void SyncWindowTest::a_password_no_store_keeps_is_asked_and_the_run_repeated()
{
    if (secret_store_available())
        QSKIP("a secret store runs here: no password is asked");
    SyncAccountRecord account = saveAccount("home");
    // The password command is cleared and the account saved again with only its contacts
    // collection. This leaves no way to get the password but the prompt.
    account.passwordCommand.clear();
    SyncMapping mapping;
    for (const SyncCollectionRecord& collection : account.collections) {
        if (collection.roles & kSyncContacts)
            mapping.contacts = collection.url;
    }
    save_sync_account(open_database(), account, mapping);
    QStringList asked;
    // The prompt records each account it is asked about and answers with the server's password.
    SyncScheduler scheduler([&asked](const QString& name) -> std::optional<QString> {
        asked << name;
        return RadicaleServer::password();
    });
    QSignalSpy ended(&scheduler, &SyncScheduler::finished);
    scheduler.syncNow();
    QVERIFY(ended.wait(60'000));
    // The first run ends by listing "home" as needing a password, and the prompt was asked for it
    // once.
    QCOMPARE(ended.first().first().value<SyncOutcome>().passwordsNeeded, QStringList{"home"});
    QCOMPARE(asked, QStringList{"home"});
    // The typed password stays for the session and the run is made again with it.
    QVERIFY(ended.wait(60'000));
    const auto second = ended.at(1).first().value<SyncOutcome>();
    QVERIFY2(second.ok(), qPrintable(sync_outcome_text(second)));
    QVERIFY(second.passwordsNeeded.isEmpty());
    QCOMPARE(sync_session_passwords().value("home"), RadicaleServer::password());
    // The second run takes the password kept for the session, so the prompt is not asked again.
    QCOMPARE(asked.size(), 1);
}

void SyncWindowTest::the_schedule_arms_a_timer_of_the_chosen_minutes_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<int>("minutes");
    // Expected interval in milliseconds, minutes × 60,000; for example, 5 minutes gives 300,000.
    QTest::addColumn<int>("interval"); // milliseconds; 0: no timer
    QTest::newRow("every 15 minutes by default") << true << 15 << 15 * 60'000;
    QTest::newRow("every 5 minutes") << true << 5 << 5 * 60'000;
    QTest::newRow("every 2 hours") << true << 120 << 120 * 60'000;
    QTest::newRow("0: only on demand") << true << 0 << 0;
    // 100,000,000 minutes would be 6 × 10^12 ms, beyond an int. The interval is capped at one
    // week, 604,800,000 ms.
    QTest::newRow("a huge number is a week, no overflow") << true << 100'000'000 << 7 * 24 * 60 * 60'000;
    // Without an account no timer is armed, even with a schedule set.
    QTest::newRow("no account, no schedule") << false << 15 << 0;
}

void SyncWindowTest::the_schedule_arms_a_timer_of_the_chosen_minutes()
{
    QFETCH(bool, account);
    QFETCH(int, minutes);
    QFETCH(int, interval);
    if (account)
        saveAccount("home");
    // Set before the scheduler is built, because its timer is armed at construction, as the check
    // right after shows.
    settings().sync_minutes = minutes;
    SyncScheduler scheduler(SyncScheduler::PasswordPrompt{});
    QCOMPARE(scheduler.timer().isActive(), interval != 0);
    if (interval != 0)
        QCOMPARE(scheduler.timer().interval(), interval);
    // A run only when the timer fires: nothing ran yet.
    QVERIFY(!scheduler.worker().isRunning());
}

void SyncWindowTest::the_options_dialog_saves_the_schedule()
{
    saveAccount("home");
    SyncOptionsPage* page = openSyncTab();
    Form0& window = *fixture_->window;
    SyncScheduler* scheduler = sync_scheduler(window);
    // 15 minutes comes from the default settings that init writes.
    QCOMPARE(scheduler->timer().interval(), 15 * 60'000);
    QCOMPARE(child<QComboBox>(page, "cb_sync_minutes")->currentText(), QStringLiteral("15"));
    child<QComboBox>(page, "cb_sync_minutes")->setCurrentText(QStringLiteral("60"));
    child<QCheckBox>(page, "ck_sync_at_start")->setChecked(true);
    auto* dialog = window.findChild<frm_optiuni*>();
    QSignalSpy closed(dialog, &QObject::destroyed);
    child<QPushButton>(dialog, "bt_salveaza")->click();
    // Saving closes and destroys the dialog. The timer is re-armed at once with 60 minutes,
    // 3,600,000 ms.
    QVERIFY(closed.wait(2000));
    QCOMPARE(settings().sync_minutes, 60);
    QVERIFY(settings().sync_at_start);
    QCOMPARE(scheduler->timer().interval(), 60 * 60'000);
    // Reloading the settings from storage shows that the new schedule was written, not only
    // changed in memory.
    read_settings();
    QCOMPARE(settings().sync_minutes, 60);
}

void SyncWindowTest::the_start_syncs_when_the_setting_says_so_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("runs");
    QTest::newRow("on, with an account") << true << true << true;
    QTest::newRow("off") << false << true << false;
    QTest::newRow("on, without an account") << true << false << false;
}

void SyncWindowTest::the_start_syncs_when_the_setting_says_so()
{
    QFETCH(bool, atStart);
    QFETCH(bool, account);
    QFETCH(bool, runs);
    if (account)
        saveAccount("home");
    // Set only in memory, before the window loads and decides whether to start a run.
    settings().sync_at_start = atStart;
    Form0& window = fixture_->createAndLoad();
    SyncScheduler* scheduler = sync_scheduler(window);
    // The spy is made after the load, which is enough because a run started at the load cannot
    // finish before the event loop turns.
    QSignalSpy finished(scheduler, &SyncScheduler::finished);
    // The load has ended: a sync at start has begun by now, or never will.
    QCOMPARE(scheduler->worker().isRunning(), runs);
    if (runs) {
        QVERIFY(finished.wait(60'000));
        const auto outcome = finished.first().first().value<SyncOutcome>();
        // A run at start counts as scheduled, not on demand.
        QCOMPARE(outcome.trigger, SyncTrigger::Scheduled);
        QVERIFY2(outcome.ok(), qPrintable(sync_outcome_text(outcome)));
    }
}

void SyncWindowTest::failure_texts_name_what_went_wrong_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    // Each error kind is paired with the language key of its text.
    QTest::newRow("unreachable") << int(DavErrorKind::Unreachable) << "sync_err_neaccesibil";
    QTest::newRow("refused password") << int(DavErrorKind::AuthRefused) << "sync_err_parola";
    QTest::newRow("nonsense answer") << int(DavErrorKind::ServerNonsense) << "sync_err_aiureli";
    QTest::newRow("timeout") << int(DavErrorKind::Timeout) << "sync_err_timp";
    QTest::newRow("plain HTTP refused") << int(DavErrorKind::InsecureRefused) << "sync_err_http";
    QTest::newRow("certificate") << int(DavErrorKind::Tls) << "sync_err_certificat";
}

void SyncWindowTest::failure_texts_name_what_went_wrong()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    SyncOutcome outcome;
    // A star in a name is the name's, not a place for the next value.
    outcome.failedAccount = QStringLiteral("home*1");
    outcome.summary.error = {DavErrorKind(kind),
                             QStringLiteral("PROPFIND https://dav.example.org/x/ gave 401")};
    const QString text = sync_outcome_text(outcome);
    // "sync_failed" has two '*' places, the account name and the error text, so splitting gives
    // three parts. The expected text is parts[0] + "home*1" + parts[1] + the keyed text with the
    // detail filled in + parts[2].
    const QStringList parts = lang("sync_failed").split('*');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(text, parts[0] + "home*1" + parts[1] +
                       lang_with_value(key, "PROPFIND https://dav.example.org/x/ gave 401") + parts[2]);
    // A failure is no summary.
    QVERIFY(!text.contains(lang("sync_summary").section('*', 0, 0)));
}

void SyncWindowTest::the_summary_counts_both_directions()
{
    SyncSummary summary;
    // The three numbers are added, changed and deleted, in that order, as the expected text shows.
    summary.toHere = {1, 2, 3};
    summary.toServer = {4, 5, 6};
    summary.conflicts = QStringList{"Ana", "Bogdan"};
    QCOMPARE(
        sync_summary_text(summary),
        QStringLiteral("From the server: 1 added, 2 changed, 3 deleted; to the server: 4 added, 5 changed, 6 "
                       "deleted; 2 conflicts"));
    // A certificate no authority vouches for is named by its fingerprint.
    const QString digest = QStringLiteral("ab:").repeated(31) + QStringLiteral("cd");
    const DavError tls{DavErrorKind::Tls,
                       "The certificate is self-signed (subject \"x\", issuer \"x\", SHA-256 " + digest +
                           ")"};
    // The fingerprint is taken after "SHA-256 " and upper-cased. An error of any other kind gives
    // an empty fingerprint, even with the same text.
    QCOMPARE(sync_certificate_fingerprint(tls), digest.toUpper());
    QVERIFY(sync_certificate_fingerprint({DavErrorKind::Unreachable, "SHA-256 " + digest}).isEmpty());
}

// Creates the application object and runs the test slots, each between init and cleanup.
QTEST_MAIN(SyncWindowTest)
#include "sync_window_qtest.moc"
