#pragma once

#include <QWidget>

class QLabel;

namespace pinvara {

// The window shown while the program starts: the title, the version and a line saying what
// start-up is doing.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    // Shows the window centred and returns once it is on screen.
    void showAndWait();
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* status_;
};

} // namespace pinvara
