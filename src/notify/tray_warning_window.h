#pragma once

#include <QDialog>

class QCheckBox;

namespace pinvara {

// frm_warning: explains that closing the main window leaves the program running in the tray.
// Its box ("msg_tray_check") starts ticked when `warning_tray` is on; OK stores a changed choice.
class TrayWarningWindow : public QDialog {
    Q_OBJECT

public:
    explicit TrayWarningWindow(QWidget* parent = nullptr);

    // Shows the window when `warning_tray` is on (the main window's close); non-modal, deletes
    // itself when closed. Returns the window shown, or nullptr.
    static TrayWarningWindow* showIfWanted(QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return check_; }

    void accept() override;

private:
    QCheckBox* check_;
};

} // namespace pinvara
