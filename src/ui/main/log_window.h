#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace pinvara {

// frm_log: shows every log line as it is written, when the "log" folder beside the program exists.
class LogWindow : public QWidget {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);
    void appendLine(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* text_;
};

} // namespace pinvara
