#pragma once

#include "records/holiday.h"

#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

// The readable form the shipped holiday packages are made from (assets/pvh_source/README.txt).
struct HolidayPackageSource {
    QString title;
    int codePage = 1252;
    QList<Holiday> holidays; // ids 1, 2, 3, ... in line order
};

// None with the line and the reason when a line is not understood.
std::optional<HolidayPackageSource> read_holiday_package_source(const QString& text, QString* error);

} // namespace pinvara
