/*
 * Applies pixel filters to 32-bit images: a brightness change through a 256-entry lookup table,
 * and an in-place 3×3 sharpen. Both filters work row by row on the blue, green and red bytes only,
 * leaving alpha untouched. After each row they call the optional progress callback, and they stop
 * with false when it returns false.
 */
#include "wallpaper/photo_filters.h"

#include <algorithm>
#include <cmath>

namespace pinvara {

namespace {

bool is_32_bit(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// Format_RGB32 and Format_ARGB32 hold bytes blue, green, red, alpha on a little-endian machine.
constexpr int kColourChannels = 3;

bool report(const FilterProgress& progress, int row, int height)
{
    // With no callback the run always continues. The product is 64-bit so that row × 100 cannot
    // overflow. For example, row 1 of 200 reports 0 and row 200 of 200 reports 100.
    return !progress || progress(static_cast<int>(qint64(row) * 100 / height));
}

} // namespace

std::array<unsigned char, 256> brightness_table(int value)
{
    // With value −50 the factor is 0.5, so entry 3 becomes 1.5 and rounds to 2. With value 100 the
    // factor is 2, so entry 200 becomes 400 and is clamped to 255.
    const float factor = static_cast<float>(value + 100) / 100.0f;
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // nearbyint rounds halves to even under the default rounding mode.
        const float scaled = std::nearbyint(static_cast<float>(i) * factor);
        table[i] = static_cast<unsigned char>(std::clamp(scaled, 0.0f, 255.0f));
    }
    return table;
}

bool apply_brightness(const QImage& source, QImage& target, int value, const FilterProgress& progress)
{
    if (!is_32_bit(source) || !is_32_bit(target) || source.size() != target.size() || source.isNull())
        return false;
    const auto table = brightness_table(value);
    const int width = source.width();
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < kColourChannels; ++c)
                out[4 * x + c] = table[in[4 * x + c]];
        }
        if (!report(progress, y + 1, height))
            return false;
    }
    return true;
}

bool sharpen(QImage& image, int strength, const FilterProgress& progress)
{
    if (!is_32_bit(image) || image.isNull())
        return false;
    const int width = image.width();
    const int height = image.height();
    // The centre weight always exceeds the divisor by 16, twice the eight neighbours, so a flat
    // area stays unchanged. At strength 2, a field of 100s gives (100 × 26 − 2 × 800) / 10 = 100.
    const int centreWeight = strength + 24;
    const int divisor = strength + 8;
    // Only inner rows and columns are visited, so an image under three pixels tall or wide is left
    // as it was but still reports 100.
    for (int y = 1; y < height - 1; ++y) {
        const uchar* above = image.constScanLine(y - 1);
        uchar* row = image.scanLine(y);
        const uchar* below = image.constScanLine(y + 1);
        for (int x = 1; x < width - 1; ++x) {
            for (int c = 0; c < kColourChannels; ++c) {
                const int left = 4 * (x - 1) + c;
                const int mid = 4 * x + c;
                const int right = 4 * (x + 1) + c;
                // row[left] was written in this pass, above[] in the previous row's pass.
                const int sum = above[left] + above[mid] + above[right] + row[left] + row[right] +
                                below[left] + below[mid] + below[right];
                // Integer division truncates toward zero, and negative results are clamped to 0 on
                // the next line.
                const int value = (row[mid] * centreWeight - 2 * sum) / divisor;
                row[mid] = static_cast<uchar>(std::clamp(value, 0, 255));
            }
        }
        if (!report(progress, y + 1, height))
            return false;
    }
    // The loop's last report is row height − 1, and tiny images report nothing, so 100 is sent
    // here.
    if (progress)
        progress(100);
    return true;
}

} // namespace pinvara
