/*
 * Loads an outside picture through QImageReader, checking at three points. It checks the file
 * itself, then the size the reader reports before decoding, then the decoded image. Each refusal
 * sets one PictureError and leaves the image null, and picture_error_key maps those errors to
 * message keys.
 */
#include "wallpaper/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace pinvara {

LoadedPicture load_picture(const QString& path)
{
    LoadedPicture result;
    const QFileInfo info(path);
    if (!info.isFile()) {
        result.error = PictureError::NotFound;
        return result;
    }
    if (info.size() == 0) {
        result.error = PictureError::Empty;
        return result;
    }
    QImageReader reader(path);
    // The limit is in megabytes, so the reader refuses to decode a picture whose buffer would
    // exceed it.
    reader.setAllocationLimit(kPictureAllocationLimitMb);
    // Applies the EXIF orientation, so the picture comes out the right way up.
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        result.error = PictureError::NotAPicture;
        return result;
    }
    const QSize size = reader.size();
    // The size can be invalid when the format cannot tell it without decoding. The side checks are
    // then left to the decoded image further down.
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
        result.error = PictureError::TooLarge;
        return result;
    }
    // A header reporting, say, 0×100 pixels is refused here as empty.
    if (size.isValid() && size.isEmpty()) {
        result.error = PictureError::Empty;
        return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // The reader says why: a picture over the allocation limit is refused before decoding.
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError &&
                              reader.errorString().contains(QLatin1String("limit"), Qt::CaseInsensitive);
        result.error = tooLarge ? PictureError::TooLarge : PictureError::NotAPicture;
        return result;
    }
    // This check is repeated because the header may not have given a size.
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) {
        result.error = PictureError::TooLarge;
        return result;
    }
    result.image =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return result;
}

QString picture_error_key(PictureError error)
{
    switch (error) {
    case PictureError::None:
        return {};
    case PictureError::NotFound:
        return QStringLiteral("err_picture_not_found");
    case PictureError::NotAPicture:
        return QStringLiteral("err_picture_unreadable");
    case PictureError::TooLarge:
        return QStringLiteral("err_picture_too_large");
    case PictureError::Empty:
        return QStringLiteral("err_picture_empty");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace pinvara
