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
    ~SplashWindow() override;
    // Shows the window centred and returns once it is on screen.
    void showAndWait();
    void setText(const QString& text);
    QString text() const;

    // Shows what start-up is doing on the splash window while one is open (drawing the calendar,
    // building the lists); nothing happens once it is gone.
    static void showStep(const QString& text);
    // The open splash window, or nullptr.
    static SplashWindow* current();

private:
    QLabel* status_;
};

} // namespace pinvara
