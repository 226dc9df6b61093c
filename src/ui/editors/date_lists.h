#pragma once

#include "engine/editor_values.h"

#include <QDate>
#include <QWidget>

class QComboBox;

namespace pinvara {

// A day list (1..31), a month list (the short month names) and, when asked for, a year list over a
// span of years, side by side. The lists hold indexes; what they mean is the editor's business.
class DateLists : public QWidget {
    Q_OBJECT
public:
    // `name` prefixes the lists' object names (name + "Day", "Month", "Year").
    DateLists(const QString& name, bool withYear, QWidget* parent = nullptr);

    void setYearSpan(const YearSpan& span);
    const YearSpan& yearSpan() const { return span_; }

    // Selects the date's day, month and (when it is in the span) year.
    void setDate(const QDate& date);
    // The selected date; invalid when the month has no such day. Without a year list, in `year`.
    QDate date(int year = 2000) const;
    int day() const;
    int month() const;
    int year() const;

    QComboBox* dayList() const { return day_; }
    QComboBox* monthList() const { return month_; }
    QComboBox* yearList() const { return year_; }

signals:
    void changed();

private:
    QComboBox* day_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* year_ = nullptr;
    YearSpan span_;
};

} // namespace pinvara
