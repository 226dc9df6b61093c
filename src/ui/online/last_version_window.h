#pragma once

#include <QDialog>
#include <QUrl>

namespace pinvara {

// Says that a newer version is on the site: the newest and the running version, and a button to
// download it, which first warns to back up and close the program, then opens the download page.
class LastVersionWindow : public QDialog {
    Q_OBJECT
public:
    LastVersionWindow(const QString& latest, const QString& running, const QUrl& download,
                      QWidget* parent = nullptr);

    void download();

private:
    QUrl download_;
};

} // namespace pinvara
