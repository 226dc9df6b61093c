#pragma once

#include "month_layout.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace pinvara {

// A month page with its month and year labels, arrows and popups; shared by the side panel's
// calendar and the calendar window. It reads no data of its own.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit MonthGrid(QWidget* parent = nullptr);

    int displayedMonth() const { return month_; }
    int displayedYear() const { return year_; }
    // Sets the month on show and redraws (commands 82 and 83 come here).
    void showMonth(int month, int year);
    // Today's month (command 71).
    void showCurrentMonth();
    void nextMonth();
    void previousMonth();
    // Redraws the month on show.
    virtual void redraw();

    // The years the year popup offers around the displayed year.
    QList<int> yearChoices() const;
    static constexpr int kYearsAround = 10;

    // Cell access (tests): the date of a cell and whether it is a filler; invalid date outside.
    QDate cellDate(int row, int column) const;
    bool isFiller(int row, int column) const;
    // Row and column of a day of the displayed month; false when the day is not on the page.
    bool cellOfDay(int day, int* row, int* column) const;
    QTableWidget* grid() const { return grid_; }
    QLabel* monthLabel() const { return monthLabel_; }
    QLabel* yearLabel() const { return yearLabel_; }

    // The neighbouring months' cells in the colours of `palette`.
    static QColor fillerColor(const QPalette& palette);
    static const QColor& todayColor();

signals:
    // A day of the displayed month was clicked (filler cells are ignored).
    void dayClicked(const QDate& date);
    void monthShown(int month, int year);

protected:
    // Redraws the cells in the new colours when the desktop switches its palette.
    bool event(QEvent* event) override;
    // Called for every day of the displayed month after it is placed; subclasses mark it.
    virtual void decorateDay(QTableWidgetItem* item, const QDate& date);
    // Called before the cells are drawn.
    virtual void prepareMonth() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Day of the month under a viewport position; 0 for filler cells and outside the page.
    int dayAt(const QPoint& viewportPos) const;

private:
    void showMonthPopup();
    void showYearPopup();
    void onCellClicked(int row, int column);

    int month_ = 1;
    int year_ = 2000;
    QTableWidget* grid_ = nullptr;
    QLabel* monthLabel_ = nullptr;
    QLabel* yearLabel_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QList<MonthCell> cells_;
    qint64 paletteKey_ = 0; // the application palette the cells were coloured from
};

} // namespace pinvara
