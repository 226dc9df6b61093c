#pragma once

#include <QString>

namespace pinvara {

class Database;

// The bytes the user's data takes: every file under the user folder except those under its
// "temp" work folder. Symbolic links are not followed.
qint64 user_data_size(const QString& userDir);
// "about_total_data" with the size in place of "*": kilobytes with two decimals and " KB", or
// megabytes and " MB" above 1024 kilobytes (900 KB -> "900.00 KB", 3 MB -> "3.00 MB").
QString data_size_text(qint64 bytes);
// The seconds of use of every day together (table timeonline).
qint64 total_usage_seconds(Database& db);
// "about_usage_time" with whole days and hours in place of "*" (90 000 s -> "1 day 1 hour").
QString usage_time_text(qint64 seconds);
// "versiunea_x" with major + "." + minor (two digits) in place of "*", then " (build " + build + ")".
QString about_version_text(const QString& version);

} // namespace pinvara
