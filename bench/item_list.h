#pragma once

#include <QString>

namespace pinvara {
class Database;
}

namespace pinvara::bench {

// Writes what a user folder reminds of as plain tab-separated lines, so that other calendar
// programs can be given the same items:
//   birthday  MM-DD       notice  name
//   date      YYYY-MM-DD  notice  name                      (a holiday's date in one year)
//   event     YYYY-MM-DD  notice  once|days|months  step  end  name   (end is "-" when none)
// Holidays are written as their dates in firstYear..lastYear: their rules (n-th weekdays, Easter,
// other holidays as anchors) have no common form elsewhere. Returns false when the file cannot be
// written.
bool write_item_list(Database& db, const QString& path, int firstYear, int lastYear, int holidayNotice);

} // namespace pinvara::bench
