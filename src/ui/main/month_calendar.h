#pragma once

#include "month_grid.h"

#include <QStringList>
#include <array>

class QMenu;

namespace pinvara {

class CommandRegistry;

// The side panel's month calendar: marks the days of the displayed month on which a birthday,
// holiday or event falls, shows their names as tooltips and offers a menu per day.
class MonthCalendar : public MonthGrid {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // initializeaza_calendar: builds the month list, draws and marks the month, then rebuilds the
    // upcoming list so that curent holds it again for every other reader.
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
    // After every drawing (curent is the upcoming list again).
    void refreshed();

protected:
    void prepareMonth() override;
    void decorateDay(QTableWidgetItem* item, const QDate& date) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDayMenu(const QPoint& viewportPos);
    void showDayTooltip(const QPoint& viewportPos, const QPoint& globalPos);

    std::array<QStringList, 32> references_;
    std::array<QStringList, 32> tooltips_;
    QDate clickedDate_;
    int tooltipDay_ = 0;
};

} // namespace pinvara
