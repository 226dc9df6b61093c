#include "core/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace pinvara {

namespace {

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
// Twenty steps of 5 % reach black or white; any finer and the search only costs time.
constexpr int kSteps = 20;

double channel(Rgb colour, int shift)
{
    const double value = double((colour >> shift) & 0xFF) / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double relative_luminance(Rgb colour)
{
    return 0.2126 * channel(colour, 16) + 0.7152 * channel(colour, 8) + 0.0722 * channel(colour, 0);
}

double contrast_ratio(Rgb a, Rgb b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb mix(Rgb from, Rgb to, double amount)
{
    amount = std::clamp(amount, 0.0, 1.0);
    Rgb result = 0;
    for (int shift : {16, 8, 0}) {
        const double a = double((from >> shift) & 0xFF);
        const double b = double((to >> shift) & 0xFF);
        const auto value = Rgb(std::lround(a + (b - a) * amount));
        result |= std::min<Rgb>(value, 0xFF) << shift;
    }
    return result;
}

Rgb readable_on(Rgb hue, Rgb background, double minimum)
{
    hue &= 0xFFFFFF;
    background &= 0xFFFFFF;
    // Towards the end that differs most from the background: black on light, white on dark.
    const Rgb end =
        contrast_ratio(kBlack, background) >= contrast_ratio(kWhite, background) ? kBlack : kWhite;
    for (int step = 0; step <= kSteps; ++step) {
        const Rgb candidate = mix(hue, end, double(step) / kSteps);
        if (contrast_ratio(candidate, background) >= minimum)
            return candidate;
    }
    return end;
}

Rgb muted_text(Rgb text, Rgb background, double minimum)
{
    text &= 0xFFFFFF;
    background &= 0xFFFFFF;
    // From the background towards the text: the first colour that reads is the quietest one.
    for (int step = 1; step <= kSteps; ++step) {
        const Rgb candidate = mix(background, text, double(step) / kSteps);
        if (contrast_ratio(candidate, background) >= minimum)
            return candidate;
    }
    return text;
}

} // namespace pinvara
