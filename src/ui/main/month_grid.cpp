/*
 * Draws a month as a seven-column grid of day cells, with arrows and clickable month and year
 * labels, and leaves the month's data to subclasses. Every change of month, through showMonth, the
 * arrows, the popups or the keys, ends in redraw: it calls prepareMonth, lays out the cells from
 * month_cells for the week start in the settings, colours filler, ordinary and today cells, lets
 * decorateDay adjust each real day and emits monthShown. cells_ is the state the lookups share:
 * cellDate, isFiller, cellOfDay and dayAt all index it row by row, seven to a row. Filtered events
 * on the grid, its viewport and the labels drive keys and popups, and a new palette brings a
 * redraw.
 */
#include "ui/main/month_grid.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "ui/main/desktop_font.h"
#include "ui/main/palette_colours.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// The fixed row height and a budget of six rows set the grid's fixed height.
constexpr int kRowHeight = 20;
constexpr int kMaxRows = 6;

// The rows have a fixed height: the desktop's font at a size that fits them.
QFont header_font()
{
    return desktop_font(8);
}

QFont day_font(bool bold)
{
    return desktop_font(8, bold);
}
} // namespace

QColor MonthGrid::fillerColor(const QPalette& palette)
{
    return filler_background(palette);
}

const QColor& MonthGrid::todayColor()
{
    // The mark keeps its orange in every palette; its text is chosen to read on it.
    static const QColor color(203, 131, 0);
    return color;
}

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent)
{
    // Starts on the clock's current month; nothing is drawn until redraw is called.
    const QDate today = appClock().today();
    month_ = today.month();
    year_ = today.year();

    previous_ = new QToolButton(this);
    previous_->setObjectName(QStringLiteral("Picture2"));
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setAutoRaise(true);
    next_ = new QToolButton(this);
    next_->setObjectName(QStringLiteral("Picture1"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    // The arrows take focus by Tab only, so clicking them leaves the focus where it was.
    for (QToolButton* arrow : {previous_, next_})
        arrow->setFocusPolicy(Qt::TabFocus);
    monthLabel_ = new QLabel(this);
    monthLabel_->setObjectName(QStringLiteral("lb_calendar"));
    yearLabel_ = new QLabel(this);
    yearLabel_->setObjectName(QStringLiteral("lb_an"));
    for (QLabel* label : {monthLabel_, yearLabel_}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        // Clicks on the labels are caught in eventFilter and open the month or year popup.
        label->installEventFilter(this);
    }

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grid_calendar"));
    grid_->setColumnCount(7);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab reaches the days (the arrows move among them, Enter picks one, Page Up and Page Down turn
    // the month); a click leaves the focus where it was, in the list beside.
    grid_->setFocusPolicy(Qt::TabFocus);
    // Tab leaves the grid for the next control instead of walking its 42 cells.
    grid_->setTabKeyNavigation(false);
    grid_->installEventFilter(this);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->horizontalHeader()->setFont(header_font());
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->setShowGrid(false);
    grid_->setMinimumWidth(7 * 24);
    // Height is header plus six rows of 20 pixels plus both frame edges: a 20-pixel header and a
    // 1-pixel frame give 20 + 120 + 2 = 142.
    grid_->setFixedHeight(grid_->horizontalHeader()->sizeHint().height() + kMaxRows * kRowHeight +
                          2 * grid_->frameWidth());
    // The viewport's filter gets mouse, tooltip and context-menu events; tracking lets moves
    // arrive with no button held.
    grid_->viewport()->installEventFilter(this);
    grid_->viewport()->setMouseTracking(true);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(1, 1, 1, 1);
    top->addWidget(previous_);
    top->addStretch();
    top->addWidget(monthLabel_);
    // A nested layout takes the outer layout's one-pixel spacing: month and year need a blank.
    top->addSpacing(monthLabel_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    top->addWidget(yearLabel_);
    top->addStretch();
    top->addWidget(next_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addLayout(top);
    layout->addWidget(grid_);

    connect(previous_, &QToolButton::clicked, this, &MonthGrid::previousMonth);
    connect(next_, &QToolButton::clicked, this, &MonthGrid::nextMonth);
    connect(grid_, &QTableWidget::cellClicked, this, &MonthGrid::onCellClicked);
}

void MonthGrid::showMonth(int month, int year)
{
    // Months and years out of range are ignored: going back from January of year 1 asks for year 0
    // and nothing happens.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return;
    month_ = month;
    year_ = year;
    redraw();
}

void MonthGrid::showCurrentMonth()
{
    const QDate today = appClock().today();
    showMonth(today.month(), today.year());
}

void MonthGrid::nextMonth()
{
    // December rolls over to January of the next year, and previousMonth does the reverse.
    if (month_ == 12)
        showMonth(1, year_ + 1);
    else
        showMonth(month_ + 1, year_);
}

void MonthGrid::previousMonth()
{
    if (month_ == 1)
        showMonth(12, year_ - 1);
    else
        showMonth(month_ - 1, year_);
}

void MonthGrid::redraw()
{
    // Updates stay off while the cells are rebuilt, so the grid repaints once at the end.
    grid_->setUpdatesEnabled(false);
    // prepareMonth runs before any cell is made, so decorateDay sees the new month's data.
    prepareMonth();
    const int weekStart = settings().week_start;
    for (int k = 1; k <= 7; ++k) {
        const QString name = nume_zi(k);
        // The full name does not fit a narrow column: two letters, the whole name as tooltip.
        auto* header = new QTableWidgetItem(name.left(2));
        header->setToolTip(name);
        header->setFont(header_font());
        // calendar_column places day k according to the week start and counts from 1, hence the
        // minus one.
        grid_->setHorizontalHeaderItem(calendar_column(k, weekStart) - 1, header);
    }

    // clearContents deletes the previous items; the row count then follows cells_, seven cells to
    // a row.
    grid_->clearContents();
    cells_ = month_cells(month_, year_, weekStart);
    grid_->setRowCount(int(cells_.size() / 7));
    const QDate today = appClock().today();
    const bool highlightToday = settings().highlight_date && today.month() == month_ && today.year() == year_;
    // The application's palette for the grid, not the grid's own: when the desktop switches palettes
    // the grid may hear of it after this widget.
    const QPalette colours = QApplication::palette(grid_);
    // The key stored here lets event() skip a redraw for a palette already drawn with.
    paletteKey_ = QApplication::palette().cacheKey();
    const QColor fillerText = quiet_text_on(fillerColor(colours), colours);
    for (int i = 0; i < cells_.size(); ++i) {
        const MonthCell& cell = cells_.at(i);
        // Days are shown with two digits, zero-padded: 5 shows as 05.
        auto* item = new QTableWidgetItem(QStringLiteral("%1").arg(cell.date.day(), 2, 10, QLatin1Char('0')));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(day_font(false));
        if (cell.filler) {
            item->setBackground(fillerColor(colours));
            item->setForeground(fillerText);
        } else {
            // Only real days carry their day number in UserRole; filler cells have only their
            // text.
            item->setData(Qt::UserRole, cell.date.day());
            item->setBackground(colours.color(QPalette::Base));
            item->setForeground(colours.color(QPalette::Text));
            decorateDay(item, cell.date);
            // Today's colours are set after decorateDay, so they override whatever colours the
            // decoration gave.
            if (highlightToday && cell.date == today) {
                item->setBackground(todayColor());
                item->setForeground(text_on(todayColor(), colours));
            }
        }
        grid_->setItem(i / 7, i % 7, item);
    }
    monthLabel_->setText(nume_luna(month_));
    yearLabel_->setText(QString::number(year_));
    // Said by screen readers, and kept in the language of the day names.
    grid_->setAccessibleName(lang(QStringLiteral("men_calendar")));
    previous_->setAccessibleName(lang(QStringLiteral("cal_luna_anterioara")));
    next_->setAccessibleName(lang(QStringLiteral("cal_luna_urmatoare")));
    // The keyboard starts on today in the current month and on the 1st in any other.
    int row = 0, column = 0;
    // When no real cell of that day is found, no current cell is set.
    if (cellOfDay(today.month() == month_ && today.year() == year_ ? today.day() : 1, &row, &column))
        grid_->setCurrentCell(row, column);
    grid_->setUpdatesEnabled(true);
    // Emitted after every redraw, including one caused by a palette change.
    emit monthShown(month_, year_);
}

void MonthGrid::decorateDay(QTableWidgetItem*, const QDate&) {}

bool MonthGrid::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A window hears of a new application palette, its children of their changed palette. Only a
    // month on show has cells to recolour, and only once per new palette.
    const QEvent::Type type = event->type();
    // Without the cache-key check, both the window-level and the widget-level events of one
    // palette change would redraw.
    if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) && !cells_.isEmpty() &&
        QApplication::palette().cacheKey() != paletteKey_)
        redraw();
    return handled;
}

QList<int> MonthGrid::yearChoices() const
{
    QList<int> years;
    // kYearsAround years on either side of the shown one, clipped to 1 to 9999.
    for (int year = year_ - kYearsAround; year <= year_ + kYearsAround; ++year)
        if (year >= 1 && year <= 9999)
            years.append(year);
    return years;
}

QDate MonthGrid::cellDate(int row, int column) const
{
    const int index = row * 7 + column;
    // Positions outside the cells give an invalid date, and isFiller counts them as filler, so
    // callers need only one check.
    if (row < 0 || column < 0 || column > 6 || index >= cells_.size())
        return QDate();
    return cells_.at(index).date;
}

bool MonthGrid::isFiller(int row, int column) const
{
    const int index = row * 7 + column;
    if (row < 0 || column < 0 || column > 6 || index >= cells_.size())
        return true;
    return cells_.at(index).filler;
}

bool MonthGrid::cellOfDay(int day, int* row, int* column) const
{
    for (int i = 0; i < cells_.size(); ++i) {
        // Filler cells show days of the neighbouring months and are skipped, since the same day
        // number can appear there too.
        if (!cells_.at(i).filler && cells_.at(i).date.day() == day) {
            *row = i / 7;
            *column = i % 7;
            return true;
        }
    }
    return false;
}

int MonthGrid::dayAt(const QPoint& viewportPos) const
{
    const int row = grid_->rowAt(viewportPos.y());
    const int column = grid_->columnAt(viewportPos.x());
    // rowAt and columnAt give -1 outside the cells; 0 then stands for no day.
    if (row < 0 || column < 0 || isFiller(row, column))
        return 0;
    return cellDate(row, column).day();
}

void MonthGrid::onCellClicked(int row, int column)
{
    if (isFiller(row, column))
        return;
    emit dayClicked(cellDate(row, column));
}

bool MonthGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // With Ctrl, Page Up and Page Down turn the year, as the year popup does with the mouse.
        const bool wholeYear = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Enter and Space act as a click on the current cell; on a filler cell nothing
            // happens.
            onCellClicked(grid_->currentRow(), grid_->currentColumn());
            return true;
        case Qt::Key_PageUp:
            if (wholeYear)
                showMonth(month_, year_ - 1);
            else
                previousMonth();
            return true;
        case Qt::Key_PageDown:
            if (wholeYear)
                showMonth(month_, year_ + 1);
            else
                nextMonth();
            return true;
        default:
            break;
        }
    }
    // Only a left-button release on a label opens a popup; everything else passes on to QWidget.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == monthLabel_) {
                showMonthPopup();
                return true;
            }
            if (watched == yearLabel_) {
                showYearPopup();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MonthGrid::showMonthPopup()
{
    QMenu menu(this);
    for (int month = 1; month <= 12; ++month) {
        QAction* action = menu.addAction(nume_luna(month));
        action->setCheckable(true);
        action->setChecked(month == month_);
        connect(action, &QAction::triggered, this, [this, month] { showMonth(month, year_); });
    }
    // The popup opens just below the label and blocks until an entry is chosen or it is dismissed;
    // the checked entry is the month on show.
    menu.exec(monthLabel_->mapToGlobal(QPoint(0, monthLabel_->height())));
}

void MonthGrid::showYearPopup()
{
    QMenu menu(this);
    for (int year : yearChoices()) {
        QAction* action = menu.addAction(QString::number(year));
        action->setCheckable(true);
        action->setChecked(year == year_);
        connect(action, &QAction::triggered, this, [this, year] { showMonth(month_, year); });
    }
    // As with the months, the checked entry is the year on show, and choosing one keeps the
    // displayed month.
    menu.exec(yearLabel_->mapToGlobal(QPoint(0, yearLabel_->height())));
}

} // namespace pinvara
