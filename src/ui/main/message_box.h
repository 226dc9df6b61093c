#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace pinvara {

// The one routine that shows every message and question: the text framed by one leading and two
// trailing line breaks, the buttons and icon style, a caption, and optionally a picture from the
// icon folder ("48_trash.ico") shown in place of the standard icon.
// Tests answer in advance with setNextAnswer; the box is then not shown.
class MessageBox {
public:
    static QMessageBox::StandardButton show(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::Icon icon = QMessageBox::Information,
                                            const QString& caption = QString(),
                                            const QString& picture = QString());
    // Shorthands for the usual shapes.
    static void information(QWidget* parent, const QString& text);
    static void critical(QWidget* parent, const QString& text);
    static bool question(QWidget* parent, const QString& text, const QString& picture = QString());
    // The same kind of question without waiting for the answer: the event loop goes on, and
    // `answered` gets the button once the user has chosen (at once for an answer given in advance).
    static void ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                    QMessageBox::Icon icon, QMessageBox::StandardButton defaultButton,
                    std::function<void(QMessageBox::StandardButton)> answered);

    // Test seam: the next call returns this answer without showing anything. Answers given in
    // advance are used in the order they were given.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // The text of the last message shown or answered (tests).
    static QString lastText();
    // The default button the last question asked for (NoButton: the style's choice) (tests).
    static QMessageBox::StandardButton lastDefaultButton();
};

} // namespace pinvara
