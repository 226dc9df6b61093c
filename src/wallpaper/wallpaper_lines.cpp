/*
 * Turns the upcoming rows into the text lines drawn on the wallpaper. A task row becomes an alert,
 * and any other row becomes a day word or date followed by its name. A long list ends with a count
 * line.
 */
#include "wallpaper/wallpaper_lines.h"

#include "core/language.h"
#include "engine/dates.h"

namespace pinvara {

namespace {

QString lineFor(const CurentRow& row, const QDate& today)
{
    if (row.tip == kCurentTask) {
        // An extra of "1", ignoring surrounding spaces, picks the not-completed alert; any other
        // value picks in-progress.
        const QString key = row.extra.trimmed() == QLatin1String("1")
                                ? QStringLiteral("alert_task_not_completed")
                                : QStringLiteral("alert_task_still_in_progress");
        return text_cu_numar(key, row.nume);
    }
    const qint64 days = today.daysTo(row.data);
    QString when;
    if (days == 0) {
        when = lang("azi");
    } else if (days == 1) {
        when = lang("maine");
    } else {
        // The first letter of the formatted date is upper-cased unless the result is empty.
        when = formateaza_data(row.data, QStringLiteral("nxd"));
        if (!when.isEmpty())
            when[0] = when[0].toUpper();
    }
    return when + QStringLiteral(": ") + row.nume;
}

} // namespace

QStringList wallpaper_lines(const QList<CurentRow>& rows, const QDate& today)
{
    QStringList lines;
    // With 60 rows, 50 lines are shown and a last line reports 10 more. With exactly 51 rows, all
    // 51 are shown and there is no count line.
    const qsizetype shown = rows.size() > kWallpaperMaxLines ? kWallpaperMaxLines - 1 : rows.size();
    for (qsizetype i = 0; i < shown; ++i)
        lines << lineFor(rows[i], today);
    if (rows.size() > kWallpaperMaxLines)
        lines << text_cu_numar(QStringLiteral("wall_inca_x"), static_cast<qint64>(rows.size() - shown));
    return lines;
}

QString cut_wallpaper_line(const QString& line)
{
    if (line.size() <= kWallpaperLineChars)
        return line;
    // A 45-character line keeps its first 40 characters, loses any trailing spaces, and gains
    // "...", so it is at most 43 characters.
    return line.left(kWallpaperLineChars).trimmed() + QStringLiteral("...");
}

} // namespace pinvara
