/*
 * Wraps a MonthGrid in a small tool window. A clicked day is re-emitted together with the window's
 * mode, so the editor that opened the window knows how to use the date. Closing the window
 * records, in the settings and in the registry, that it is no longer shown.
 */
#include "ui/main/calendar_window.h"

#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "ui/main/month_grid.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace pinvara {

CalendarWindow::CalendarWindow(QChar mode, QWidget* parent) : QWidget(parent, Qt::Tool), mode_(mode)
{
    setObjectName(QStringLiteral("frm_calendar"));
    setWindowTitle(lang(QStringLiteral("men_calendar")));
    grid_ = new MonthGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid_);
    grid_->redraw();
    // mode_ is read at click time, so a setMode after construction redirects the later picks.
    connect(grid_, &MonthGrid::dayClicked, this, [this](const QDate& date) { emit dateChosen(date, mode_); });
}

void CalendarWindow::closeEvent(QCloseEvent* event)
{
    // The in-memory setting and the registry are both written, so the closed state holds for this
    // run and the next start.
    settings().afiseaza_calendar_form = false;
    write_registry(QStringLiteral("afiseaza_calendar_form"), bool_text(false));
    QWidget::closeEvent(event);
}

} // namespace pinvara
