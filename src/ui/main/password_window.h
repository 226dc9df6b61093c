#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pinvara {

// Asks for the user password. It accepts as soon as the typed text is the password (there is no
// confirm button); cancel closes it. Checking a hash takes a fraction of a second, so it runs off
// the UI thread, one check at a time, and only the newest text counts.
class PasswordWindow : public QWidget {
    Q_OBJECT
public:
    // stored: the stored form of the password (settings().user_password when empty).
    explicit PasswordWindow(QWidget* parent = nullptr, const QString& stored = QString());
    ~PasswordWindow() override;

    // Empties the text box and shows the window in front.
    void ask();
    bool isChecking() const { return checking_; }

signals:
    void accepted();
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void textTyped(const QString& text);
    void startCheck(const QString& text);
    void checkDone(quint64 generation, bool matches);

    QString stored_;
    QLabel* label_;
    QLineEdit* input_;
    QPushButton* cancel_;
    quint64 generation_ = 0; // of the newest text typed
    bool checking_ = false;
    bool waiting_ = false; // a newer text waits for the running check to end
    bool done_ = false;
};

} // namespace pinvara
