#pragma once

#include "records/sync_account.h"
#include "sync/discovery.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace pinvara {

// A new sync account: its name, server, user and password (or a command that prints it), whether
// plain HTTP is allowed; Discover finds the collections off the window's thread and proposes which
// address book and calendars carry the contacts, events, holidays and tasks; Save stores the account
// with that mapping and the password in the secret store (in memory for this session where no
// secret store runs).
class SyncAccountDialog final : public QDialog {
    Q_OBJECT
public:
    explicit SyncAccountDialog(QWidget* parent = nullptr);
    // Cancels a discovery under way and waits for it.
    ~SyncAccountDialog() override;

    // Runs the discovery; the answer comes with discoveryEnded.
    void discover();
    bool isDiscovering() const { return thread_ != nullptr; }
    // Stores the account; false (and a message) when something is missing or the save failed.
    bool save();

signals:
    void discoveryEnded(bool ok);

private:
    struct Discovery;
    void onDiscoveryDone();
    void fillMapping(const DavAccount& account, const SyncMapping& proposed);
    SyncAccountRecord accountRecord() const;
    SyncMapping chosenMapping() const;

    QLineEdit* name_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* passwordCommand_ = nullptr;
    QCheckBox* plainHttp_ = nullptr;
    QPushButton* discover_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QLabel* result_ = nullptr;
    QComboBox* contacts_ = nullptr;
    QComboBox* events_ = nullptr;
    QComboBox* holidays_ = nullptr;
    QComboBox* tasks_ = nullptr;
    QPushButton* save_ = nullptr;
    QString trustedCertificate_; // the fingerprint the user chose to trust, hex
    bool discovered_ = false;
    QThread* thread_ = nullptr;
    std::shared_ptr<Discovery> running_;
};

} // namespace pinvara
