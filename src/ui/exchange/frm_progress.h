#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace pinvara {

// The progress window of archive export, restore and automatic backup: a bar 0..100 and the text of
// the mode's language key with the percentage. Stays on top while the work runs.
class frm_progress : public QDialog {
    Q_OBJECT
public:
    enum Mode { ManualExport = 1, Restore = 2, AutomaticBackup = 3 };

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
