/*
 * Asks for the password and checks each typed text in the global thread pool. textTyped bumps a
 * generation counter, then starts a check or marks one as waiting. The worker posts its result
 * back to the UI thread, where checkDone accepts only a match for the newest generation and
 * otherwise rechecks the current text. closeEvent bumps the generation so that late results are
 * dropped.
 */
#include "password_window.h"

#include "core/language.h"
#include "core/settings.h"
#include "store/user_password.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace pinvara {

PasswordWindow::PasswordWindow(QWidget* parent, const QString& stored)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      stored_(stored.isEmpty() ? settings().user_password : stored)
{
    setObjectName("frm_pass");
    setWindowTitle(lang("pass_titlu"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(lang("intro_pass"), this);
    label_->setObjectName("lb_intro_pass");
    input_ = new QLineEdit(this);
    input_->setObjectName("tx_pass");
    input_->setEchoMode(QLineEdit::Password);
    cancel_ = new QPushButton(lang("bt_anuleaza"), this);
    cancel_->setObjectName("bt_anuleaza");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addWidget(label_);
    layout->addWidget(input_);
    layout->addLayout(buttons);
    label_->setBuddy(input_);
    connect(input_, &QLineEdit::textChanged, this, &PasswordWindow::textTyped);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
}

PasswordWindow::~PasswordWindow() = default;

void PasswordWindow::ask()
{
    // Reset so that a window accepted or closed earlier can accept again and a later close counts
    // as a cancel.
    done_ = false;
    input_->clear();
    show();
    raise();
    activateWindow();
    input_->setFocus();
}

void PasswordWindow::closeEvent(QCloseEvent* event)
{
    // done_ is already true after an accept or an earlier close, so cancelled is emitted at most
    // once per ask.
    const bool wasAccepted = done_;
    done_ = true;
    ++generation_; // a check still running no longer counts
    event->accept();
    if (!wasAccepted)
        emit cancelled();
}

void PasswordWindow::textTyped(const QString& text)
{
    ++generation_;
    // Only one check runs at a time; the newer text is picked up in checkDone when the running
    // check reports.
    if (checking_) {
        waiting_ = true;
        return;
    }
    startCheck(text);
}

void PasswordWindow::startCheck(const QString& text)
{
    checking_ = true;
    waiting_ = false;
    const quint64 generation = generation_;
    // The worker gets value copies and a guarded pointer, never the window itself, so it reads no
    // widget state off the UI thread.
    const QString stored = stored_;
    QPointer<PasswordWindow> self(this);
    QThreadPool::globalInstance()->start([self, stored, text, generation] {
        const bool matches = user_password_matches(stored, text);
        // Back on the UI thread; the window may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, matches] {
                if (self)
                    self->checkDone(generation, matches);
            },
            Qt::QueuedConnection);
    });
}

void PasswordWindow::checkDone(quint64 generation, bool matches)
{
    // Cleared first, so that the restart below can set it again.
    checking_ = false;
    if (done_)
        return;
    // A match for an outdated text is ignored, since the box no longer holds that text.
    if (generation == generation_ && matches) {
        done_ = true;
        input_->clear();
        hide();
        emit accepted();
        return;
    }
    // Rechecks the box's current text only if it changed during the check; a plain mismatch with
    // no newer typing ends the checking.
    if (waiting_ || generation != generation_)
        startCheck(input_->text());
}

} // namespace pinvara
