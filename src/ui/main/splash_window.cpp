/*
 * Shows the start-up splash and keeps the current instance in g_current, so that the static
 * showStep reaches it from code that holds no pointer to the window. The constructor registers a
 * builder-progress callback that sends each language key through showStep. The destructor clears
 * both only while it is still the current splash. setText processes events so that each step is
 * painted even while start-up keeps the thread busy.
 */
#include "splash_window.h"

#include "core/language.h"
#include "core/version.h"
#include "engine/upcoming.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// The splash constructed last. Only its own destructor resets this pointer and the builder
// callback.
SplashWindow* g_current = nullptr;
} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frm_splash");
    setWindowOpacity(0.95);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    auto* title = new QLabel(app_title(), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(app_version(), this);
    status_ = new QLabel(this);
    status_->setObjectName("lb_status");
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(status_);
    setFixedSize(360, 160);
    setAutoFillBackground(true);
    g_current = this;
    // The list builders name each step by its language key.
    set_builder_progress([](const QString& key) { showStep(lang(key)); });
}

SplashWindow::~SplashWindow()
{
    // If a newer splash took over, clearing here would cut off that window's progress reports, so
    // only the current one clears.
    if (g_current == this) {
        g_current = nullptr;
        set_builder_progress({});
    }
}

SplashWindow* SplashWindow::current()
{
    return g_current;
}

void SplashWindow::showStep(const QString& text)
{
    if (g_current)
        g_current->setText(text);
}

void SplashWindow::showAndWait()
{
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // The window is drawn before start-up goes on; bounded so a busy desktop cannot hold it up.
    QDeadlineTimer deadline(1000);
    // Polls in 20 ms slices until the window reports itself visible or one second has passed, then
    // processes the remaining events once more.
    while (!isVisible() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
}

void SplashWindow::setText(const QString& text)
{
    status_->setText(text);
    // User input stays queued, so a click cannot start anything in the middle of start-up.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString SplashWindow::text() const
{
    return status_->text();
}

} // namespace pinvara
