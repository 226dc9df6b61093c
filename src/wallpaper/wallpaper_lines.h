#pragma once

#include "records/upcoming_row.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace pinvara {

// At most this many lines fit above the panel; a longer list ends with a line saying how many
// more there are.
constexpr int kWallpaperMaxLines = 51;
constexpr int kWallpaperLineChars = 40;

// The line table: one text per row (rows in date order), "azi"/"maine" or the date for the others,
// a task's alert text in place of its line. More than kWallpaperMaxLines rows: the first 50 and a
// last line with the number left out.
QStringList wallpaper_lines(const QList<CurentRow>& rows, const QDate& today);

// A line longer than kWallpaperLineChars: its first characters, trimmed, and "...".
QString cut_wallpaper_line(const QString& line);

} // namespace pinvara
