/*
 * Builds a row of combo boxes for day, month and optionally year, and converts between their
 * indexes and dates. Day and month are index plus one, and the year is span.first plus index. Any
 * list's index change is passed on as the widget's changed signal.
 */
#include "ui/editors/date_lists.h"

#include "core/language.h"
#include "engine/dates.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace pinvara {

DateLists::DateLists(const QString& name, bool withYear, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    day_ = new QComboBox(this);
    day_->setObjectName(name + QStringLiteral("Day"));
    day_->setAccessibleName(lang(QStringLiteral("acc_ziua")));
    // The list always has 31 days, whatever the month; a day the month lacks shows up when date()
    // gives an invalid date.
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QString::number(d));
    month_ = new QComboBox(this);
    month_->setObjectName(name + QStringLiteral("Month"));
    month_->setAccessibleName(lang(QStringLiteral("acc_luna")));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(nume_luna(m));
    layout->addWidget(day_);
    layout->addWidget(month_);
    if (withYear) {
        year_ = new QComboBox(this);
        year_->setObjectName(name + QStringLiteral("Year"));
        year_->setAccessibleName(lang(QStringLiteral("acc_anul")));
        layout->addWidget(year_);
        setYearSpan(span_);
    }
    layout->addStretch();
    // Connected only after the lists are filled, so the first selections made by addItem and
    // setYearSpan emit no changed. year_ is null without a year list and is skipped.
    for (QComboBox* list : {day_, month_, year_}) {
        if (list)
            connect(list, &QComboBox::currentIndexChanged, this, &DateLists::changed);
    }
}

void DateLists::setYearSpan(const YearSpan& span)
{
    span_ = span;
    if (!year_)
        return;
    // year() with an empty list, as on the constructor's call, gives span.first, so index 0 is
    // chosen.
    const int kept = year();
    year_->clear();
    for (int y = span.first; y <= span.last; ++y)
        year_->addItem(QString::number(y));
    // The year from year() is selected when the new span contains it, at index year - first (2024
    // in 2020..2030 gives 4); otherwise the first year is selected.
    year_->setCurrentIndex(span.contains(kept) ? kept - span.first : 0);
}

void DateLists::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    day_->setCurrentIndex(date.day() - 1);
    month_->setCurrentIndex(date.month() - 1);
    // A year outside the span leaves the year list as it was.
    if (year_ && span_.contains(date.year()))
        year_->setCurrentIndex(date.year() - span_.first);
}

QDate DateLists::date(int yearWithout) const
{
    return date_from_lists(day(), month(), year_ ? year() : yearWithout);
}

int DateLists::day() const
{
    return day_->currentIndex() + 1;
}

int DateLists::month() const
{
    return month_->currentIndex() + 1;
}

int DateLists::year() const
{
    if (!year_ || year_->currentIndex() < 0)
        return span_.first;
    return span_.first + year_->currentIndex();
}

} // namespace pinvara
