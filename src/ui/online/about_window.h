#pragma once

#include <QDialog>

class QLabel;

namespace pinvara {

// The about window: the version, how long the program has been used and how much data the user
// folder holds. The folder is measured off the UI thread; its label says so until it is done.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QString versionText() const;
    QString dataSizeText() const;
    QString usageTimeText() const;

signals:
    // The folder has been measured and the label shows the size.
    void dataSizeShown();

private:
    QLabel* version_;
    QLabel* dataSize_;
    QLabel* usage_;
};

} // namespace pinvara
