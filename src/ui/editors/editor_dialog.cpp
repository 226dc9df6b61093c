/*
 * Gives the editor windows their shared behaviour: one save button that Enter presses, focus
 * placed on a chosen box once the window shows, and an edited flag that user input sets and
 * reject() checks before closing. Subclasses build their widgets, load stored values, then call
 * watchForChanges, so only later input sets the flag. A save goes through storeRecord and then
 * acceptSaved. storeRecord turns a database exception into a log line and a translated message,
 * and showDatePicker keeps a single calendar window per editor.
 */
#include "ui/editors/editor_dialog.h"

#include "core/language.h"
#include "core/log.h"
#include "store/connection.h"
#include "ui/main/calendar_window.h"
#include "ui/main/message_box.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace pinvara {

EditorDialog::EditorDialog(QWidget* parent) : QDialog(parent) {}

void EditorDialog::setInitialFocus(QWidget* widget)
{
    initialFocus_ = widget;
}

void EditorDialog::setSaveButton(QPushButton* button)
{
    // The other push buttons lose auto-default, so Enter pressed while one of them has the focus
    // still goes to the save button.
    for (QPushButton* other : findChildren<QPushButton*>())
        other->setAutoDefault(false);
    button->setAutoDefault(true);
    button->setDefault(true);
}

void EditorDialog::watchForChanges()
{
    // Only widgets that exist at this call are watched; a widget made later never marks the
    // window. A second call connects again, which is harmless because the slot only sets the flag.
    for (QWidget* widget : findChildren<QWidget*>())
        watch(widget);
}

void EditorDialog::watch(QWidget* widget)
{
    const auto mark = [this] { edited_ = true; };
    // Only what the user does counts: signals that also fire when the program sets a value are
    // taken from user-facing variants where Qt has them.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // The line edit inside a spin box or an editable combo box reports through its owner.
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QComboBox*>(widget->parentWidget()))
            return;
        connect(line, &QLineEdit::textEdited, this, mark);
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        connect(text, &QTextEdit::textChanged, this, mark);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(plain, &QPlainTextEdit::textChanged, this, mark);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated fires only when the user picks an item, not on setCurrentIndex from code.
        connect(combo, &QComboBox::activated, this, mark);
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, mark);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // valueChanged also fires when code sets the value, which is why watching starts after
        // loading.
        connect(spin, &QSpinBox::valueChanged, this, mark);
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(widget)) {
        connect(date, &QDateTimeEdit::dateTimeChanged, this, mark);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        connect(slider, &QSlider::sliderMoved, this, mark);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Plain push buttons are skipped because pressing them changes no value.
        if (button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, mark);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        connect(table, &QTableWidget::itemChanged, this, mark);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemChanged, this, mark);
    }
}

bool EditorDialog::storeRecord(const QString& logPrefix, const std::function<bool(Database&)>& write,
                               const char* messageKey)
{
    try {
        // open_database() is called inside the try, so an exception thrown while opening takes the
        // same path as one from the write.
        if (write(open_database()))
            return true;
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
    } catch (const std::exception& error) {
        // The database's own words mean nothing to the user and may speak another language.
        log(log_line(logPrefix + QStringLiteral(": ") + QString::fromUtf8(error.what())));
        MessageBox::critical(this, lang(QString::fromLatin1(messageKey)));
    }
    return false;
}

void EditorDialog::showDatePicker(QChar mode, const std::function<void(const QDate&)>& chosen)
{
    // QPointer becomes null when the calendar is deleted, so a deleted picker is built again on
    // the next call.
    if (!datePicker_) {
        datePicker_ = new CalendarWindow(mode, this);
        datePicker_->setWindowFlag(Qt::Window);
        // The lambda keeps the mode and callback of the first call; later calls reuse this window
        // and this connection. Days sent for another letter are ignored.
        connect(datePicker_, &CalendarWindow::dateChosen, this,
                [mode, chosen](const QDate& date, QChar from) {
                    if (from == mode)
                        chosen(date);
                });
    }
    datePicker_->show();
    datePicker_->raise();
}

void EditorDialog::acceptSaved()
{
    edited_ = false;
    accept();
}

void EditorDialog::reject()
{
    if (edited_ && !MessageBox::question(this, lang(QStringLiteral("msg_renunti_modificari"))))
        return;
    edited_ = false;
    QDialog::reject();
}

void EditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (initialFocus_) {
        // After the window is shown, so the window system's own focus does not win.
        QTimer::singleShot(0, initialFocus_, [box = initialFocus_] {
            box->setFocus(Qt::OtherFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->selectAll();
        });
    }
}

} // namespace pinvara
