/*
 * Pixel-exact tests of drawing the wallpaper text. scrie_pe_poza draws a text in a colour with a
 * black outline, wallpaper_origin and wallpaper_column choose where the lines start and how they
 * are cut, and compune_wallpaper draws the whole column onto the picture. The expected pictures
 * come either from a font mask drawn here with a plain QPainter, or from each line drawn alone
 * with scrie_pe_poza and compared band by band. The grey background makes any changed pixel show.
 */
#include "wallpaper/wallpaper_compose.h"
#include "wallpaper/wallpaper_lines.h"
#include "wallpaper/wallpaper_text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

const QRgb kGrey = qRgb(128, 128, 128);
// expectedPixel expects kYellow where the test drew with kWallpaperTextColor, so the first test
// needs the two to be the same colour.
const QRgb kYellow = qRgb(255, 216, 98);
const QRgb kBlack = qRgb(0, 0, 0);

// The pixels of the text alone, relative to its top left corner, drawn independently of
// scrie_pe_poza: white on black with the same font.
QSet<QPoint> textMask(const QString& text)
{
    // The 20-pixel margin around the text leaves room for negative offsets in the mask.
    QImage canvas(400, 60, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setFont(wallpaper_font());
        painter.setPen(Qt::white);
        // Placing the baseline one ascent below y = 20 puts the text's top left at (20, 20).
        painter.drawText(20, 20 + QFontMetrics(wallpaper_font()).ascent(), text);
    }
    QSet<QPoint> mask;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            // The font must draw without smoothing: a partly covered pixel would be neither black
            // nor white and would be missing from the mask.
            EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << "smoothed pixel at " << x;
            if (pixel == qRgb(255, 255, 255))
                mask.insert(QPoint(x - 20, y - 20));
        }
    }
    return mask;
}

// What each pixel must be after the outlined text is drawn at (x, y) onto a grey picture.
QRgb expectedPixel(const QSet<QPoint>& mask, const QPoint& at, int x, int y)
{
    // A text pixel at mask point m is drawn yellow at (x, y) + m + (1, -1); the other eight
    // offsets of dx 0..2, dy -2..0 are black. Yellow is tested first, so the text wins where it
    // overlaps the outline.
    const QPoint relative = at - QPoint(x, y);
    if (mask.contains(relative - QPoint(1, -1)))
        return kYellow;
    for (int dx = 0; dx <= 2; ++dx)
        for (int dy = -2; dy <= 0; ++dy)
            if (!(dx == 1 && dy == -1) && mask.contains(relative - QPoint(dx, dy)))
                return kBlack;
    return kGrey;
}

void expectOutlinedText(const QImage& picture, const QString& text, int x, int y)
{
    const QSet<QPoint> mask = textMask(text);
    // More than 20 mask pixels proves the text was really drawn before a zero-mismatch count means
    // anything.
    ASSERT_GT(mask.size(), 20);
    int mismatches = 0;
    // Every pixel of the picture is compared, so a stray pixel anywhere counts.
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            if (picture.pixel(px, py) != expectedPixel(mask, QPoint(px, py), x, y))
                ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

QImage greyPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kGrey);
    return picture;
}

} // namespace

TEST(WallpaperText, ColouredTextAtTheOffsetWithABlackOutlineAtTheEightOthers)
{
    QImage picture = greyPicture(QSize(300, 60));
    scrie_pe_poza(picture, QStringLiteral("Today: Ana Popescu"), 40, 25, kWallpaperTextColor);
    expectOutlinedText(picture, QStringLiteral("Today: Ana Popescu"), 40, 25);
}

TEST(WallpaperCompose, LinesStartAboveThePanelFifteenPixelsApart)
{
    const QSize size(800, 600);
    const QStringList lines{QStringLiteral("Today: Ana"), QStringLiteral("Tomorrow: Dan"),
                            QStringLiteral("Friday: Ion")};
    const int panel = 40;
    const QPoint origin = wallpaper_origin(size, panel, 3);
    // x = 800 - 250 = 550 and y = 600 - 40 - 5 - 2*15 = 525: with three lines the first starts two
    // line heights above the last, which sits at 555.
    EXPECT_EQ(origin, QPoint(800 - 250, 600 - 40 - 5 - 2 * 15));

    const QImage composed = compune_wallpaper(greyPicture(size), lines, panel);
    // Each line checked alone in its own band of the picture.
    for (int i = 0; i < lines.size(); ++i) {
        const int y = origin.y() + i * kWallpaperLineHeight;
        QImage expected = greyPicture(size);
        scrie_pe_poza(expected, lines[i], origin.x(), y, kWallpaperTextColor);
        // Each band begins two rows above the line's y, where the outline reaches.
        const QImage band = composed.copy(0, y - 2, size.width(), kWallpaperLineHeight);
        const QImage expectedBand = expected.copy(0, y - 2, size.width(), kWallpaperLineHeight);
        EXPECT_EQ(band, expectedBand) << "line " << i;
    }
    // Nothing is drawn outside the corner.
    EXPECT_EQ(composed.copy(0, 0, origin.x(), size.height()), greyPicture(QSize(origin.x(), size.height())));
    EXPECT_EQ(composed.copy(0, 0, size.width(), origin.y() - 3),
              greyPicture(QSize(size.width(), origin.y() - 3)));
}

TEST(WallpaperCompose, LongLineIsDrawnCutToFortyCharacters)
{
    // 10 + 30 + 1 = 41 characters, one over the limit.
    const QString line = QStringLiteral("Tomorrow: ") + QString(30, 'a') + QStringLiteral("Z"); // 41
    ASSERT_EQ(line.size(), 41);
    const QSize size(1280, 200);
    const WallpaperColumn column = wallpaper_column(size, {line}, 30);
    // The cut keeps 40 characters and adds three plain dots.
    ASSERT_EQ(column.lines, QStringList{line.left(40) + QStringLiteral("...")});
    QImage expected = greyPicture(size);
    scrie_pe_poza(expected, column.lines[0], column.origin.x(), column.origin.y(), kWallpaperTextColor);
    // The whole composed picture must equal the single cut line drawn alone.
    EXPECT_EQ(compune_wallpaper(greyPicture(size), {line}, 30), expected);
}

// Every drawn pixel of a composed picture lies left of the gap at the right edge, and some text is
// drawn at all.
void expectInsideTheRightEdge(const QImage& composed)
{
    int drawn = 0;
    for (int y = 0; y < composed.height(); ++y) {
        for (int x = 0; x < composed.width(); ++x) {
            if (composed.pixel(x, y) == kGrey)
                continue;
            ++drawn;
            // ASSERT returns from this helper at the first pixel too far right, so only one
            // failure is reported per picture.
            ASSERT_LT(x, composed.width() - kWallpaperEdgeGap) << "pixel at " << x << "," << y;
        }
    }
    EXPECT_GT(drawn, 0);
}

struct LongNameCase {
    const char* name;
    int width;
    bool moved;    // the column starts left of its usual place
    bool ellipsis; // the line is cut to the room with an ellipsis
};

TEST(WallpaperCompose, LongNamesStayInsideThePicture)
{
    // A long name: wider than the 250 pixels the usual place leaves.
    const QString line = QStringLiteral("Tomorrow: Wolfgang Maximilian Hohenzollern-Sigmaringen");
    const QFontMetrics metrics(wallpaper_font());
    // The name must really be too wide, otherwise no case would need to move or cut it.
    ASSERT_GT(metrics.horizontalAdvance(line), kWallpaperRightMargin);
    const LongNameCase cases[] = {
        {"wide screen: moved left", 1280, true, false},
        {"small screen: moved left", 800, true, false},
        {"narrow picture: cut", 300, false, true},
    };
    for (const LongNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size(c.width, 200);
        const QStringList lines{QStringLiteral("Today: Ana"), line};
        const WallpaperColumn column = wallpaper_column(size, lines, 30);
        // The usual place is compared for two lines, the same count used here.
        EXPECT_EQ(column.origin.x() < wallpaper_origin(size, 30, 2).x(), c.moved);
        // Here the cut is a single U+2026 character, unlike the three dots of the forty-character
        // cut.
        EXPECT_EQ(column.lines[1].endsWith(QChar(0x2026)), c.ellipsis);
        EXPECT_EQ(column.lines[0], QStringLiteral("Today: Ana"));
        expectInsideTheRightEdge(compune_wallpaper(greyPicture(size), lines, 30));
    }
}

TEST(WallpaperCompose, EmptyListLeavesThePictureAsItIs)
{
    QImage base = greyPicture(QSize(320, 240));
    base.setPixel(5, 5, qRgb(1, 2, 3));
    // With no lines the result equals the input, odd pixel included.
    EXPECT_EQ(compune_wallpaper(base, {}, 30), base);
}

struct CutCase {
    const char* name;
    QString line;
    QString expected;
};

TEST(WallpaperLines, CutKeepsFortyCharactersTrimmedThenDots)
{
    const QString forty = QString(40, 'x');
    const CutCase cases[] = {
        {"short stays", QStringLiteral("Today: Ana"), QStringLiteral("Today: Ana")},
        {"forty stays", forty, forty},
        {"forty-one is cut", forty + "y", forty + "..."},
        {"space at the cut is trimmed", QString(39, 'x') + "  tail", QString(39, 'x') + "..."},
    };
    // In the last case the first 40 characters end in a space, which is trimmed before the dots
    // are added.
    for (const CutCase& c : cases)
        EXPECT_EQ(cut_wallpaper_line(c.line), c.expected) << c.name;
}

int main(int argc, char** argv)
{
    // Text needs the fonts of a Gui application.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
