#pragma once

#include <QImage>
#include <QString>

namespace pinvara {

// Pictures that come from outside (a photo the user picks, the desktop picture) are decoded by Qt
// with limits checked before any pixel is touched; FreeImage only ever sees pixels we hand it.
enum class PictureError { None, NotFound, NotAPicture, TooLarge, Empty };

struct LoadedPicture {
    QImage image; // Format_RGB32 or Format_ARGB32, null on failure
    PictureError error = PictureError::None;
};

constexpr int kMaxPictureSide = 16384;
constexpr int kPictureAllocationLimitMb = 512;

// Decodes any format Qt reads (PNG, JPEG, WebP, BMP, GIF...), turned as its EXIF data says.
// Refused: a missing file, a file that is not a picture or is cut short, a picture with no pixels,
// and one wider or taller than kMaxPictureSide or larger than the allocation limit.
LoadedPicture load_picture(const QString& path);

// The language key of a failure's message ("err_picture_..."), empty for None.
QString picture_error_key(PictureError error);

} // namespace pinvara
