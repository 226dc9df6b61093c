/*
 * Shows an information dialog with the text of "msg_tray" and a check box bound to the
 * `warning_tray` setting. showIfWanted creates a self-deleting, non-modal instance only while that
 * setting is on. The constructor seeds the box from the setting, and accept writes the box back
 * when it differs.
 */
#include "tray_warning_window.h"

#include "core/language.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pinvara {

TrayWarningWindow::TrayWarningWindow(QWidget* parent) : QDialog(parent), check_(new QCheckBox(this))
{
    setObjectName("frm_warning");
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Stays above other windows while open; showIfWanted also raises and activates it once.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* picture = new QLabel(this);
    // The picture is sized by the style's message-box metric, so it matches the standard message
    // boxes of the current style.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size));
    picture->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(lang("msg_tray"), this);
    text->setObjectName("lb_msg");
    text->setWordWrap(true);
    // With word wrap on, a label may shrink to a narrow column; the minimum width keeps the text
    // at least 320 pixels wide.
    text->setMinimumWidth(320);

    check_->setObjectName("ck_warning");
    check_->setText(lang("msg_tray_check"));
    // The box mirrors `warning_tray`: ticked means the warning stays on.
    check_->setChecked(settings().warning_tray);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("bt_ok");
    ok->setText(lang("bt_ok"));
    // Only OK exists. Escape or the title bar's close rejects the dialog, so accept never runs and
    // the setting stays as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(check_);
    layout->addWidget(buttons);
    // Fixed size: the window takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TrayWarningWindow* TrayWarningWindow::showIfWanted(QWidget* parent)
{
    if (!settings().warning_tray)
        return nullptr;
    auto* window = new TrayWarningWindow(parent);
    // Deleted on close, so the caller must not use the returned pointer after the dialog closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TrayWarningWindow::accept()
{
    // Saves only a changed choice, so an OK that changes nothing writes no settings record.
    if (check_->isChecked() != settings().warning_tray) {
        settings().warning_tray = check_->isChecked();
        save_settings_record();
    }
    QDialog::accept();
}

} // namespace pinvara
