#pragma once

#include "holiday_package.h"

#include <QString>

#include <optional>

namespace pinvara {

class Database;

enum class PackageExport {
    Written,
    NoHolidays,  // nothing to export: no file is made
    Unencodable, // a text has characters the code page cannot carry: no file is made
    WriteFailed, // the file could not be written; an existing file is left as it was
};

// Writes every holiday of the database, by id, into a package file. The file is replaced whole or
// not at all. On Unencodable, *unencodable names the holiday (or the title) the code page cannot
// carry.
PackageExport export_holiday_package(Database& db, const QString& path, const QString& title, int codePage,
                                     QString* unencodable = nullptr);

// Reads a package file; none when it cannot be read or is not a well-formed package.
std::optional<HolidayPackage> load_holiday_package(const QString& path, int codePage);

// Adds the package's holidays to those of the database (nothing is replaced) and links each
// dependent holiday to the new id of its anchor. All or nothing: on a DatabaseError no holiday is
// added. Returns the new ids in package order.
QList<qint64> add_holiday_package(Database& db, const HolidayPackage& package);

} // namespace pinvara
