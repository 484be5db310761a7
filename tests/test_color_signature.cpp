// Colour conversions, region signatures and the two difference measures.
#include "imaging/color_signature.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Always paints in ARGB32 and then converts. The premultiplied, RGB888 and greyscale cases
// therefore get their colour through Qt's own conversion.
QImage solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor::fromRgba(colour));
    return img.convertToFormat(format);
}

// A signature buffer whose every byte holds a sentinel, so untouched fields can be told apart.
TimgColorInfo sentinelInfo()
{
    TimgColorInfo info;
    // Filling every byte with 0xAB makes any field the reader leaves alone detectable afterwards.
    std::memset(&info, 0xAB, sizeof info);
    return info;
}

// True only when every byte of the hsl part still holds the 0xAB sentinel, meaning the function
// under test never wrote it.
bool hslUntouched(const TColorInfo15& s)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s.hsl);
    for (size_t i = 0; i < sizeof s.hsl; ++i)
        if (bytes[i] != 0xAB) return false;
    return true;
}

void expectLab(const TColorInfo15& s, float L, float a, float b)
{
    // Lab is stored as floats: X holds L, Y holds a and Z holds b, with W fixed at 1. The
    // comparisons are exact, so rounding must match.
    EXPECT_EQ(s.Lab.X, L);
    EXPECT_EQ(s.Lab.Y, a);
    EXPECT_EQ(s.Lab.Z, b);
    EXPECT_EQ(s.Lab.W, 1.0f);
}

// The expected Lab comes from FillColorSample on the same channels. The packed rgb carries the
// given alpha, but the rgba.a byte is always expected as 255.
void expectSample(const TColorInfo15& s, int r, int g, int b, int alpha = 255)
{
    TColorInfo15 want;
    FillColorSample(want, r, g, b);
    EXPECT_EQ(s.rgb, MakeAlphaColor(r, g, b, alpha));
    EXPECT_EQ(s.rgba.r, r);
    EXPECT_EQ(s.rgba.g, g);
    EXPECT_EQ(s.rgba.b, b);
    EXPECT_EQ(s.rgba.a, 255);
    expectLab(s, want.Lab.X, want.Lab.Y, want.Lab.Z);
}

TimgColorInfo uniformSignature(int r, int g, int b)
{
    TimgColorInfo info = sentinelInfo();
    ReadImgColorInfo(solid(16, 16, qRgb(r, g, b)), {0, 0, 16, 16}, info);
    return info;
}

// A 1-pixel black and white checkerboard: any point sampling aliases it to black or white.
QImage checkerboard(int side)
{
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return img;
}

}  // namespace

TEST(ColorConvert, SplitAlphaColorGivesChannelsInAlphaBlueGreenRedOrder)
{
    int a = -1, b = -1, g = -1, r = -1;
    // The packing is ARGB from the high byte down: 0x80FF7F01 splits into alpha 0x80, red 0xFF,
    // green 0x7F and blue 0x01, although the outputs are ordered a, b, g, r.
    SplitAlphaColor(0x80FF7F01u, a, b, g, r);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 0x7F);
    EXPECT_EQ(b, 0x01);
}

TEST(ColorConvert, RGBToLabOfGammaEncodedChannels)
{
    struct Case { int r, g, b, L, aPlus, bPlus; };
    // L runs 0 to 100, and a and b come back offset by 128, so neutral colours give 128, 128.
    const Case cases[] = {
        {255, 255, 255, 100, 128, 128},
        {0, 0, 0, 0, 128, 128},
        {128, 128, 128, 76, 128, 128},  // no linearisation: mid grey is light
        {1, 1, 1, 4, 128, 128},         // the linear branch below the threshold
        {255, 0, 0, 53, 208, 195},
        {129, 119, 107, 74, 129, 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        int L = -1, aPlus = -1, bPlus = -1;
        RGBToLab(c.r, c.g, c.b, L, aPlus, bPlus);
        EXPECT_EQ(L, c.L);
        EXPECT_EQ(aPlus, c.aPlus);
        EXPECT_EQ(bPlus, c.bPlus);
    }
}

TEST(ColorConvert, FillColorSampleStoresLabRgbAndBytesButNotHsl)
{
    TColorInfo15 s;
    std::memset(&s, 0xAB, sizeof s);
    FillColorSample(s, 129, 119, 107);
    // The sample stores a and b with the 128 offset removed. RGBToLab gives 74, 129, 133 for this
    // colour, stored here as 74, 1, 5.
    expectLab(s, 74, 1, 5);
    EXPECT_EQ(s.rgb, 0xFF81776Bu);
    EXPECT_EQ(s.rgba.r, 129);
    EXPECT_EQ(s.rgba.g, 119);
    EXPECT_EQ(s.rgba.b, 107);
    EXPECT_EQ(s.rgba.a, 255);
    EXPECT_TRUE(hslUntouched(s));
}

TEST(ColorConvert, RGBToHSVHueSaturationValue)
{
    struct Case { int r, g, b; double h, s, v; };
    // Hue is in degrees, while saturation and value are percentages of 255. For example, grey 128
    // has value 128 * 100 / 255, about 50.2.
    const Case cases[] = {
        {255, 0, 0, 0, 100, 100},
        {0, 255, 0, 120, 100, 100},
        {0, 0, 255, 240, 100, 100},
        {255, 255, 0, 60, 100, 100},   // a tie goes to red first
        {255, 0, 255, 300, 100, 100},  // negative red branch wraps below 360
        {128, 128, 128, 0, 0, 128 * 100.0 / 255},
        {0, 0, 0, 0, 0, 0},
        {200, 100, 100, 0, 50, 200 * 100.0 / 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        const THSVColor hsv = RGBToHSV(c.r, c.g, c.b);
        EXPECT_NEAR(hsv.h, c.h, 1e-9);
        EXPECT_NEAR(hsv.s, c.s, 1e-9);
        EXPECT_NEAR(hsv.v, c.v, 1e-9);
    }
}

TEST(ColorConvert, HSVToRGBWrapsAnyHueAndTruncates)
{
    struct Case { double h, s, v; int r, g, b, luma; };
    // The luma values for red, green and blue (76, 149 and 29) are 255 times 0.299, 0.587 and
    // 0.114, truncated.
    const Case cases[] = {
        {0, 100, 100, 255, 0, 0, 76},
        {360, 100, 100, 255, 0, 0, 76},   // 360 is 0
        {720, 100, 100, 255, 0, 0, 76},
        {-120, 100, 100, 0, 0, 255, 29},  // -120 is 240
        {120, 100, 100, 0, 255, 0, 149},
        {300, 100, 100, 255, 0, 255, 105},
        {0, 0, 50, 127, 127, 127, 126},   // grey: trunc(127.5) and trunc(126.9...)
        {0, 99, 99, 252, 2, 2, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " s " << c.s << " v " << c.v);
        const TRgbLuma out = HSVToRGB({c.h, c.s, c.v});
        EXPECT_EQ(out.r, c.r);
        EXPECT_EQ(out.g, c.g);
        EXPECT_EQ(out.b, c.b);
        EXPECT_EQ(out.luma, c.luma);
    }
}

TEST(ColorConvert, HSVRoundTripLosesAtMostTruncation)
{
    // The steps 15, 17 and 51 all divide 255, so both 0 and 255 are tried on every channel.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
                const TRgbLuma back = HSVToRGB(RGBToHSV(r, g, b));
                EXPECT_LE(std::abs(back.r - r), 1);
                EXPECT_LE(std::abs(back.g - g), 1);
                EXPECT_LE(std::abs(back.b - b), 1);
            }
}

TEST(ColorConvert, EnhanceColorScalesSaturationAndValueUpToTheCap)
{
    int a = 0, r = 0, g = 0, b = 0;
    // With a factor of 1, saturation and value are unchanged, and only the truncation can move a
    // channel by 1. The 0x10 alpha comes back as 255.
    SplitAlphaColor(EnhanceColor(0x10C86432u, 1.0f), a, b, g, r);  // alpha is dropped
    EXPECT_EQ(a, 255);
    EXPECT_LE(std::abs(r - 0xC8), 1);
    EXPECT_LE(std::abs(g - 0x64), 1);
    EXPECT_LE(std::abs(b - 0x32), 1);

    EXPECT_EQ(EnhanceColor(0xFFFF0000u, 10.0f), 0xFFFF0000u);  // already at s 100, v 100
    // 0xC80000 has value 78.4. Times 10 it is capped at 100, which gives pure red.
    EXPECT_EQ(EnhanceColor(0xFFC80000u, 10.0f), 0xFFFF0000u);  // value capped at 100
    // A pale colour gains saturation and value, keeping its hue.
    const TAlphaColor vivid = EnhanceColor(MakeAlphaColor(120, 100, 100, 255), 2.0f);
    SplitAlphaColor(vivid, a, b, g, r);
    // 120, 100, 100 has s 16.7 and v 47.1. Doubled, these are s 33.3 and v 94.1, so red becomes
    // 94.1% of 255 = 240 while hue stays 0.
    EXPECT_EQ(r, 240);
    EXPECT_NEAR(RGBToHSV(r, g, b).h, 0.0, 1e-9);
    EXPECT_LT(g, 200);
}

TEST(ReadImgColorInfo, UniformRegionGivesThatColourEverywhere)
{
    struct Case { const char* what; QImage::Format format; QRgb colour; TRectF region; };
    const Case cases[] = {
        {"whole picture", QImage::Format_ARGB32, qRgb(129, 119, 107), {0, 0, 40, 40}},
        {"fractional region", QImage::Format_ARGB32, qRgb(10, 200, 77), {1.3f, 2.7f, 33.9f, 17.1f}},
        {"narrow tall region", QImage::Format_ARGB32, qRgb(255, 0, 0), {3.25f, 0, 5.5f, 40}},
        {"region smaller than a pixel", QImage::Format_ARGB32, qRgb(1, 2, 3), {10.1f, 10.2f, 10.3f, 10.4f}},
        {"translucent colour", QImage::Format_ARGB32, qRgba(40, 80, 160, 100), {0.5f, 0.5f, 39.5f, 30}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, qRgb(33, 66, 99), {0.2f, 0, 39, 39.9f}},
        {"rgb32", QImage::Format_RGB32, qRgb(250, 251, 252), {4, 4, 36.5f, 20}},
        {"rgb888, converted", QImage::Format_RGB888, qRgb(90, 45, 180), {2.5f, 1, 12, 39}},
        {"grayscale8, converted", QImage::Format_Grayscale8, qRgb(77, 77, 77), {0, 0, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimgColorInfo info = sentinelInfo();
        ReadImgColorInfo(solid(40, 40, c.colour, c.format), c.region, info);
        const int r = qRed(c.colour), g = qGreen(c.colour), b = qBlue(c.colour);
        expectSample(info.ci1, r, g, b);
        for (const TColorInfo15& q : info.ci4) expectSample(q, r, g, b);
        // Only the 8 by 8 samples keep a translucent colour's alpha in their packed rgb. The whole
        // and quadrant samples come out opaque.
        for (const TColorInfo15& s : info.ci64) expectSample(s, r, g, b, qAlpha(c.colour));
        EXPECT_TRUE(hslUntouched(info.ci1));
        EXPECT_TRUE(hslUntouched(info.ci64[63]));
    }
}

TEST(ReadImgColorInfo, BlackCornersDarkenQuadrantsButNotTheWhole)
{
    QImage img = solid(80, 80, qRgb(200, 100, 50));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x < 10 || x >= 70) && (y < 10 || y >= 70)) img.setPixel(x, y, 0xFF000000u);
    TimgColorInfo info = sentinelInfo();
    ReadImgColorInfo(img, {0, 0, 80, 80}, info);
    expectSample(info.ci64[0], 0, 0, 0);
    expectSample(info.ci64[63], 0, 0, 0);
    expectSample(info.ci1, 200, 100, 50);  // corners weigh nothing
    // Each 40 by 40 quadrant holds one black corner, 1/16 of its area. That leaves 15/16 of each
    // channel, for example 200 becomes 187.
    for (const TColorInfo15& q : info.ci4) expectSample(q, 15 * 200 / 16, 15 * 100 / 16, 15 * 50 / 16);
}

TEST(ReadImgColorInfo, FineDetailAveragesToMidGreyInsteadOfAliasing)
{
    struct Case { int side; TRectF region; };
    const Case cases[] = {{64, {0, 0, 64, 64}}, {512, {0, 0, 512, 512}}, {512, {0, 0, 256, 512}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " px, region width " << c.region.width());
        TimgColorInfo info = sentinelInfo();
        // The black and white pixels must blend to 127 or 128 in every sample, whatever the
        // picture size or region width.
        ReadImgColorInfo(checkerboard(c.side), c.region, info);
        for (const TColorInfo15& s : info.ci64) {
            EXPECT_GE(s.rgba.r, 127);
            EXPECT_LE(s.rgba.r, 128);
            EXPECT_EQ(s.rgba.r, s.rgba.b);
        }
    }
}

TEST(ReadImgColorInfo, PixelsAtSampleEdgesCountByTheirCoveredFraction)
{
    // Greys 0, 10, 20, ... along one axis; a 20-pixel run makes samples 2.5 pixels long, so every
    // other sample starts or ends in the middle of a pixel: [0, 2.5) = (0 + 10 + 20 / 2) / 2.5 = 8.
    const int expected[] = {8, 32, 58, 82, 108, 132, 158, 182};
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "across" : "down");
        QImage img(horizontal ? 20 : 1, horizontal ? 1 : 20, QImage::Format_ARGB32);
        for (int i = 0; i < 20; ++i)
            img.setPixel(horizontal ? i : 0, horizontal ? 0 : i, qRgb(10 * i, 10 * i, 10 * i));
        TimgColorInfo info = sentinelInfo();
        ReadImgColorInfo(img, horizontal ? TRectF{0, 0, 20, 1} : TRectF{0, 0, 1, 20}, info);
        for (int k = 0; k < 8; ++k) {
            // The picture is 1 px thick, so any row (here 3) or column (here 5) of the 8 by 8 grid
            // holds the same eight samples along the run.
            const TColorInfo15& s = horizontal ? info.ci64[3 * 8 + k] : info.ci64[k * 8 + 5];
            EXPECT_EQ(s.rgb, MakeAlphaColor(expected[k], expected[k], expected[k], 255)) << "sample " << k;
        }
    }
}

TEST(ReadImgColorInfo, OutsideTheBitmapIsTransparentBlack)
{
    const QImage red = solid(16, 16, qRgb(255, 0, 0));
    {
        SCOPED_TRACE("left half outside");
        TimgColorInfo info = sentinelInfo();
        // TRectF is left, top, right, bottom. -16 to 16 spans 32 px with the left 16 outside, so
        // ci64 columns 0 to 3 see only transparent black.
        ReadImgColorInfo(red, {-16, 0, 16, 16}, info);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(info.ci64[row * 8 + col].rgb, col < 4 ? 0u : 0xFFFF0000u) << row << "," << col;
        // The quadrants over the outside area come out opaque black, not transparent.
        expectSample(info.ci4[0], 0, 0, 0);
        expectSample(info.ci4[1], 255, 0, 0);
        expectSample(info.ci4[2], 0, 0, 0);
        expectSample(info.ci4[3], 255, 0, 0);
    }
    {
        SCOPED_TRACE("one sample straddling the edge");
        TimgColorInfo info = sentinelInfo();
        // Samples are 2 px wide here, so sample 0 spans -1 to 1, half outside the picture.
        ReadImgColorInfo(red, {-1, 0, 15, 16}, info);
        EXPECT_EQ(info.ci64[0].rgb, 0x80FF0000u);  // half covered: alpha 127.5 rounds up, colour kept
        EXPECT_EQ(info.ci64[1].rgb, 0xFFFF0000u);
    }
    struct Empty { const char* what; QImage image; TRectF region; };
    const Empty empties[] = {
        {"entirely outside", red, {100, 100, 120, 120}},
        {"zero size", red, {5, 5, 5, 5}},
        {"inverted", red, {10, 10, 2, 2}},
        {"null picture", QImage(), {0, 0, 16, 16}},
    };
    for (const Empty& e : empties) {
        SCOPED_TRACE(e.what);
        TimgColorInfo info = sentinelInfo();
        ReadImgColorInfo(e.image, e.region, info);
        // Each empty case gives transparent black in the grid, opaque black for the whole, and
        // leaves hsl unwritten.
        for (const TColorInfo15& s : info.ci64) expectSample(s, 0, 0, 0, 0);
        expectSample(info.ci1, 0, 0, 0);
        EXPECT_TRUE(hslUntouched(info.ci4[2]));
    }
}

TEST(ReadAverageColor, WritesOnlyLabAndRgb)
{
    TColorInfo15 s;
    std::memset(&s, 0xAB, sizeof s);
    ReadAverageColor(solid(30, 20, qRgb(129, 119, 107)), {0.5f, 0.5f, 29.5f, 19.5f}, s);
    EXPECT_EQ(s.rgb, 0xFF81776Bu);
    expectLab(s, 74, 1, 5);
    EXPECT_TRUE(hslUntouched(s));
    // The rgba bytes and hsl keep the sentinel, so only rgb and Lab are written.
    EXPECT_EQ(s.rgba.r, 0xAB);
    EXPECT_EQ(s.rgba.a, 0xAB);

    // Half the region outside: those samples add 0 to the sums over all 256.
    ReadAverageColor(solid(16, 16, qRgb(255, 100, 0)), {-16, 0, 16, 16}, s);
    // Half of each channel, truncated: 255 / 2 = 127.5 becomes 127, and 100 becomes 50.
    EXPECT_EQ(s.rgb, MakeAlphaColor(127, 50, 0, 255));
}

TEST(ColorInfoDiff64, WeighsTheGridByTheDiscAndAddsTheWhole)
{
    const TimgColorInfo grey = uniformSignature(100, 100, 100);
    EXPECT_EQ(ColorInfoDiff64(grey, grey), 0);
    // The 64 grid weights add up to 424, and the whole sample adds weight 1. A red difference of 1
    // therefore scores 425 in squared units.
    EXPECT_EQ(ColorInfoDiff64(grey, uniformSignature(101, 100, 100)), 424 + 1);
    EXPECT_EQ(ColorInfoDiff64(uniformSignature(0, 0, 0), uniformSignature(255, 255, 255)), 425 * 3 * 255 * 255);

    TimgColorInfo corner = grey;
    corner.ci64[0].rgba.r = 255;  // a corner weighs 0
    EXPECT_EQ(ColorInfoDiff64(grey, corner), 0);
    TimgColorInfo edge = grey;
    // Sample 3 lies on the top edge with weight 7. A green difference of 10 squares to 100, for a
    // total of 700, and swapping the arguments gives the same score.
    edge.ci64[3].rgba.g = 110;    // weight 7
    EXPECT_EQ(ColorInfoDiff64(grey, edge), 7 * 100);
    EXPECT_EQ(ColorInfoDiff64(edge, grey), 7 * 100);
}

TEST(ColorInfoDiff, LightnessAndRgbTermsOverWholeAndQuadrants)
{
    const TimgColorInfo grey = uniformSignature(128, 128, 128);   // L 76
    const TimgColorInfo white = uniformSignature(255, 255, 255);  // L 100
    // Each channel differs by 255 - 128 = 127, squared and summed over three channels.
    const double rgbTerm = 3.0 * 127 * 127;
    struct Case { TDiffSettings settings; double expected; };
    // Five terms: the whole plus four quadrants, each adding the weighted square of the L
    // difference (24) and the weighted rgb term.
    const Case cases[] = {
        {{1.0f, 0.0f, false}, 5 * 24.0 * 24.0},
        {{0.0f, 1.0f, false}, 5 * rgbTerm},
        {{2.0f, 0.5f, false}, 5 * (2 * 24.0 * 24.0 + 0.5 * rgbTerm)},
        {{2.0f, 0.5f, true}, 5 * rgbTerm},  // rgb only ignores both weights
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ColorInfoDiff(grey, white, c.settings), c.expected);
        EXPECT_DOUBLE_EQ(ColorInfoDiff(white, white, c.settings), 0.0);
    }
    // The 8 x 8 grid takes no part.
    TimgColorInfo gridOnly = grey;
    gridOnly.ci64[27].rgba.r = 0;
    EXPECT_DOUBLE_EQ(ColorInfoDiff(grey, gridOnly, TDiffSettings{}), 0.0);
}
