#pragma once

#include <QSize>
#include <QString>

namespace pinvara {

// The window size chosen from the screen height (pixels).
struct SizeBand {
    enum Kind { TooSmall, Small, Medium, Large };
    Kind kind = TooSmall;
    QSize windowSize;    // pixels; empty for TooSmall
    int listsRaise = 0;  // pixels the lists move up in the medium band with a reserved taskbar
    QString logText;     // without the time and the elapsed milliseconds
    bool centre = false; // screens below 1020 pixels centre the window
};

// Screen heights: below 590 the program cannot be used; up to 760 small, up to 790 medium.
// taskbarReserved: the desktop keeps a strip of the screen for a panel (the medium band then
// uses the shorter window).
SizeBand choose_size_band(int screenHeight, bool taskbarReserved);

// How much larger than the interface font of old the font of this desktop is (its line height in
// pixels): the factor by which the band sizes and the column widths grow, 1.0 to 1.6.
double interface_font_scale(int fontHeight);

// The "SUM" group of the side panel needs a screen wider than 1020 pixels.
bool shows_summary_group(int screenWidth);
// The "HOME" item of the update group needs a screen taller than 1020 pixels.
bool shows_home_item(int screenHeight);

} // namespace pinvara
