/*
 * A separate top-level window with a single read-only plain-text view without line wrapping;
 * appendLine adds each entry and scrolls to it, and text returns all that is shown.
 */
#include "log_window.h"

#include "core/language.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pinvara {

LogWindow::LogWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frm_log");
    // Falls back to a fixed title when the language has no text for log_titlu.
    setWindowTitle(lang("log_titlu").isEmpty() ? QString("Pinvara log") : lang("log_titlu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("tx_log");
    text_->setReadOnly(true);
    text_->setAccessibleName(windowTitle());
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_);
    resize(640, 360);
}

void LogWindow::appendLine(const QString& text)
{
    // appendPlainText starts a new paragraph, as each entry starts a new line in the file.
    text_->appendPlainText(text);
    // Moving the cursor to the end keeps the newest line in view.
    text_->moveCursor(QTextCursor::End);
}

QString LogWindow::text() const
{
    return text_->toPlainText();
}

} // namespace pinvara
