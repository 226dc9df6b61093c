/*
 * Carries out start-up's window calls with a splash and a log window. Both are created on first
 * use and held by QPointer, so a window deleted elsewhere reads as null. Messages and questions
 * hide the splash while they are open and show it again afterwards. The destructor detaches the
 * log echo before it deletes the windows.
 */
#include "startup_ui.h"

#include "log_window.h"
#include "message_box.h"
#include "splash_window.h"

#include "core/log.h"

#include <QApplication>
#include <QScreen>

namespace pinvara {

StartupWidgets::StartupWidgets() = default;

StartupWidgets::~StartupWidgets()
{
    session_log::setEcho({});
    delete splash_;
    delete log_;
}

void StartupWidgets::showLogWindow()
{
    if (!log_)
        log_ = new LogWindow;
    log_->move(0, 0);
    log_->show();
    // The echo captures a guarded pointer, so log lines that arrive after the window is deleted
    // are dropped.
    QPointer<LogWindow> window = log_;
    session_log::setEcho([window](const QString& text) {
        if (window)
            window->appendLine(text);
    });
}

QSize StartupWidgets::screenSize() const
{
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void StartupWidgets::showSplash()
{
    if (!splash_)
        splash_ = new SplashWindow;
    splash_->showAndWait();
}

void StartupWidgets::setSplashText(const QString& text)
{
    if (splash_)
        splash_->setText(text);
}

void StartupWidgets::closeSplash()
{
    // deleteLater lets pending events finish first. Once the window is gone the QPointer reads
    // null, and later splash calls do nothing.
    if (splash_)
        splash_->deleteLater();
}

void StartupWidgets::showFatal(const QString& text, bool critical)
{
    // The splash is asked to close before the message opens. The message box has no parent, so it
    // does not depend on the splash.
    closeSplash();
    MessageBox::show(nullptr, text, QMessageBox::Ok, critical ? QMessageBox::Critical : QMessageBox::NoIcon);
}

void StartupWidgets::showMessage(const QString& text)
{
    // Not hidden behind the splash window.
    if (splash_)
        splash_->hide();
    MessageBox::show(nullptr, text, QMessageBox::Ok, QMessageBox::Warning);
    if (splash_)
        splash_->show();
}

bool StartupWidgets::askHolidayQuestion(const QString& text)
{
    // Not hidden behind the splash window.
    if (splash_)
        splash_->hide();
    const bool yes = MessageBox::question(nullptr, text, QStringLiteral("48_hol.ico"));
    if (splash_)
        splash_->show();
    return yes;
}

} // namespace pinvara
