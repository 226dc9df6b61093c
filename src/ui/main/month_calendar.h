#pragma once

#include "engine/month_summary.h"
#include "month_grid.h"

#include <QStringList>

class QMenu;

namespace pinvara {

class CommandRegistry;

// The side panel's month calendar: marks the days of the displayed month on which a birthday,
// holiday or event falls, shows their names as tooltips and offers a menu per day.
class MonthCalendar : public MonthGrid {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // initializeaza_calendar: draws the month, marking its days from the month's summary. It only
    // reads: the upcoming list belongs to its owner, whose changes the main window redraws on.
    void refresh();
    void redraw() override { refresh(); }

    // "C12 S3 E7": the item references of a day of the displayed month (blank-separated).
    QString references(int day) const;
    // The day's tooltip lines joined by line breaks; empty for a day without items.
    QString tooltipText(int day) const;
    bool isMarked(int day) const;

    // Commands 71 (today's month), 82 (the month of the parameter) and 83 (its year).
    void registerCommands(CommandRegistry& commands);

    // The date last right-clicked (commands 47, 48 and 49 preset their editor with it).
    QDate clickedDate() const { return clickedDate_; }
    // The right-click menu of a day of the displayed month (the caller owns it).
    QMenu* buildDayMenu(int day, QWidget* parent);

signals:
    // Command 50: go to the item of a reference ("C", "S" or "E" + id); the main window hands it
    // to the list host's focus_obiect.
    void goToRequested(const QString& reference);
    // Commands 47, 48 and 49 (new holiday, contact, event on the clicked date) for the main window.
    void commandRequested(int id, const QString& parameter);

protected:
    void prepareMonth() override;
    void decorateDay(QTableWidgetItem* item, const QDate& date) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDayMenu(const QPoint& viewportPos);
    void showDayTooltip(const QPoint& viewportPos, const QPoint& globalPos);
    // Every item of a day of the displayed month: the summary's rows, or for a busy day its full
    // list, read when first asked for.
    const QList<CurentRow>& dayRows(int day) const;
    QStringList tooltipLines(int day) const;
    // Whether the day's tooltip has any text, without reading a busy day's full list.
    bool hasTooltip(int day) const;

    // Marks are drawn from the summary; only a busy day's menu or tooltip reads its whole list.
    MonthSummary summary_;
    mutable int loadedDay_ = 0;
    mutable QList<CurentRow> loadedRows_;
    QDate clickedDate_;
    int tooltipDay_ = 0;
};

} // namespace pinvara
