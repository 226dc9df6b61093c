/*
 * Builds the text of the current-events notice and the "while you were away" notice from rows of
 * the upcoming list, and reads those rows from the user's database. Each shown row becomes a line
 * with its day and name, or with a task's status, plus the icon for its type. Rows past the line
 * limit are counted on one closing line. away_content reuses the same lines and only replaces the
 * header.
 */
#include "current_events.h"

#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "engine/tasks.h"
#include "store/connection.h"

namespace pinvara {

std::optional<QList<CurentRow>> read_current_rows()
{
    // Any std::exception from opening or reading the database is logged and turned into nullopt,
    // so callers never see it.
    try {
        return read_curent(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea listei curente: ") + QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

QString current_event_icon(int tip)
{
    switch (tip) {
    case kCurentContact:
        return QStringLiteral("balon.ico");
    case kCurentHoliday:
        return QStringLiteral("clopotei.ico");
    case kCurentEvent:
        return QStringLiteral("event.ico");
    case kCurentTask:
        return QStringLiteral("task.ico");
    default:
        return QString();
    }
}

namespace {

QString dayPart(const QDate& date, const QDate& today)
{
    // Gives 0 for "azi" and 1 for "maine". A past date (negative) or one further ahead falls
    // through to the formatted date with its first letter raised.
    const qint64 days = today.daysTo(date);
    if (days == 0)
        return lang("azi");
    if (days == 1)
        return lang("maine");
    QString text = formateaza_data(date, "nxd");
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString lineText(const CurentRow& row, const QDate& today)
{
    if (row.tip == kCurentTask) {
        // The trimmed extra text is compared with the number kWaiting; any other value reads as
        // still in progress.
        const bool waiting = row.extra.trimmed() == QString::number(kWaiting);
        return text_cu_numar(waiting ? "alert_task_not_completed" : "alert_task_still_in_progress", row.nume);
    }
    const QString name = row.tip == kCurentContact ? text_cu_numar("aniversarea_lui_x", row.nume) : row.nume;
    return dayPart(row.data, today) + ": " + name;
}

} // namespace

CurrentEventsContent current_events_content(const QList<CurentRow>& rows, const QDate& today, int maxLines)
{
    CurrentEventsContent content;
    content.itemCount = int(rows.size());
    content.header =
        content.itemCount == 1 ? lang("urmeaza_1_ev") : text_cu_numar("urmeaza_x_ev", content.itemCount);
    // maxLines is clamped to 1..kMaxNoticeLines. With 60 rows and maxLines 50, 50 lines show and a
    // last line gives 10; with maxLines 0, one line still shows.
    const int shown = qMin(content.itemCount, qBound(1, maxLines, kMaxNoticeLines));
    for (int i = 0; i < shown; ++i)
        content.lines.append({lineText(rows[i], today), current_event_icon(rows[i].tip)});
    if (content.itemCount > shown)
        content.lines.append({text_cu_numar("pop_si_inca_x", content.itemCount - shown), QString()});
    return content;
}

CurrentEventsContent away_content(const QList<CurentRow>& rows, const QDate& today, int maxLines)
{
    CurrentEventsContent content = current_events_content(rows, today, maxLines);
    content.header = lang("rem_cat_ati_lipsit");
    return content;
}

} // namespace pinvara
