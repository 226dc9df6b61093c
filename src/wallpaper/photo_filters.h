#pragma once

#include <QImage>

#include <array>
#include <functional>

namespace pinvara {

// Called after every row of a filter run with row × 100 / height (whole number); returning false
// stops the run (the window was closed).
using FilterProgress = std::function<bool(int percent)>;

// The brightness slider's lookup table: entry i = i × (v + 100) / 100 in single precision, rounded
// half to even, limited to 0..255.
std::array<unsigned char, 256> brightness_table(int value);

// Writes the source's blue, green and red looked up in the table into the target (same size,
// Format_RGB32 or Format_ARGB32); alpha is left as it is in the target. Row by row.
// False when the sizes or formats do not fit, or the run was stopped.
bool apply_brightness(const QImage& source, QImage& target, int value, const FilterProgress& progress = {});

// Sharpens in place, row by row: every pixel off the border gets, per colour channel,
// (centre × (p + 24) − 2 × sum of the eight neighbours) / (p + 8), fraction cut off, limited to
// 0..255. Neighbours above and to the left are read already sharpened, as the rule has it.
// The border is never changed. False when the format does not fit or the run was stopped.
bool sharpen(QImage& image, int strength, const FilterProgress& progress = {});

// The photo tool's strength.
constexpr int kSharpenStrength = 2;

} // namespace pinvara
