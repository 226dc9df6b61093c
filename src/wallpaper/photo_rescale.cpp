/*
 * Rescales a contact photo in two stages. When the source is large enough, block_average first
 * shrinks it by a whole factor, and lanczos_rescale then brings it to the exact size. Both paths
 * end in Format_RGB32, so alpha is dropped.
 */
#include "wallpaper/photo_rescale.h"

#include "wallpaper/lanczos_rescale.h"

#include <algorithm>
#include <vector>

namespace pinvara {

namespace {

// The average of every `factor` x `factor` block (a remainder at the right and bottom edges is
// left out): each source pixel is read once.
QImage block_average(const QImage& source, int factor)
{
    const QImage pixels = source.convertToFormat(QImage::Format_RGB32);
    // Integer division drops the remainder rows and columns that do not fill a whole block.
    const int width = pixels.width() / factor;
    const int height = pixels.height() / factor;
    QImage result(width, height, QImage::Format_RGB32);
    // Each output column keeps three running colour sums, which are reset for every output row.
    std::vector<quint32> sums(size_t(width) * 3);
    const quint32 count = quint32(factor) * quint32(factor);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y * factor + dy));
            for (int x = 0; x < width; ++x) {
                quint32* sum = &sums[size_t(x) * 3];
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb px = line[x * factor + dx];
                    sum[0] += qRed(px);
                    sum[1] += qGreen(px);
                    sum[2] += qBlue(px);
                }
            }
        }
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32* sum = &sums[size_t(x) * 3];
            // Adding half the count before dividing rounds to nearest. With factor 3 (count 9), a
            // sum of 1000 gives (1000 + 4) / 9 = 111.
            out[x] = qRgb(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                          int((sum[2] + count / 2) / count));
        }
    }
    return result;
}

} // namespace

QImage photo_rescale(const QImage& source, const QSize& size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    // For a 4000×3000 source and a 100×100 photo, the factor is min(4000 / 400, 3000 / 400) =
    // min(10, 7) = 7. Block averaging gives 571×428, which Lanczos then scales down.
    const int factor = std::min(source.width() / (size.width() * kPhotoPrescaleFactor),
                                source.height() / (size.height() * kPhotoPrescaleFactor));
    // A factor under 2 means the source is less than eight times the photo on some side, and
    // Lanczos handles it alone.
    if (factor < 2)
        return lanczos_rescale(source, size);
    return lanczos_rescale(block_average(source, factor), size);
}

} // namespace pinvara
