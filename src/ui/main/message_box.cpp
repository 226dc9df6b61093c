/*
 * Shows messages and questions through one preparation routine that sets the caption, padded text,
 * translated buttons, default button and icon or own picture. Blocking calls run the box with
 * exec, while ask opens a box that deletes itself and calls back when it finishes. A queue of
 * answers given in advance is shared by all calls: while it holds answers, each call takes the
 * oldest and shows nothing. Every call first records its text and default button, so tests can
 * read what would have been shown even when it was answered in advance.
 */
#include "message_box.h"

#include "core/language.h"
#include "ui/main/icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QQueue>

namespace pinvara {

namespace {
// Answers queued by setNextAnswer, first in first out; each show or ask takes one.
QQueue<QMessageBox::StandardButton> preparedAnswers;
QString lastShownText;
// show resets this to NoButton; only ask records a default of its own.
QMessageBox::StandardButton lastDefault = QMessageBox::NoButton;

constexpr int kPictureSize = 48;

// The buttons speak the program's language, not the desktop's.
void label_buttons(QMessageBox& box)
{
    const struct {
        QMessageBox::StandardButton button;
        const char* key;
    } captions[] = {{QMessageBox::Yes, "bt_da"},
                    {QMessageBox::No, "bt_nu"},
                    {QMessageBox::Ok, "bt_ok"},
                    {QMessageBox::Cancel, "bt_anuleaza"}};
    // A button the box lacks is skipped, and so is a key with no translation, which leaves Qt's
    // own caption.
    for (const auto& caption : captions) {
        QAbstractButton* button = box.button(caption.button);
        const QString text = lang(QString::fromLatin1(caption.key));
        if (button && !text.isEmpty())
            button->setText(text);
    }
}

// An empty caption falls back to the application's display name, and to the program's name when
// that is empty too.
QString captionOr(const QString& caption)
{
    if (!caption.isEmpty())
        return caption;
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Pinvara") : name;
}

void prepare(QMessageBox& box, const QString& text, QMessageBox::StandardButtons buttons,
             QMessageBox::Icon icon, const QString& caption, const QString& picture,
             QMessageBox::StandardButton defaultButton)
{
    box.setWindowTitle(captionOr(caption));
    // One leading and two trailing line breaks keep the text clear of the box's edges.
    box.setText("\n" + text + "\n\n");
    box.setStandardButtons(buttons);
    label_buttons(box);
    // NoButton leaves the choice of default to the style; show always passes NoButton.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.setIcon(icon);
    // The picture is used only when the icon folder has it; otherwise the requested icon style
    // stays.
    if (!picture.isEmpty() && has_program_icon(picture)) {
        // A picture of our own takes the place of the style's icon; the box is then an information.
        box.setIcon(QMessageBox::Information);
        box.setIconPixmap(program_pixmap(picture, kPictureSize));
    }
}
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, const QString& text,
                                             QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                             const QString& caption, const QString& picture)
{
    // Text and default are recorded before the queue is checked, so an answer given in advance
    // still leaves them readable by tests.
    lastShownText = text;
    lastDefault = QMessageBox::NoButton;
    if (!preparedAnswers.isEmpty())
        return preparedAnswers.dequeue();

    QMessageBox box(parent);
    prepare(box, text, buttons, icon, caption, picture, QMessageBox::NoButton);
    // exec blocks in its own event loop and returns the chosen standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                     QMessageBox::Icon icon, QMessageBox::StandardButton defaultButton,
                     std::function<void(QMessageBox::StandardButton)> answered)
{
    lastShownText = text;
    lastDefault = defaultButton;
    // With an answer queued, the callback runs at once, before ask returns.
    if (!preparedAnswers.isEmpty()) {
        answered(preparedAnswers.dequeue());
        return;
    }
    auto* box = new QMessageBox(parent);
    // The box deletes itself once closed; the connection uses the box as its context, so the
    // callback goes with it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    prepare(*box, text, buttons, icon, QString(), QString(), defaultButton);
    // The callback is moved into the lambda; the dialog's result is the standard button's code.
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered)](int result) {
        answered(static_cast<QMessageBox::StandardButton>(result));
    });
    box->open();
}

void MessageBox::information(QWidget* parent, const QString& text)
{
    show(parent, text, QMessageBox::Ok, QMessageBox::Information);
}

void MessageBox::critical(QWidget* parent, const QString& text)
{
    show(parent, text, QMessageBox::Ok, QMessageBox::Critical);
}

bool MessageBox::question(QWidget* parent, const QString& text, const QString& picture)
{
    return show(parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QString(),
                picture) == QMessageBox::Yes;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    preparedAnswers.enqueue(answer);
}

QString MessageBox::lastText()
{
    return lastShownText;
}

QMessageBox::StandardButton MessageBox::lastDefaultButton()
{
    return lastDefault;
}

} // namespace pinvara
