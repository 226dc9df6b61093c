// The contrast arithmetic the windows rely on to keep text readable in light and dark palettes,
// checked against figures worked out by hand from the luminance formula.
#include "core/colour_contrast.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

struct RatioCase {
    const char* name;
    Rgb a;
    Rgb b;
    double ratio;
};

class ContrastRatio : public testing::TestWithParam<RatioCase> {};

TEST_P(ContrastRatio, MatchesTheFigureWorkedOutByHand)
{
    const RatioCase& c = GetParam();
    // The ratio is checked in both orders, so contrast_ratio must not depend on which colour is
    // the lighter one; 0.01 absorbs the rounding of the hand-worked figures to two decimals.
    EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(contrast_ratio(c.b, c.a), c.ratio, 0.01);
}

// Black on white gives 21, the top of the scale, and a colour on itself gives 1, the bottom; the
// other figures fall in between.
INSTANTIATE_TEST_SUITE_P(Pairs, ContrastRatio,
                         testing::Values(RatioCase{"black_on_white", 0x000000, 0xFFFFFF, 21.0},
                                         RatioCase{"same_colour", 0x336699, 0x336699, 1.0},
                                         // The grey that just misses the bar on white.
                                         RatioCase{"grey_777_on_white", 0x777777, 0xFFFFFF, 4.48},
                                         RatioCase{"grey_a0_on_white", 0xA0A0A0, 0xFFFFFF, 2.62},
                                         RatioCase{"pure_red_on_white", 0xFF0000, 0xFFFFFF, 4.00},
                                         RatioCase{"white_on_dark_grey", 0xFFFFFF, 0x2A2A2A, 14.35}),
                         [](const testing::TestParamInfo<RatioCase>& info) {
                             // Each case's name becomes its test name, so it has to stay a plain
                             // identifier of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

struct ReadableCase {
    const char* name;
    Rgb hue;
    Rgb background;
};

class ReadableOn : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableOn, ReachesTheBarAndKeepsTheHue)
{
    const ReadableCase& c = GetParam();
    const Rgb shown = readable_on(c.hue, c.background);
    // Whatever colour comes back must reach the readability bar against that background.
    EXPECT_GE(contrast_ratio(shown, c.background), kReadableContrast);
    // Only towards black or white: the strongest channel of the hue stays the strongest.
    const auto strongest = [](Rgb colour) {
        // Unpacks 0xRRGGBB into channels; e.g. 0xCB8300 gives r=203, g=131, b=0, so red (0) is
        // strongest. Ties go to red, then green.
        const int r = int((colour >> 16) & 0xFF), g = int((colour >> 8) & 0xFF), b = int(colour & 0xFF);
        return r >= g && r >= b ? 0 : (g >= b ? 1 : 2);
    };
    EXPECT_EQ(strongest(shown), strongest(c.hue));
}

INSTANTIATE_TEST_SUITE_P(Hues, ReadableOn,
                         testing::Values(ReadableCase{"pale_yellow_on_white", 0xFFE066, 0xFFFFFF},
                                         ReadableCase{"red_on_white", 0xFF0000, 0xFFFFFF},
                                         ReadableCase{"dark_red_on_dark_grey", 0x800000, 0x2A2A2A},
                                         ReadableCase{"navy_on_black", 0x000080, 0x000000},
                                         ReadableCase{"orange_on_dark_grey", 0xCB8300, 0x353535}),
                         [](const testing::TestParamInfo<ReadableCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReadableOn, LeavesAColourThatAlreadyReadsAlone)
{
    // A colour that already reaches the bar is returned exactly, not nudged towards black or
    // white.
    EXPECT_EQ(readable_on(0x0A141E, 0xFFFFFF), Rgb(0x0A141E));
    EXPECT_EQ(readable_on(0xFFFF00, 0x000000), Rgb(0xFFFF00));
}

TEST(MutedText, StepsBackFromTheTextButStillReads)
{
    // One pair from a light palette and one from a dark one.
    for (const auto& [text, background] : {std::pair<Rgb, Rgb>{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x2A2A2A}}) {
        const Rgb muted = muted_text(text, background);
        EXPECT_GE(contrast_ratio(muted, background), kReadableContrast);
        // Muted text must drop more than 5 below the full text's ratio, e.g. black on white at 21
        // must fall under 16 while staying readable.
        EXPECT_LT(contrast_ratio(muted, background), contrast_ratio(text, background) - 5.0);
    }
    // Text that does not read even at full strength is given back unchanged.
    EXPECT_EQ(muted_text(0xEEEEEE, 0xFFFFFF), Rgb(0xEEEEEE));
}

TEST(Mix, GoesChannelByChannelAndStaysInRange)
{
    // Half of 255 is 127.5, and 0x80 shows the channel is rounded rather than cut down to 0x7F.
    EXPECT_EQ(mix(0x000000, 0xFFFFFF, 0.5), Rgb(0x808080));
    EXPECT_EQ(mix(0x102030, 0x102030, 0.7), Rgb(0x102030));
    // Weights outside 0 to 1 are clamped: 2.0 gives the second colour whole and -1.0 the first.
    EXPECT_EQ(mix(0xFF0000, 0x0000FF, 2.0), Rgb(0x0000FF));
    EXPECT_EQ(mix(0xFF0000, 0x0000FF, -1.0), Rgb(0xFF0000));
}

} // namespace
