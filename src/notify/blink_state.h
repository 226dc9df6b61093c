#pragma once

#include "engine/upcoming.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace pinvara {

// What the upcoming list means for the tray icon.
enum class BlinkState { Today = 0, Soon = 1, Nothing = 2 };

// Most entries of the "soon" date list; counting goes on past it.
inline constexpr int kSoonDatesCapacity = 101;

struct BlinkDecision {
    BlinkState state = BlinkState::Nothing;
    int itemCount = 0;     // rows other than tasks
    QStringList soonDates; // "dddd, dd mmmm" of each counted row, at most kSoonDatesCapacity
    int intervalMs = 0;    // blink timer interval; 0 = no blinking
};

// ref_lst's scan: tasks do not count; an item whose day and month fall today makes the state
// Today, any other counted item Soon. The interval comes from clip_azi/clip_azi_timp or
// clip_soon/clip_soon_timp of the settings record.
BlinkDecision decide_blink(const QList<CurentRow>& rows, const QDate& today);

} // namespace pinvara
