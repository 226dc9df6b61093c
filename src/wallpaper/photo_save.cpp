/*
 * Names and writes contact photo files. It builds a name from a random number and the current
 * time, encodes the JPEG through FreeImage into a ".part" file and renames it into place, and
 * produces the log line for a new file.
 */
#include "wallpaper/photo_save.h"

#include <FreeImage.h>

#include <QFile>

#include <memory>

namespace pinvara {

namespace {
// Unloads each FreeImage bitmap when its Bitmap leaves scope, including on every early return.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
} // namespace

QString photo_file_name(quint32 random, const QDateTime& now)
{
    // The name is the decimal random number followed by twelve digits of date and time, then
    // ".pvb".
    return QString::number(random) + now.toString(QStringLiteral("ddssMMmmyyhh")) + QStringLiteral(".pvb");
}

bool save_photo_jpeg(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    // The final TRUE tells FreeImage that the rows come top row first, as QImage stores them.
    Bitmap input(FreeImage_ConvertFromRawBits(pixels.bits(), pixels.width(), pixels.height(),
                                              static_cast<int>(pixels.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                                              FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
    if (!input)
        return false;
    // JPEG carries no alpha: FreeImage saves 24-bit pictures only.
    Bitmap colour(FreeImage_ConvertTo24Bits(input.get()));
    if (!colour)
        return false;
    const QString partial = path + QStringLiteral(".part");
    const QByteArray encodedPath = QFile::encodeName(partial);
    if (!FreeImage_Save(FIF_JPEG, colour.get(), encodedPath.constData(), JPEG_QUALITYGOOD)) {
        // A failed write removes the partial file, so nothing is left under either name.
        QFile::remove(partial);
        return false;
    }
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

QString photo_created_log_text(const QString& name)
{
    return QStringLiteral("Creat imagine noua pe hdd cu numele de '") + name + QLatin1Char('\'');
}

} // namespace pinvara
