#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace pinvara {

// The options dialog's sync tab: the accounts (added and removed at once, each with its own
// window) and the schedule, whose two controls the dialog saves with the other settings.
class SyncOptionsPage final : public QWidget {
    Q_OBJECT
public:
    explicit SyncOptionsPage(QWidget* parent = nullptr);

    QComboBox* minutes() const { return minutes_; }
    QCheckBox* atStart() const { return atStart_; }
    // Reads the accounts again into the list.
    void loadAccounts();
    // Opens the new-account window (not modal: it is found among the page's children).
    void addAccount();
    // Asks, then forgets the selected account and its stored password; the local data stays.
    void removeSelected();

private:
    QListWidget* accounts_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* minutes_ = nullptr;
    QCheckBox* atStart_ = nullptr;
};

} // namespace pinvara
