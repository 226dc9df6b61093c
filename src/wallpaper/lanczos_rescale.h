#pragma once

#include <QImage>
#include <QSize>

namespace pinvara {

// Rescales with FreeImage's Lanczos-3 filter (FreeImage_Rescale, FILTER_LANCZOS3) to exactly the
// size asked for, proportions not kept. The result is Format_RGB32 (alpha dropped); a null image
// when the input is null, the size is empty or FreeImage fails.
QImage lanczos_rescale(const QImage& source, const QSize& size);

} // namespace pinvara
