// The crop frame over a tile's source photo: its first placement, resizing by the corners and
// moving with the clamping to the photo, and the cut at the library's tile size.
#include "base/errors.h"
#include "tilelib/tile_crop.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

void expectRect(const TRectF& r, float l, float t, float rr, float b)
{
    EXPECT_NEAR(r.Left, l, 1e-3);
    EXPECT_NEAR(r.Top, t, 1e-3);
    EXPECT_NEAR(r.Right, rr, 1e-3);
    EXPECT_NEAR(r.Bottom, b, 1e-3);
}

// A frame of 400 x 300 tiles on a square photo shown at 400 x 400 units: (20, 65, 380, 335).
TileCropFrame squarePhotoFrame()
{
    TileCropFrame f;
    f.reset(400, 400, 400, 300);
    return f;
}

}  // namespace

TEST(TileCropFrame, StartsAsTheCentredFrameOfTheTileProportionsInNinetyPercent)
{
    const TileCropFrame f = squarePhotoFrame();
    expectRect(f.rect(), 20, 65, 380, 335);  // 360 x 270 = 90 % of the width, 4:3
    TileCropFrame tall;
    tall.reset(300, 400, 400, 300);  // a portrait photo: the width decides again
    expectRect(tall.rect(), 15, 98.75f, 285, 301.25f);
    EXPECT_FALSE(f.dragging());
}

TEST(TileCropFrame, BottomRightHandleStopsAtThePhotoEdgeKeepingTopLeftAndProportions)
{
    TileCropFrame f = squarePhotoFrame();
    f.press({380, 335});
    ASSERT_TRUE(f.dragging());
    EXPECT_TRUE(f.move({470, 360}));  // far right of the photo
    // x stops at 400: 380 wide, so 285 high with the top-left corner where it was.
    expectRect(f.rect(), 20, 65, 400, 350);
    f.release();
    EXPECT_FALSE(f.move({300, 300}));  // a move without a drag changes nothing
    expectRect(f.rect(), 20, 65, 400, 350);
}

TEST(TileCropFrame, EachHandleKeepsItsOppositeCorner)
{
    struct Case {
        int corner;
        TPointF to;
        TRectF expected;
    };
    // From (20, 65, 380, 335). The handle is clamped to the photo on the sides it moves toward,
    // then one side shrinks to 4:3 (whole units) with the opposite corner fixed.
    const Case cases[] = {
        {0, {-50, 10}, {0, 50, 380, 335}},    // (0, 10, 380, 335): 380 x 325 -> 380 x 285
        {1, {300, -30}, {20, 125, 300, 335}},  // (20, 0, 300, 335): 280 x 335 -> 280 x 210
        {3, {100, 500}, {100, 65, 380, 275}},  // (100, 65, 380, 400): 280 x 335 -> 280 x 210
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        TileCropFrame f = squarePhotoFrame();
        f.press(f.corners()[static_cast<size_t>(c.corner)]);
        EXPECT_TRUE(f.move(c.to));
        expectRect(f.rect(), c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom);
    }
}

TEST(TileCropFrame, HigherIndexHandleWinsWhenTwoAreInReach)
{
    TileCropFrame f;
    f.reset(40, 40, 1, 1);  // a 36 x 36 frame from (2, 2): corners 1 and 2 are 36 apart
    f.press({38, 20});      // 18 from corners 1 and 2
    f.move({30, 30});       // dragging corner 2 shrinks from the bottom-right, top-left fixed
    expectRect(f.rect(), 2, 2, 30, 30);
}

TEST(TileCropFrame, MovingAgainstTheLeftEdgeStillAppliesTheVerticalPart)
{
    TileCropFrame f = squarePhotoFrame();
    f.press({200, 200});
    f.move({180, 220});  // 20 left, 20 down
    expectRect(f.rect(), 0, 85, 360, 355);
    f.move({150, 240});  // further left is refused, down is taken
    expectRect(f.rect(), 0, 105, 360, 375);
    f.move({190, 240});  // the pointer's last position counts even after a refused step
    expectRect(f.rect(), 40, 105, 400, 375);
}

TEST(TileCropFrame, FrameOfTwentyUnitsHighResizesButDoesNotMove)
{
    TileCropFrame f;
    f.reset(400, 400, 10, 2);  // 360 x 72 from (20, 164)
    f.press({380, 236});
    f.move({120, 236});  // 100 wide, so 20 high
    f.release();
    expectRect(f.rect(), 20, 164, 120, 184);
    f.press({70, 174});  // inside, 50 from every corner
    EXPECT_FALSE(f.dragging());
    EXPECT_FALSE(f.move({90, 190}));
    f.press({120, 184});  // its handles still work
    EXPECT_TRUE(f.dragging());
    EXPECT_TRUE(f.move({220, 300}));
    expectRect(f.rect(), 20, 164, 220, 204);
}

TEST(TileCropFrame, HandleDraggedAcrossItsOppositeCornerLeavesTheFrame)
{
    TileCropFrame f = squarePhotoFrame();
    f.press({380, 335});
    EXPECT_FALSE(f.move({-40, 10}));  // would turn the frame inside out
    expectRect(f.rect(), 20, 65, 380, 335);
    EXPECT_TRUE(f.move({200, 200}));  // the drag goes on from there
    expectRect(f.rect(), 20, 65, 200, 200);
}

TEST(CropTileImage, CutsTheFramedPartAtTheTileSize)
{
    // An 800 x 800 photo in four coloured quarters, shown at 400 x 400 units.
    QImage photo(800, 800, QImage::Format_ARGB32);
    QPainter p(&photo);
    p.fillRect(0, 0, 400, 400, Qt::red);
    p.fillRect(400, 0, 400, 400, Qt::green);
    p.fillRect(0, 400, 400, 400, Qt::blue);
    p.fillRect(400, 400, 400, 400, Qt::yellow);
    p.end();

    const QImage quarter = CropTileImage(photo, {0, 0, 200, 150}, 400, 400, 300);  // units x 2 = pixels
    ASSERT_EQ(quarter.size(), QSize(400, 300));
    EXPECT_EQ(quarter.format(), QImage::Format_ARGB32);
    for (const QPoint at : {QPoint(2, 2), QPoint(397, 297), QPoint(200, 150)}) EXPECT_EQ(quarter.pixel(at), qRgb(255, 0, 0));

    const QImage middle = CropTileImage(photo, {100, 100, 300, 300}, 400, 100, 100);
    EXPECT_EQ(middle.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(middle.pixel(90, 10), qRgb(0, 255, 0));
    EXPECT_EQ(middle.pixel(10, 90), qRgb(0, 0, 255));
    EXPECT_EQ(middle.pixel(90, 90), qRgb(255, 255, 0));

    EXPECT_THROW(CropTileImage(QImage(), {0, 0, 10, 10}, 400, 100, 100), CorvaneError);
    EXPECT_THROW(CropTileImage(photo, {0, 0, 10, 10}, 400, 0, 100), CorvaneError);
}
