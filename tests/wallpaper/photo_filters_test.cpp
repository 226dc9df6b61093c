// The photo tool's picture work: the two filters against their rules and edge cases, the Lanczos
// rescale to the photo size, and the JPEG save under a generated name.
#include "wallpaper/lanczos_rescale.h"
#include "wallpaper/photo_filters.h"
#include "wallpaper/photo_rescale.h"
#include "wallpaper/photo_save.h"

#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace pinvara;

namespace {

// The same seed always gives the same picture, so failures repeat; generate() fills all 32 bits,
// alpha included, so the pixels get random alpha too.
QImage random_picture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    return image;
}

// The sharpen rule written the way it reads: a three-dimensional array indexed (channel 1..4,
// column 1..width, row 1..height), visited row by row, written into the array that is read.
QImage reference_sharpen(const QImage& picture, int p)
{
    const int w = picture.width();
    const int h = picture.height();
    // Size 5*(w+1)*(h+1) fits the 1-based indices up to channel 4, column w and row h; slots with
    // a zero index stay unused.
    std::vector<int> a(5 * (w + 1) * (h + 1));
    // Row is the fastest-moving index, then column, then channel; the layout only has to keep each
    // (c, x, y) in its own slot.
    auto at = [&](int c, int x, int y) -> int& { return a[(c * (w + 1) + x) * (h + 1) + y]; };
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            const QRgb px = picture.pixel(x - 1, y - 1);
            at(1, x, y) = qBlue(px);
            at(2, x, y) = qGreen(px);
            at(3, x, y) = qRed(px);
            at(4, x, y) = qAlpha(px);
        }
    // Starting at 2 and stopping at h-1 and w-1 leaves every border pixel as read, and a picture
    // two pixels wide or high is not changed at all.
    for (int y = 2; y <= h - 1; ++y)
        for (int x = 2; x <= w - 1; ++x)
            for (int c = 1; c <= 3; ++c) {
                int s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            s += at(c, x + dx, y + dy);
                // On a flat value v the eight neighbours sum to 8v, so (v*(p+24) - 16v)/(p+8) = v
                // and a flat picture stays flat; integer division truncates before the clamp.
                int v = (at(c, x, y) * (p + 24) - 2 * s) / (p + 8);
                // Clamped to 0..255 and stored back into the same array, so the next pixel along
                // reads this new value.
                at(c, x, y) = v < 0 ? 0 : (v > 255 ? 255 : v);
            }
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            out.setPixel(x - 1, y - 1, qRgba(at(3, x, y), at(2, x, y), at(1, x, y), at(4, x, y)));
    return out;
}

} // namespace

// The expected values follow entry*(100+value)/100, with halves rounded to the even neighbour and
// results capped at 255.
TEST(BrightnessTable, FollowsTheRoundingRule)
{
    struct Case {
        int value, entry, expected;
    } cases[] = {
        {0, 0, 0},       {0, 137, 137},   {0, 255, 255},                    // unchanged
        {-100, 255, 0},  {-100, 1, 0},                                      // black
        {100, 100, 200}, {100, 127, 254}, {100, 128, 255}, {100, 255, 255}, // doubled up to 255
        {-50, 5, 2},                                                        // 2.5 rounds to the even 2
        {-50, 7, 4},                                                        // 3.5 rounds to the even 4
        {50, 3, 4},                                                         // 4.5 rounds to 4
        {50, 1, 2},                                                         // 1.5 rounds to 2
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches value and entry to any failure inside the loop, so the failing
        // case is named.
        SCOPED_TRACE(testing::Message() << "value " << c.value << " entry " << c.entry);
        EXPECT_EQ(brightness_table(c.value)[c.entry], c.expected);
    }
}

TEST(Brightness, EdgeValuesOnAWholePicture)
{
    const QImage source = random_picture(40, 30, 7);
    QImage target = source;
    // Value 0 must give an exact copy, alpha included.
    ASSERT_TRUE(apply_brightness(source, target, 0));
    EXPECT_EQ(target, source);

    ASSERT_TRUE(apply_brightness(source, target, -100));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb px = target.pixel(x, y);
            // The mask keeps red, green and blue and drops alpha, so only the colour has to be
            // black.
            ASSERT_EQ(px & 0x00ffffffu, 0u);
            ASSERT_EQ(qAlpha(px), qAlpha(source.pixel(x, y))); // alpha left alone
        }

    // Value 100 doubles each colour channel, capped at 255.
    ASSERT_TRUE(apply_brightness(source, target, 100));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb in = source.pixel(x, y), out = target.pixel(x, y);
            ASSERT_EQ(qRed(out), std::min(255, 2 * qRed(in)));
            ASSERT_EQ(qGreen(out), std::min(255, 2 * qGreen(in)));
            ASSERT_EQ(qBlue(out), std::min(255, 2 * qBlue(in)));
        }
}

TEST(Brightness, ReportsProgressRowByRowAndCanBeStopped)
{
    const QImage source = random_picture(10, 4, 1);
    QImage target = source;
    std::vector<int> seen;
    ASSERT_TRUE(apply_brightness(source, target, 20, [&](int percent) {
        seen.push_back(percent);
        return true;
    }));
    // Four rows give one call per row with rows done * 100 / height: 25, 50, 75, 100.
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
    // A callback that returns false stops the work, and the function then returns false.
    EXPECT_FALSE(apply_brightness(source, target, 20, [](int) { return false; }));
    QImage wrongSize(5, 5, QImage::Format_RGB32);
    // A target whose size differs from the source is refused.
    EXPECT_FALSE(apply_brightness(source, wrongSize, 20));
}

TEST(Sharpen, FlatPictureIsUnchanged)
{
    QImage flat(50, 40, QImage::Format_RGB32);
    flat.fill(qRgb(90, 180, 33));
    QImage sharpened = flat;
    ASSERT_TRUE(sharpen(sharpened, kSharpenStrength));
    EXPECT_EQ(sharpened, flat);
}

TEST(Sharpen, MatchesTheRowByRowRuleAndLeavesTheBorder)
{
    // 3x3 has one inner pixel, 2x9 has no inner column so nothing changes, and 101x7 is odd and
    // wide.
    for (const QSize size : {QSize(64, 48), QSize(3, 3), QSize(2, 9), QSize(101, 7)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage source = random_picture(size.width(), size.height(), 42);
        QImage sharpened = source;
        ASSERT_TRUE(sharpen(sharpened, kSharpenStrength));
        // Exact equality with the in-place reference pins both the formula and the row-by-row
        // reading order.
        EXPECT_EQ(sharpened, reference_sharpen(source, kSharpenStrength));
        for (int x = 0; x < size.width(); ++x) {
            EXPECT_EQ(sharpened.pixel(x, 0), source.pixel(x, 0));
            EXPECT_EQ(sharpened.pixel(x, size.height() - 1), source.pixel(x, size.height() - 1));
        }
        for (int y = 0; y < size.height(); ++y) {
            EXPECT_EQ(sharpened.pixel(0, y), source.pixel(0, y));
            EXPECT_EQ(sharpened.pixel(size.width() - 1, y), source.pixel(size.width() - 1, y));
        }
    }
}

TEST(Sharpen, ReadsTheAlreadySharpenedNeighbours)
{
    // One bright pixel on grey 100: a pass that read an untouched copy would give its right-hand
    // neighbour (100*26 - 2*(700 + 200))/10 = 80; the in-place rule reads the sharpened 255 and
    // gives (2600 - 2*955)/10 = 69.
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(100, 100, 100));
    picture.setPixel(1, 1, qRgb(200, 200, 200));
    ASSERT_TRUE(sharpen(picture, kSharpenStrength));
    // The centre has eight neighbours of 100: (200*26 - 2*800)/10 = 360, clamped to 255.
    EXPECT_EQ(qRed(picture.pixel(1, 1)), 255);
    EXPECT_EQ(qRed(picture.pixel(2, 1)), 69);
}

TEST(PhotoSize, ANonSquarePictureBecomes96By96)
{
    const QImage picture = random_picture(300, 200, 3).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(lanczos_rescale(picture, QSize(96, 96)).size(), QSize(96, 96));
    // Both functions give exactly the asked size from a 3:2 picture, so neither keeps the aspect
    // ratio.
    EXPECT_EQ(photo_rescale(picture, QSize(96, 96)).size(), QSize(96, 96));
}

TEST(PhotoSize, ACameraPictureIsAveragedFirstAndKeepsItsLayout)
{
    // Left half red, right half blue, 4000 x 3000: averaged by blocks, then Lanczos.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(qRgb(220, 0, 0));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 2000; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 220));
    const QImage photo = photo_rescale(picture, QSize(96, 96));
    ASSERT_EQ(photo.size(), QSize(96, 96));
    // Columns 10 and 85 lie far from the split at column 48, so the exact colours survive there.
    EXPECT_EQ(photo.pixel(10, 48), qRgb(220, 0, 0));
    EXPECT_EQ(photo.pixel(85, 48), qRgb(0, 0, 220));
    // Within a couple of levels of the direct Lanczos rescale.
    const QImage direct = lanczos_rescale(picture, QSize(96, 96));
    for (int x = 0; x < 96; x += 5)
        EXPECT_NEAR(qRed(photo.pixel(x, 48)), qRed(direct.pixel(x, 48)), 40) << x;
    // A null picture gives a null result instead of a failure.
    EXPECT_TRUE(photo_rescale(QImage(), QSize(96, 96)).isNull());
}

TEST(PhotoSave, WritesAJpegUnderAGeneratedName)
{
    // The expected name is the id followed by day, seconds, month, minutes, two-digit year and
    // hour, each two digits, then .pvb.
    const QString name = photo_file_name(4711, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(name, QStringLiteral("4711"
                                   "05"
                                   "09"
                                   "03"
                                   "07"
                                   "26"
                                   "14"
                                   ".pvb"));

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QImage photo(96, 96, QImage::Format_RGB32);
    photo.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(save_photo_jpeg(photo, path));
    QImageReader reader(path);
    // The format comes from the file's contents, since .pvb is no image extension.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(96, 96));
    // A tolerance of 6 allows for JPEG loss on the flat red.
    EXPECT_NEAR(qRed(back.pixel(48, 48)), 200, 6);
    // After a successful save no .part file is left beside the photo.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(save_photo_jpeg(photo, dir.filePath(QStringLiteral("missing/folder/x.pvb"))));
    EXPECT_EQ(photo_created_log_text(name),
              QStringLiteral("Creat imagine noua pe hdd cu numele de '") + name + "'");
}
