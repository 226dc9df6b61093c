/*
 * Moves holiday packages between the database and files. Export reads every holiday, encodes them
 * with write_holiday_package and writes them through QSaveFile. Loading checks that the path is a
 * regular file within the size bound before reading it and parsing it. Adding inserts a package's
 * holidays inside one savepoint.
 */
#include "holiday_package_file.h"

#include "input_file.h"

#include "records/holiday.h"
#include "store/savepoint.h"

#include <QFile>
#include <QSaveFile>

namespace pinvara {

namespace {
// Each character takes three digits; ten thousand holidays with long greetings stay under a few
// megabytes. Anything larger is not a package and is not read into memory.
constexpr qint64 kLargestPackage = 16LL * 1024 * 1024;
} // namespace

PackageExport export_holiday_package(Database& db, const QString& path, const QString& title, int codePage,
                                     QString* unencodable)
{
    const QList<Holiday> holidays = read_holidays(db);
    if (holidays.isEmpty())
        return PackageExport::NoHolidays;
    const std::optional<QByteArray> bytes = write_holiday_package(title, holidays, codePage, unencodable);
    if (!bytes)
        return PackageExport::Unencodable;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return PackageExport::WriteFailed;
    return PackageExport::Written;
}

std::optional<HolidayPackage> load_holiday_package(const QString& path, int codePage)
{
    if (!is_regular_file(path))
        return std::nullopt;
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never held in memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPackage)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return read_holiday_package(bytes, codePage);
}

// Anchors are positions whose ids exist only after every insert. The first pass therefore inserts
// each row with no dependency, and the second sets it: anchors [kNoAnchor, 0] update holiday 1
// with extra_t4_id = ids[0].
QList<qint64> add_holiday_package(Database& db, const HolidayPackage& package)
{
    Savepoint unit(db);
    QList<qint64> ids;
    ids.reserve(package.holidays.size());
    for (const Holiday& holiday : package.holidays) {
        Holiday row = holiday;
        row.id = 0;
        row.extra_t4_id = 0;
        ids.append(insert_holiday(db, row));
    }
    for (int k = 0; k < package.holidays.size(); ++k) {
        const int anchor = k < package.anchors.size() ? package.anchors[k] : kNoAnchor;
        // Bounds checks cover an anchors list that is shorter than the holidays or holds
        // out-of-range positions.
        if (anchor == kNoAnchor || anchor < 0 || anchor >= ids.size())
            continue;
        Holiday row = package.holidays[k];
        row.id = ids[k];
        row.extra_t4_id = ids[anchor];
        update_holiday(db, row);
    }
    unit.release();
    return ids;
}

} // namespace pinvara
