#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace pinvara {

// The progress window of archive export, restore and automatic backup: a bar 0..100 and the text of
// the mode's language key with the percentage. Stays on top while the work runs. While the splash
// window is up (an automatic backup at start, the first run's sample data) the text goes to the
// splash window's line instead, and this window is not shown.
class frm_progress : public QDialog {
    Q_OBJECT
public:
    enum Mode { ManualExport = 1, Restore = 2, AutomaticBackup = 3, SplashBackup = 4, SplashSample = 5 };

    // The automatic backup's mode: on the splash window while one is open.
    static Mode automaticBackupMode();
    // Whether the mode shows this window (modes 4 and 5 write on the splash window).
    bool showsWindow() const { return mode_ <= AutomaticBackup; }

    explicit frm_progress(Mode mode, QWidget* parent = nullptr);

    void setPercent(int percent);
    int percent() const;
    QString text() const;

private:
    Mode mode_;
    QProgressBar* bar_;
    QLabel* label_;
};

} // namespace pinvara
