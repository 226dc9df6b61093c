#pragma once

#include <cstdint>

namespace pinvara {

// Colours as 0xRRGGBB (QColor::rgb() without its alpha). The contrast arithmetic is the one of
// the web's accessibility guidelines: text wants at least 4.5 to 1 against what lies under it.
using Rgb = std::uint32_t;

constexpr double kReadableContrast = 4.5;

// Relative luminance: 0 for black, 1 for white.
double relative_luminance(Rgb colour);
// From 1 (the same luminance) to 21 (black on white); the order of the two does not matter.
double contrast_ratio(Rgb a, Rgb b);
// `from` moved `amount` (0 to 1) of the way to `to`, channel by channel.
Rgb mix(Rgb from, Rgb to, double amount);
// The colour of the same hue nearest to `hue` that reaches `minimum` against `background`: it is
// darkened on a light background and lightened on a dark one, step by step, so a colour that
// already reads is returned unchanged.
Rgb readable_on(Rgb hue, Rgb background, double minimum = kReadableContrast);
// A colour between `text` and `background` as close to the background as still reads against
// it: the quiet grey of past items and of the days of the neighbouring months.
Rgb muted_text(Rgb text, Rgb background, double minimum = kReadableContrast);

} // namespace pinvara
