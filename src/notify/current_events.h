#pragma once

#include "engine/upcoming.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

// Most lines the current-events notice lists; the rest are counted on one last line.
inline constexpr int kMaxNoticeLines = 50;

// One line of the current-events notice.
struct NoticeLine {
    QString text;
    QString icon; // icon file name
};

// The content of the current-events notice for the rows of the upcoming list (in date order).
struct CurrentEventsContent {
    QString header;          // "urmeaza_1_ev" / "urmeaza_x_ev" with the number of rows
    QList<NoticeLine> lines; // at most maxLines, then "pop_si_inca_x" with the number left out
    int itemCount = 0;       // every row of the upcoming list
};

// Builds the header and the lines; maxLines is at most kMaxNoticeLines and smaller when the screen
// cannot hold them.
CurrentEventsContent current_events_content(const QList<CurentRow>& rows, const QDate& today,
                                            int maxLines = kMaxNoticeLines);

// The content of the "While you were away" notice for what came due while the program was off
// (newest first): its header, then the lines as above.
CurrentEventsContent away_content(const QList<CurentRow>& rows, const QDate& today,
                                  int maxLines = kMaxNoticeLines);

// The upcoming list of the user's database; nullopt (and a line in the log) when it cannot be read.
std::optional<QList<CurentRow>> read_current_rows();

// The icon file of an upcoming-list row type (birthday, holiday, event, task).
QString current_event_icon(int tip);

} // namespace pinvara
