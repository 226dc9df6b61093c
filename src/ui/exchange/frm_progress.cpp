/*
 * Runs the progress window of archive work. keyOf maps each mode to the language key of its text,
 * and the constructor lays a label over a 0..100 bar. setPercent is what callers drive: it sets
 * the bar and rewrites the label as text and percentage. For the splash modes, which do not show
 * this window, it also copies that line to the splash window.
 */
#include "frm_progress.h"

#include "core/language.h"
#include "ui/main/splash_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pinvara {

namespace {
QString keyOf(frm_progress::Mode mode)
{
    // Restore and SplashSample share a key, and so do both backup modes.
    switch (mode) {
    case frm_progress::ManualExport:
        return QStringLiteral("comprim_fisierele");
    case frm_progress::Restore:
        return QStringLiteral("citesc_arhiva");
    case frm_progress::AutomaticBackup:
    case frm_progress::SplashBackup:
        return QStringLiteral("progressbar_autoback");
    case frm_progress::SplashSample:
        return QStringLiteral("citesc_arhiva");
    }
    // Reached only for a value outside the enum; it yields an empty key.
    return {};
}
} // namespace

frm_progress::frm_progress(Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mode_(mode), bar_(new QProgressBar(this)), label_(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_progress"));
    setWindowTitle(QCoreApplication::applicationName());
    bar_->setRange(0, 100);
    bar_->setValue(0);
    label_->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    // The restore's text appears once reading starts; the others say what they do at once.
    if (mode_ != Restore)
        label_->setText(lang(keyOf(mode_)));
}

frm_progress::Mode frm_progress::automaticBackupMode()
{
    const SplashWindow* splash = SplashWindow::current();
    // Only a splash window that exists and is visible selects the splash mode; a hidden one counts
    // as none.
    return splash && splash->isVisible() ? SplashBackup : AutomaticBackup;
}

void frm_progress::setPercent(int percent)
{
    bar_->setValue(percent);
    // Example: a backup at 40 gives the key's text followed by " (40 %)".
    label_->setText(lang(keyOf(mode_)) + QStringLiteral(" (") + QString::number(percent) +
                    QStringLiteral(" %)"));
    if (!showsWindow())
        SplashWindow::showStep(label_->text());
}

int frm_progress::percent() const
{
    return bar_->value();
}

QString frm_progress::text() const
{
    return label_->text();
}

} // namespace pinvara
