#pragma once

#include <QChar>
#include <QDate>
#include <QWidget>

namespace pinvara {

class MonthGrid;

// frm_calendar: a small window with a month page the editors use as a date picker. It reads no
// data; a click on a day hands the date to the editor that opened it.
class CalendarWindow : public QWidget {
    Q_OBJECT
public:
    // mode: 'E' event editor, 'S' holiday editor, 'C' contact editor.
    explicit CalendarWindow(QChar mode, QWidget* parent = nullptr);

    QChar mode() const { return mode_; }
    void setMode(QChar mode) { mode_ = mode; }
    MonthGrid* monthGrid() const { return grid_; }

signals:
    // A day of the displayed month was chosen; the opener writes day, month (and year for 'E')
    // into its fields, and for 'C' ticks its anniversary box.
    void dateChosen(const QDate& date, QChar mode);

protected:
    // Closing the window records that the editors no longer show it (afiseaza_calendar_form).
    void closeEvent(QCloseEvent* event) override;

private:
    QChar mode_;
    MonthGrid* grid_ = nullptr;
};

} // namespace pinvara
