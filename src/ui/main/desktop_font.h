#pragma once

#include <QFont>

namespace pinvara {

// The desktop's general font (the application's default, which Qt takes from the desktop) at
// `pointSize` points: the windows and printouts use it instead of a fixed family that a Linux
// desktop may not have and would replace with a font of its own choosing.
QFont desktop_font(qreal pointSize, bool bold = false);

} // namespace pinvara
