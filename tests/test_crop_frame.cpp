// The crop frame arithmetic: automatic frame, corner and frame dragging, the cut into mi_crop.
#include "imaging/crop_frame.h"

#include <gtest/gtest.h>

namespace {
void expectRect(const TRectF& r, float l, float t, float rr, float b)
{
    EXPECT_NEAR(r.Left, l, 1e-3);
    EXPECT_NEAR(r.Top, t, 1e-3);
    EXPECT_NEAR(r.Right, rr, 1e-3);
    EXPECT_NEAR(r.Bottom, b, 1e-3);
}
} // namespace

TEST(CropFrame, AutomaticFrameIsTheLargestCentredFrameInsideNinetyPercent)
{
    // A 4000 x 3000 picture fitted into 617 x 406 is 541 x 406; a square mosaic gets 365.4 units.
    const TRectF sq = AutoCropRect(541, 406, 4000, 4000);
    EXPECT_NEAR(sq.width(), 365.4, 1e-3);
    EXPECT_NEAR(sq.height(), 365.4, 1e-3);
    expectRect(sq, (541 - 365.4f) / 2, (406 - 365.4f) / 2, (541 + 365.4f) / 2, (406 + 365.4f) / 2);
    const TRectF wide = AutoCropRect(541, 406, 6000, 3000);  // width decides
    EXPECT_NEAR(wide.width(), 0.9 * 541, 1e-3);
    EXPECT_NEAR(wide.height(), 0.45 * 541, 1e-3);
}

TEST(CropFrame, CornerHitsPreferTheHigherIndex)
{
    const CropCornerArray corners = CropCorners({100, 100, 110, 110});
    EXPECT_EQ(HitCropCorner(corners, {105, 105}), 3);  // all four within reach: the last wins
    EXPECT_EQ(HitCropCorner(corners, {95, 95}), 3);    // 0, 1 and 3 within 20, 2 at 21.2: 3 wins
    EXPECT_EQ(HitCropCorner(corners, {82, 98}), 0);    // only corner 0 within reach
    EXPECT_EQ(HitCropCorner(CropCorners({0, 0, 100, 100}), {50, 50}), -1);
}

TEST(CropFrame, FitAspectKeepsTheAnchorCorner)
{
    const TRectF r{10, 20, 110, 70};  // 100 x 50 made square
    expectRect(FitCropAspect(r, 0, 1, 1), 10, 20, 60, 70);
    expectRect(FitCropAspect(r, 1, 1, 1), 60, 20, 110, 70);
    expectRect(FitCropAspect(r, 2, 1, 1), 60, 20, 110, 70);
    expectRect(FitCropAspect(r, 3, 1, 1), 10, 20, 60, 70);
    expectRect(FitCropAspect(r, 7, 1, 1), 0, 0, 0, 0);
}

TEST(CropFrame, CornerDraggedPastTheLeftEdgeStopsThere)
{
    const TRectF frame{50, 80, 250, 280};
    const TRectF r = DragCropCorner(frame, 0, {-40, 10}, 300, 300, 1, 1);
    expectRect(r, 0, 30, 250, 280);  // left stops at 0, the opposite corner stays, still square
    const TRectF br = DragCropCorner({50, 50, 250, 250}, 2, {400, 380}, 300, 300, 1, 1);  // stops at the edge
    expectRect(br, 50, 50, 300, 300);
}

TEST(CropFrame, DiagonalFrameDragSlidesAlongAnEdge)
{
    const TRectF frame{0, 50, 100, 150};  // touching the left edge
    const TRectF r = DragCropFrame(frame, {50, 100}, {30, 130}, 400, 300);  // left and down
    expectRect(r, 0, 80, 100, 180);
    EXPECT_TRUE(CanDragCropFrame(frame, {10, 60}));
    EXPECT_FALSE(CanDragCropFrame({0, 0, 20, 50}, {10, 10}));
}

TEST(CropFrame, MakeFullSizeCutsHalfThePreviewCanvas)
{
    QImage org(400, 300, QImage::Format_ARGB32);
    org.fill(Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x) org.setPixel(x, y, qRgb(0, 0, 255));
    QImage crop;
    const TRectF frame = AutoCropRect(400, 300, 4000, 4000);
    const double scale = MakeFullSize(org, CropRectInPicture(frame, 400, 400), 4000, 4000, crop);
    EXPECT_EQ(crop.size(), QSize(2000, 2000));
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_EQ(QColor(crop.pixel(10, 1000)), QColor(Qt::red));
    EXPECT_EQ(QColor(crop.pixel(1990, 1000)), QColor(Qt::blue));
    QImage untouched = crop;
    EXPECT_EQ(MakeFullSize(QImage(), frame, 4000, 4000, crop), -1);
    EXPECT_EQ(crop, untouched);
}
