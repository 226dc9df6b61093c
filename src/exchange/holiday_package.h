#pragma once

#include "records/holiday.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

// Multi-line texts inside a package: lines joined with the character 1 instead of CR LF. Leading
// empty lines disappear; "-" (no text) passes unchanged.
QString aplatizeaza_random(const QString& text);
QString lipeste_random(const QString& text);

constexpr int kNoAnchor = -1;

// The content of a package read back: its title and the holidays in file order, without ids.
// anchors[k] is the 0-based position, within the package, of the holiday that holiday k depends on,
// or kNoAnchor; the holidays' own extra_t4_id are 0 until they are given database ids.
struct HolidayPackage {
    QString title;
    QList<Holiday> holidays;
    QList<int> anchors;
};

// Builds a package of the given holidays (in the order given) with dependencies turned from ids
// into positions. A dependency on a holiday that is not in the list is written as none. A rule or
// a list without a fixed date carries 1 January 2000 in its date fields, as every package does.
// The Romanian s and t with a comma below, which single-byte code pages lack, are written with the
// cedilla those code pages carry (1250). None when any other character has no code in the code
// page: a package is never written with characters silently replaced; *unencodable then names the
// holiday (or the title) that holds it.
std::optional<QByteArray> write_holiday_package(const QString& title, const QList<Holiday>& holidays,
                                                int codePage, QString* unencodable = nullptr);

// Reads a package's bytes. None for anything that is not a whole, well-formed package: a wrong
// magic, a failed check number, a body that is not whole groups of digits, a count that is not a
// number, fewer fields than the count promises, a number field that is not a number, a dependency
// position outside the package, a rule field outside its range (holiday_field_out_of_range). An
// empty number field (as some writers leave it) reads as 0.
std::optional<HolidayPackage> read_holiday_package(const QByteArray& bytes, int codePage);

} // namespace pinvara
