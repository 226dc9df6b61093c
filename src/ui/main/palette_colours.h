#pragma once

#include <QColor>
#include <QPalette>

namespace pinvara {

// Colours the windows derive from the desktop's palette, so that a dark palette gives dark lists
// and a calendar that still reads; each one keeps text at least 4.5 to 1 against its background.

// Text that steps back (past items, the neighbouring months' days) on the palette's Base.
QColor quiet_text(const QPalette& palette);
// The same, on another background (the neighbouring months' cells).
QColor quiet_text_on(const QColor& background, const QPalette& palette);
// A colour that carries meaning (a group's colour) in the same hue, readable on the palette's Base.
QColor readable_on_base(const QColor& hue, const QPalette& palette);
// Of the palette's Text and Base, the one that reads better on `background` (a coloured mark);
// black or white when neither reaches the bar.
QColor text_on(const QColor& background, const QPalette& palette);
// The cells of the neighbouring months: a shade of Base towards Text.
QColor filler_background(const QPalette& palette);
// The band behind the side panel's group titles: a tint of Highlight over Base.
QColor header_background(const QPalette& palette);

} // namespace pinvara
