#include "ui/main/month_grid.h"

#include "core/clock.h"
#include "core/settings.h"
#include "engine/dates.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {
constexpr int kRowHeight = 20;
constexpr int kMaxRows = 6;

QFont header_font()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

QFont day_font(bool bold)
{
    QFont font(QStringLiteral("Century Gothic"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}
} // namespace

const QColor& MonthGrid::fillerColor()
{
    static const QColor color(224, 224, 224);
    return color;
}

const QColor& MonthGrid::todayColor()
{
    static const QColor color(203, 131, 0);
    return color;
}

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent)
{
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
    monthLabel_ = new QLabel(this);
    monthLabel_->setObjectName(QStringLiteral("lb_calendar"));
    yearLabel_ = new QLabel(this);
    yearLabel_->setObjectName(QStringLiteral("lb_an"));
    for (QLabel* label : {monthLabel_, yearLabel_}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grid_calendar"));
    grid_->setColumnCount(7);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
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
    grid_->setFixedHeight(grid_->horizontalHeader()->sizeHint().height() + kMaxRows * kRowHeight +
                          2 * grid_->frameWidth());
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
    grid_->setUpdatesEnabled(false);
    prepareMonth();
    const int weekStart = settings().week_start;
    for (int k = 1; k <= 7; ++k) {
        const QString name = nume_zi(k);
        // The full name does not fit a narrow column: two letters, the whole name as tooltip.
        auto* header = new QTableWidgetItem(name.left(2));
        header->setToolTip(name);
        header->setFont(header_font());
        grid_->setHorizontalHeaderItem(calendar_column(k, weekStart) - 1, header);
    }

    grid_->clearContents();
    cells_ = month_cells(month_, year_, weekStart);
    grid_->setRowCount(int(cells_.size() / 7));
    const QDate today = appClock().today();
    const bool highlightToday = settings().highlight_date && today.month() == month_ && today.year() == year_;
    for (int i = 0; i < cells_.size(); ++i) {
        const MonthCell& cell = cells_.at(i);
        auto* item = new QTableWidgetItem(QStringLiteral("%1").arg(cell.date.day(), 2, 10, QLatin1Char('0')));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(day_font(false));
        if (cell.filler) {
            item->setBackground(fillerColor());
            item->setForeground(QColor(128, 128, 128));
        } else {
            item->setData(Qt::UserRole, cell.date.day());
            item->setBackground(Qt::white);
            item->setForeground(Qt::black);
            decorateDay(item, cell.date);
            if (highlightToday && cell.date == today)
                item->setBackground(todayColor());
        }
        grid_->setItem(i / 7, i % 7, item);
    }
    monthLabel_->setText(nume_luna(month_));
    yearLabel_->setText(QString::number(year_));
    grid_->setUpdatesEnabled(true);
    emit monthShown(month_, year_);
}

void MonthGrid::decorateDay(QTableWidgetItem*, const QDate&) {}

QList<int> MonthGrid::yearChoices() const
{
    QList<int> years;
    for (int year = year_ - kYearsAround; year <= year_ + kYearsAround; ++year)
        if (year >= 1 && year <= 9999)
            years.append(year);
    return years;
}

QDate MonthGrid::cellDate(int row, int column) const
{
    const int index = row * 7 + column;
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
    menu.exec(yearLabel_->mapToGlobal(QPoint(0, yearLabel_->height())));
}

} // namespace pinvara
