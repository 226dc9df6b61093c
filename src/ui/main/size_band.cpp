#include "ui/main/size_band.h"

#include <algorithm>

namespace pinvara {

namespace {
// The window sizes were laid out in twips at 15 twips per pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}
} // namespace

SizeBand choose_size_band(int screenHeight, bool taskbarReserved)
{
    SizeBand band;
    if (screenHeight < 590)
        return band;
    if (screenHeight <= 760) {
        band.kind = SizeBand::Small;
        band.windowSize = QSize(px(11190), px(8610));
        band.logText = QStringLiteral("Modificat dimensiuni controale dupa rezolutia(Y) 597-760");
    } else if (screenHeight <= 790) {
        band.kind = SizeBand::Medium;
        if (taskbarReserved) {
            band.windowSize = QSize(px(11190), px(10620));
            band.listsRaise = px(150);
        } else {
            band.windowSize = QSize(px(11190), px(11065));
        }
        band.logText = QStringLiteral("Modificat dimensiuni controale dupa rezolutia(Y) 760-1020");
    } else {
        band.kind = SizeBand::Large;
        band.windowSize = QSize(px(11190), px(11310));
        band.logText = QStringLiteral("Modificat dimensiuni controale dupa rezolutia(Y) >1020");
    }
    band.centre = screenHeight < 1020;
    return band;
}

bool shows_summary_group(int screenWidth)
{
    return screenWidth > 1020;
}

bool shows_home_item(int screenHeight)
{
    return screenHeight > 1020;
}

double interface_font_scale(int fontHeight)
{
    // 13 pixels is the line height of the 8-point font the sizes were laid out for; beyond 1.6 the
    // window would no longer fit the smallest screens the program supports.
    return std::clamp(fontHeight / 13.0, 1.0, 1.6);
}

} // namespace pinvara
