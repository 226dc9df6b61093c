/*
 * Tests load_picture and lanczos_rescale on files written into a temporary directory. load_picture
 * returns a LoadedPicture carrying an error and an image; each refusal leaves the image null and
 * has a non-empty message key, and each accepted picture is RGB32 whatever its format or
 * extension. The rescale tests check the exact output size, a flat colour kept, two halves kept
 * apart, and null results when there is nothing to do.
 */
#include "wallpaper/lanczos_rescale.h"
#include "wallpaper/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// A failed ASSERT here only returns from this helper, so the calling test goes on and fails later
// on the missing file.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Encoding into memory through QBuffer lets a test cut the bytes or write them under any name.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A valid PNG header that announces 20000 x 20000 pixels, with a token body: the size must be
// refused from the header, before anything is decoded.
const QByteArray kHugePngHeader = QByteArray("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44"
                                             "\x52\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00"
                                             "\x00\x00\x6c\x12\xd1\x6e\x00\x00\x00\x0c\x49\x44\x41\x54\x78"
                                             "\x9c\x63\x60\x60\x60\x00\x00\x00\x04\x00\x01\xf6"
                                             "\x17\x38\x55\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                                             69);

} // namespace

TEST(PictureFile, RefusesWhatIsNotAUsablePicture)
{
    QTemporaryDir dir;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(10, 120, 200));
    const QByteArray png = encoded(photo, "PNG");
    write(dir.filePath("text.jpg"), "just some words, not a picture");
    // Half of a valid PNG must count as NotAPicture, not as Empty.
    write(dir.filePath("cut.png"), png.left(png.size() / 2));
    write(dir.filePath("empty.png"), QByteArray());
    write(dir.filePath("huge.png"), kHugePngHeader);

    const struct {
        const char* file;
        PictureError expected;
    } cases[] = {{"missing.png", PictureError::NotFound},
                 {"text.jpg", PictureError::NotAPicture},
                 {"cut.png", PictureError::NotAPicture},
                 {"empty.png", PictureError::Empty},
                 {"huge.png", PictureError::TooLarge}};
    for (const auto& c : cases) {
        const LoadedPicture loaded = load_picture(dir.filePath(c.file));
        EXPECT_EQ(loaded.error, c.expected) << c.file;
        EXPECT_TRUE(loaded.image.isNull()) << c.file;
        // Every error has a message key, so a caller can always show something.
        EXPECT_FALSE(picture_error_key(loaded.error).isEmpty()) << c.file;
    }
}

TEST(PictureFile, ReadsTheCommonFormatsWhateverTheirExtension)
{
    QTemporaryDir dir;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(10, 120, 200));
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        // The extension lies on purpose: the content decides.
        const QString path = dir.filePath(QStringLiteral("picture_%1.dat").arg(format));
        write(path, encoded(photo, format));
        const LoadedPicture loaded = load_picture(path);
        ASSERT_EQ(loaded.error, PictureError::None) << format;
        EXPECT_EQ(loaded.image.size(), QSize(40, 30)) << format;
        // PNG, BMP and JPEG all come back converted to RGB32.
        EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32) << format;
        // Three levels of tolerance cover JPEG loss.
        EXPECT_NEAR(qBlue(loaded.image.pixel(20, 15)), 200, 3) << format;
    }
}

TEST(LanczosRescale, GivesExactlyTheAskedSizeAndKeepsAFlatColour)
{
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(qRgb(30, 160, 90));
    // The 300x200 source becomes 96x96, so each axis is scaled by its own factor.
    const QImage small = lanczos_rescale(wide, QSize(96, 96));
    ASSERT_EQ(small.size(), QSize(96, 96));
    for (const QPoint p : {QPoint(0, 0), QPoint(48, 48), QPoint(95, 95)}) {
        const QRgb pixel = small.pixel(p);
        EXPECT_NEAR(qRed(pixel), 30, 1);
        EXPECT_NEAR(qGreen(pixel), 160, 1);
        EXPECT_NEAR(qBlue(pixel), 90, 1);
        // Alpha comes out fully opaque on an RGB32 source.
        EXPECT_EQ(qAlpha(pixel), 255);
    }
}

TEST(LanczosRescale, KeepsLeftAndRightApartAndRefusesNothingToDo)
{
    QImage halves(200, 100, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    // Width is doubled and height halved in the same call.
    const QImage scaled = lanczos_rescale(halves, QSize(400, 50));
    ASSERT_EQ(scaled.size(), QSize(400, 50));
    // Output columns 20 and 380 map near source columns 10 and 190, far from the edge at 100, so
    // ringing there would show as a wrong value.
    EXPECT_LT(qRed(scaled.pixel(20, 25)), 10);
    EXPECT_GT(qRed(scaled.pixel(380, 25)), 245);

    EXPECT_TRUE(lanczos_rescale(QImage(), QSize(10, 10)).isNull());
    // A zero width in the asked size gives a null image.
    EXPECT_TRUE(lanczos_rescale(halves, QSize(0, 10)).isNull());
}

int main(int argc, char** argv)
{
    // Decoding needs the image format plugins of a Gui application.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
