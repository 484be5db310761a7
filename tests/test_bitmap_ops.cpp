// Cropping, fitting, turning, recolouring and masking of photos, and the signature pictures.
#include "imaging/bitmap_ops.h"
#include "patterns/tile_sample.h"

#include "imaging/color_signature.h"
#include "patterns/cell_shapes.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Makes an ARGB32 image of one colour; QColor::fromRgba keeps the alpha, so a fully transparent
// fill works, and the straight (not premultiplied) format makes pixel() return the colour
// unchanged.
QImage solid(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor::fromRgba(colour));
    return img;
}

// Three bands of red, green and blue across (or down) the picture: a quarter, half, a quarter.
QImage threeBands(int w, int h, bool across)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // The band limits use integer division of the striped length: for 400 pixels red covers 0..99,
    // green 100..299 and blue 300..399.
    const int length = across ? w : h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int at = across ? x : y;
            img.setPixel(x, y, at < length / 4 ? 0xFFFF0000u : at < length * 3 / 4 ? 0xFF00FF00u : 0xFF0000FFu);
        }
    return img;
}

// Whether a pixel is close to a colour, channel by channel (smooth drawing may blur edges a little).
::testing::AssertionResult near(const QImage& img, int x, int y, QRgb want, int tolerance = 8)
{
    const QRgb got = img.pixel(x, y);
    if (std::abs(qRed(got) - qRed(want)) <= tolerance && std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
        std::abs(qBlue(got) - qBlue(want)) <= tolerance && std::abs(qAlpha(got) - qAlpha(want)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << std::hex << got << ", wanted "
                                         << want;
}

TimgColorInfo infoWithWhole(int r, int g, int b)
{
    TimgColorInfo info;
    // Every byte is zeroed first, so only ci1 carries a colour and no sample holds leftover
    // values.
    std::memset(&info, 0, sizeof info);
    FillColorSample(info.ci1, r, g, b);
    return info;
}

}  // namespace

TEST(CropToFill, KeepsTheCentreOfTheLongerSide)
{
    struct Case { const char* what; int w, h; bool across; };
    // 400 x 200 to 100 x 100 takes (100, 0, 300, 200): the green middle band only.
    const Case cases[] = {{"wide photo", 400, 200, true}, {"tall photo", 200, 400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage dst;
        CropToFill(threeBands(c.w, c.h, c.across), dst, 100, 100);
        ASSERT_EQ(dst.size(), QSize(100, 100));
        // The sampled positions include the first and last row or column, where a crop a few
        // pixels off would show red or blue; tolerance 40 only allows for smoothing.
        for (int i : {0, 1, 50, 98, 99}) {
            EXPECT_TRUE(near(dst, c.across ? i : 50, c.across ? 50 : i, 0xFF00FF00u, 40));
            EXPECT_TRUE(near(dst, i, i, 0xFF00FF00u, 40));
        }
    }
    // A square photo keeps everything: its three bands stay a quarter, half and a quarter wide.
    QImage square = threeBands(300, 300, true), dst;
    // The 2:1 target keeps a 300 x 150 strip and scales by 0.2, so the band limits 75 and 225 land
    // at x = 15 and 45: red below 15, green 15..44, blue 45..59.
    CropToFill(square, dst, 60, 30);
    ASSERT_EQ(dst.size(), QSize(60, 30));
    EXPECT_TRUE(near(dst, 15, 20, 0xFF00FF00u));  // 300 x 300 to 60 x 30 cuts top and bottom only
    EXPECT_TRUE(near(dst, 5, 15, 0xFFFF0000u));
    EXPECT_TRUE(near(dst, 55, 15, 0xFF0000FFu));
    // Source and destination are one image here; the bands then end at 25 and 75 of the 100 x 100
    // result.
    CropToFill(square, square, 100, 100);         // into itself
    ASSERT_EQ(square.size(), QSize(100, 100));
    EXPECT_TRUE(near(square, 10, 50, 0xFFFF0000u));
    EXPECT_TRUE(near(square, 50, 50, 0xFF00FF00u));
    EXPECT_TRUE(near(square, 90, 50, 0xFF0000FFu));
}

TEST(CropToFill, ShrinkingFineDetailGivesItsAverage)
{
    // Pixels alternate black and white one by one; shrinking 800 to 50 puts 256 source pixels,
    // half white, under each result pixel, so an average gives about 127.5 (0x80), where picking
    // single pixels would give pure black or white.
    QImage checker(800, 800, QImage::Format_ARGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x) checker.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    QImage dst;
    CropToFill(checker, dst, 50, 50);
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7) EXPECT_TRUE(near(dst, x, y, 0xFF808080u, 12));
}

TEST(FitBitmap, KeepsAspectOnWhiteAndCentresInABox)
{
    QImage fitted;
    // 400 x 200 scaled by 90 / 400 = 0.225 gives 90 x 45: the longer side meets the limit and the
    // result is not padded to 90 x 90.
    FitBitmap(solid(400, 200, 0xFF336699u), fitted, 90, 90);
    EXPECT_EQ(fitted.size(), QSize(90, 45));
    FitBitmap(solid(200, 400, 0x00000000u), fitted, 90, 90);  // transparent source shows the white
    EXPECT_EQ(fitted.size(), QSize(45, 90));
    EXPECT_TRUE(near(fitted, 20, 40, 0xFFFFFFFFu, 0));

    QImage untouched = solid(3, 3, 0xFF000000u);
    // An empty source leaves the destination as it was.
    FitBitmap(QImage(), untouched, 90, 90);
    EXPECT_EQ(untouched.size(), QSize(3, 3));

    QImage box;
    // The box variant pads to the full size: the 90 x 45 picture starts at (90 - 45) / 2 = 22, so
    // rows 22..66 hold it and rows 21 and 67 are background.
    FitBitmapInBox(solid(400, 200, 0xFF336699u), box, 90, 90, 0xFFFFFFFFu);
    ASSERT_EQ(box.size(), QSize(90, 90));
    EXPECT_TRUE(near(box, 45, 21, 0xFFFFFFFFu, 0));  // the 90 x 45 picture sits at (0, 22)
    EXPECT_TRUE(near(box, 45, 22, 0xFF336699u, 2));
    EXPECT_TRUE(near(box, 0, 66, 0xFF336699u, 2));
    EXPECT_TRUE(near(box, 45, 67, 0xFFFFFFFFu, 0));

    FitBitmapInBox(QImage(), box, 20, 10, 0xFF123456u);  // nothing to fit: just the background
    ASSERT_EQ(box.size(), QSize(20, 10));
    EXPECT_TRUE(near(box, 10, 5, 0xFF123456u, 0));
}

TEST(DrawBitmapFitted, UsesOnlyTheSizeOfTheRectangle)
{
    QImage canvasImage = solid(200, 200, 0xFF000000u);
    {
        QPainter canvas(&canvasImage);
        // The rectangle starts at (10, 10), yet the red must span rows 32..95 and columns 0..127.
        DrawBitmapFitted(solid(256, 128, 0xFFFF0000u), canvas, QRect(QPoint(10, 10), QSize(128, 128)));
    }
    // As if the rectangle were (0, 0, 128, 128): 128 x 64 at (0, 32).
    EXPECT_TRUE(near(canvasImage, 1, 33, 0xFFFF0000u, 2));
    EXPECT_TRUE(near(canvasImage, 126, 94, 0xFFFF0000u, 2));
    EXPECT_TRUE(near(canvasImage, 5, 30, 0xFF000000u, 0));
    // Row 97 and column 133 lie inside the rectangle once shifted by (10, 10), so black there
    // shows the offset is not applied.
    EXPECT_TRUE(near(canvasImage, 60, 97, 0xFF000000u, 0));
    EXPECT_TRUE(near(canvasImage, 133, 60, 0xFF000000u, 0));
}

TEST(RotateBitmap, TurnsClockwiseIntoTheBoundingBox)
{
    // Left half red, right half blue: a clockwise quarter turn puts red on top.
    QImage halves(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) halves.setPixel(x, y, x < 100 ? 0xFFFF0000u : 0xFF0000FFu);
    QImage turned = halves;
    RotateBitmap(turned, 90);
    ASSERT_EQ(turned.size(), QSize(100, 200));
    EXPECT_TRUE(near(turned, 50, 50, 0xFFFF0000u, 2));
    EXPECT_TRUE(near(turned, 50, 150, 0xFF0000FFu, 2));
    EXPECT_TRUE(near(turned, 0, 0, 0xFFFF0000u, 2));    // a quarter turn leaves no black corner
    EXPECT_TRUE(near(turned, 99, 199, 0xFF0000FFu, 2));

    QImage square = solid(100, 100, 0xFF00FF00u);
    // At 30 degrees the bounding side is 100 x (cos 30 + sin 30), about 136.6, and 136 is
    // expected; corners outside the turned square must be opaque black.
    RotateBitmap(square, 30);
    EXPECT_EQ(square.size(), QSize(136, 136));
    EXPECT_TRUE(near(square, 0, 0, 0xFF000000u, 0));
    EXPECT_TRUE(near(square, 135, 135, 0xFF000000u, 0));
    EXPECT_TRUE(near(square, 68, 68, 0xFF00FF00u, 0));

    QImage same = halves;
    // same shares its data with halves, so any write would detach it and change the cache key.
    const qint64 key = same.cacheKey();
    RotateBitmap(same, 0);
    EXPECT_EQ(same.cacheKey(), key);  // not even detached
}

TEST(PixelOps, GreyOffsetAndShiftKeepAlpha)
{
    QImage img = solid(4, 3, qRgba(100, 150, 200, 50));
    // The weights 0.299, 0.587 and 0.114 give 140.75 here, truncated; alpha 50 stays.
    MakeGrayscale(img);
    EXPECT_EQ(img.pixel(3, 2), qRgba(140, 140, 140, 50));  // trunc(29.9 + 88.05 + 22.8)

    img = solid(4, 3, qRgba(10, 200, 77, 90));
    // 10 + 300 clamps to 255 and 200 - 300 to 0, each channel on its own; alpha 90 is untouched.
    OffsetRGB(img, 300, -300, 0);
    EXPECT_EQ(img.pixel(1, 1), qRgba(255, 0, 77, 90));
    img = solid(2, 2, qRgba(10, 200, 77, 255));
    OffsetRGB(img, -5, 50, 100);
    EXPECT_EQ(img.pixel(0, 0), qRgba(5, 250, 177, 255));

    struct Case { float factor; TimgColorInfo from, to; QRgb before, after; };
    // Each channel moves by factor x (to - from), truncated toward zero: at 0.5 the difference
    // (-15, 0, +21) gives -7 and +10, so (20, 30, 40) becomes (13, 30, 50); alpha stays.
    const Case cases[] = {
        {0.0f, infoWithWhole(100, 100, 100), infoWithWhole(150, 90, 100), qRgba(20, 30, 40, 200), qRgba(20, 30, 40, 200)},
        {1.0f, infoWithWhole(100, 100, 100), infoWithWhole(150, 90, 100), qRgba(20, 30, 40, 200), qRgba(70, 20, 40, 200)},
        {0.5f, infoWithWhole(100, 100, 100), infoWithWhole(85, 100, 121), qRgba(20, 30, 40, 7), qRgba(13, 30, 50, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        QImage photo = solid(3, 3, c.before);
        ShiftTowardsColor(photo, c.from, c.to, c.factor);
        EXPECT_EQ(photo.pixel(2, 2), c.after);
    }
}

TEST(PixelOps, OffsetClampsEveryChannelValueOnItsOwn)
{
    // Rows of 7 pixels: whole groups of four and a remainder, every byte value in every channel.
    QImage img(7, 256 * 3 / 7 + 1, QImage::Format_ARGB32);
    for (int i = 0; i < img.width() * img.height(); ++i)
        img.setPixel(i % 7, i / 7, qRgba(i % 256, (i * 7 + 3) % 256, (i * 13 + 5) % 256, (i * 3) % 256));
    const struct {
        int dr, dg, db;
    } offsets[] = {{0, 0, 0}, {1, -1, 255}, {-255, 254, -3}, {300, -300, 17}, {-100, 100, 0}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << o.dr << " " << o.dg << " " << o.db);
        QImage shifted = img;
        OffsetRGB(shifted, o.dr, o.dg, o.db);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // ASSERT stops at the first wrong pixel instead of reporting hundreds.
                ASSERT_EQ(shifted.pixel(x, y), qRgba(ClampByte(qRed(p) + o.dr), ClampByte(qGreen(p) + o.dg),
                                                     ClampByte(qBlue(p) + o.db), qAlpha(p)))
                    << x << "," << y;
            }
    }
}

TEST(PixelOps, OtherFormatsComeBackAsStraightArgb)
{
    QImage img = solid(2, 2, qRgba(200, 100, 50, 255)).convertToFormat(QImage::Format_RGB888);
    OffsetRGB(img, 10, 10, 10);
    EXPECT_EQ(img.pixel(0, 0), qRgb(210, 110, 60));
    QImage premultiplied = solid(2, 2, qRgba(200, 100, 50, 255)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    MakeGrayscale(premultiplied);
    EXPECT_EQ(premultiplied.format(), QImage::Format_ARGB32);
    // (200, 100, 50) weighs 59.8 + 58.7 + 5.7 = 124.2, truncated to 124, and the premultiplied
    // input comes back as straight ARGB32.
    EXPECT_EQ(premultiplied.pixel(1, 1), qRgb(124, 124, 124));
}

TEST(ApplyAlphaMask, ThresholdsTheMaskAlpha)
{
    QImage mask(4, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 127));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 128));
    mask.setPixel(2, 0, qRgba(0, 0, 0, 255));
    mask.setPixel(3, 0, qRgba(0, 0, 0, 0));
    QImage dst = solid(4, 1, qRgb(10, 20, 30));
    // Mask alpha below 128 clears the whole pixel, colour included; at 128 or more the mask's
    // alpha replaces the destination's and the colour stays.
    ApplyAlphaMask(mask, dst);
    EXPECT_EQ(dst.pixel(0, 0), 0u);
    EXPECT_EQ(dst.pixel(1, 0), qRgba(10, 20, 30, 128));
    EXPECT_EQ(dst.pixel(2, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(dst.pixel(3, 0), 0u);

    // A shape mask is stretched over the photo: a disc keeps the centre and drops the corners.
    QImage disc;
    DrawShapeMask(kShapeEllipse, disc);
    QImage photo = solid(64, 48, qRgb(200, 0, 0));
    ApplyAlphaMask(disc, photo);
    EXPECT_EQ(photo.pixel(32, 24), qRgb(200, 0, 0));
    EXPECT_EQ(photo.pixel(1, 1), 0u);
    EXPECT_EQ(photo.pixel(62, 46), 0u);
}

TEST(BlendBitmap, DrawsAPartWithOpacity)
{
    QImage dst = solid(20, 20, qRgb(0, 0, 0));
    QImage src(40, 40, QImage::Format_ARGB32);
    src.fill(qRgb(0, 0, 255));
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) src.setPixel(x, y, qRgb(255, 255, 255));
    // The expected pixels read both rectangles as left, top, right, bottom: source 20..40 is the
    // white quarter, destination 5..15, so (17, 10) stays black while (10, 10) gets 255 x 0.5,
    // about 128.
    BlendBitmap(src, dst, {20, 20, 40, 40}, {5, 5, 15, 15}, 0.5f);
    EXPECT_TRUE(near(dst, 10, 10, qRgb(128, 128, 128), 2));  // the white quarter, half over black
    EXPECT_TRUE(near(dst, 2, 2, qRgb(0, 0, 0), 0));
    EXPECT_TRUE(near(dst, 17, 10, qRgb(0, 0, 0), 0));
}

TEST(SignaturePictures, CardShowsPhotoSwatchAndGrid)
{
    TimgColorInfo info;
    std::memset(&info, 0, sizeof info);
    FillColorSample(info.ci1, 10, 200, 30);
    // Each sample gets its own opaque colour, red up to 252, so a misplaced sample would show.
    for (int k = 0; k < 64; ++k) info.ci64[k].rgb = MakeAlphaColor(4 * k, 255 - 4 * k, 7, 255);
    // Sample 9 sits in column 1, row 1 of the grid.
    info.ci64[9].rgb = MakeAlphaColor(0, 0, 255, 128);

    QImage card;
    DrawColorInfoCard(info, solid(50, 100, qRgb(250, 250, 0)), card);
    ASSERT_EQ(card.size(), QSize(128, 192));
    EXPECT_TRUE(near(card, 64, 64, qRgb(250, 250, 0), 2));         // photo fitted as 64 x 128 at (32, 0)
    EXPECT_TRUE(near(card, 10, 64, 0x00000000u, 0));
    EXPECT_TRUE(near(card, 32, 160, qRgb(10, 200, 30), 0));        // swatch
    EXPECT_TRUE(near(card, 0, 128, 0x00000000u, 40));              // its rounded corner
    for (int k : {0, 17, 63}) {
        // Sample k lies in column k % 8 and row k / 8 of 8-pixel cells; 3 pixels in is inside the
        // drawn square, offset 7 is the gap.
        const int x = 64 + 8 * (k % 8) + 3, y = 128 + 8 * (k / 8) + 3;
        EXPECT_TRUE(near(card, x, y, info.ci64[k].rgb, 0)) << "sample " << k;
    }
    EXPECT_TRUE(near(card, 64 + 8 + 3, 128 + 8 + 3, qRgba(0, 0, 255, 128), 1));  // translucent sample
    EXPECT_TRUE(near(card, 64 + 7, 128 + 3, 0x00000000u, 0));                      // gap between samples
}

TEST(DrawTileSample, CentresTheShapeOnTheSampleRectangle)
{
    QImage bmp(100, 100, QImage::Format_ARGB32);
    // bmp is not filled before the call, so the zero alpha expected above the sample relies on
    // DrawTileSample setting every pixel.
    DrawTileSample(bmp, 2.0f, 1.0f, kShapeEllipse, 1.0f);  // 100 x 50 at (0, 25)
    EXPECT_EQ(qAlpha(bmp.pixel(50, 12)), 0);  // above the sample
    const QRgb centre = bmp.pixel(50, 50);    // the shape's yellow over the pale blue
    EXPECT_GE(qAlpha(centre), 240);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_GT(qRed(centre), qBlue(centre) + 60);
    const QRgb corner = bmp.pixel(6, 30);     // inside the rectangle, outside the ellipse
    // Outside the ellipse the rectangle is about half transparent and bluer than red.
    EXPECT_NEAR(qAlpha(corner), 128, 2);
    EXPECT_GT(qBlue(corner), qRed(corner));
    EXPECT_GT(qAlpha(bmp.pixel(50, 0)), 0);   // the frame of the whole bitmap
}
