#include "wallpaper/lanczos_rescale.h"

#include <FreeImage.h>

#include <memory>

namespace pinvara {

namespace {
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
} // namespace

QImage lanczos_rescale(const QImage& source, const QSize& size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    // Format_RGB32 is 0xffRRGGBB per pixel: bytes B, G, R, A on a little-endian machine, which is
    // FreeImage's own 32-bit layout.
    QImage pixels = source.convertToFormat(QImage::Format_RGB32);
    Bitmap input(FreeImage_ConvertFromRawBits(pixels.bits(), pixels.width(), pixels.height(),
                                              static_cast<int>(pixels.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                                              FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
    if (!input)
        return {};
    Bitmap scaled(FreeImage_Rescale(input.get(), size.width(), size.height(), FILTER_LANCZOS3));
    if (!scaled || FreeImage_GetBPP(scaled.get()) != 32)
        return {};
    QImage result(size, QImage::Format_RGB32);
    FreeImage_ConvertToRawBits(result.bits(), scaled.get(), static_cast<int>(result.bytesPerLine()), 32,
                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    // The filter may ring the constant alpha byte below 0xff; Format_RGB32 wants it opaque.
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return result;
}

} // namespace pinvara
