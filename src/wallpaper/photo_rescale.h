#pragma once

#include <QImage>
#include <QSize>

namespace pinvara {

// The contact photo's rescale: FreeImage's Lanczos-3 filter to exactly `size`. A picture at least
// eight times larger than the photo on both sides is first averaged down by whole blocks, so that
// Lanczos starts from four to eight times the photo's size: its kernel widens with the reduction
// and a camera picture would otherwise take half a second.
QImage photo_rescale(const QImage& source, const QSize& size);

// The Lanczos step starts from at least this many times the photo's size.
constexpr int kPhotoPrescaleFactor = 4;

} // namespace pinvara
