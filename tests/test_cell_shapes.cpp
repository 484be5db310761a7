// Cell outlines from shape codes, and what the shape drawing leaves on a picture.
#include "patterns/cell_shapes.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <cstring>
#include <numbers>

namespace {

void expectPoints(const Tpoly& poly, std::initializer_list<TPointF> points)
{
    ASSERT_EQ(poly.Count, static_cast<int>(points.size()));
    int i = 0;
    for (const TPointF& p : points) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(poly.pt[i].X, p.X, 1e-5);
        EXPECT_NEAR(poly.pt[i].Y, p.Y, 1e-5);
        ++i;
    }
}

QImage transparentCanvas(int w = 100, int h = 100)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

Tpoly rectPoly(float left, float top, float right, float bottom)
{
    return BuildCellPoly(kShapeRect, right - left, bottom - top, 0.0, {(left + right) / 2, (top + bottom) / 2});
}

} // namespace

TEST(BuildCellPoly, RectangleAroundItsCentre)
{
    expectPoints(BuildCellPoly(0, 10, 6, 0, {100, 50}), {{95, 47}, {105, 47}, {105, 53}, {95, 53}});
}

TEST(BuildCellPoly, QuarterTurnPointsTheTriangleRight)
{
    // Positive angles turn clockwise on screen (y down): the apex (0, -5) goes to (5, 0).
    const Tpoly p = BuildCellPoly(30, 10, 10, std::numbers::pi / 2, {0, 0});
    expectPoints(p, {{5, 0}, {-5, 5}, {-5, -5}});
}

TEST(BuildCellPoly, VertexCountsAndCornersOfEveryCode)
{
    struct Case {
        int shape;
        int count;
        TPointF second;   // second vertex of a 20 x 8 cell at the origin
    };
    const Case cases[] = {
        {0, 4, {10, -4}},  {1, 4, {10, -4}},  {10, 4, {10, -4}},
        {30, 3, {10, 4}},  {32, 3, {10, -4}},
        {40, 4, {10, 0}},  {41, 4, {10, 2}},  {42, 4, {5, -4}},
        {60, 6, {10, -2}}, {61, 6, {5, -4}},  {80, 8, {5, -4}},
        {20, 0, {}}, {2, 0, {}}, {-1, 0, {}}, {99, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape);
        const Tpoly p = BuildCellPoly(c.shape, 20, 8, 0, {0, 0});
        ASSERT_EQ(p.Count, c.count);
        if (c.count > 1) {
            EXPECT_FLOAT_EQ(p.pt[1].X, c.second.X);
            EXPECT_FLOAT_EQ(p.pt[1].Y, c.second.Y);
        }
    }
    // The octagon's corners are cut at a quarter of each side.
    expectPoints(BuildCellPoly(80, 20, 8, 0, {0, 0}),
                 {{-5, -4}, {5, -4}, {10, -2}, {10, 2}, {5, 4}, {-5, 4}, {-10, 2}, {-10, -2}});
}

TEST(ShapeMask, RoundMaskHasTransparentCornersAndAnOpaqueCentre)
{
    QImage mask;
    DrawShapeMask(kShapeEllipse, mask);
    ASSERT_EQ(mask.size(), QSize(256, 256));
    EXPECT_EQ(mask.format(), QImage::Format_ARGB32);
    for (QPoint corner : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 255), QPoint(255, 255)})
        EXPECT_EQ(mask.pixel(corner), 0u) << corner.x() << "," << corner.y();
    EXPECT_EQ(mask.pixel(128, 128), 0xFF66CCFFu);
    EXPECT_EQ(alphaAt(mask, 128, 1), 255);   // just inside the outline at the top
    EXPECT_EQ(alphaAt(mask, 20, 20), 0);     // outside the circle, inside the square
}

TEST(ShapeMask, EveryShapeCoversItsCentreAndUnknownCodesNothing)
{
    for (int shape : {0, 1, 10, 20, 30, 32, 40, 41, 42, 60, 61, 80}) {
        QImage mask;
        DrawShapeMask(shape, mask);
        EXPECT_EQ(mask.pixel(128, 128), 0xFF66CCFFu) << "shape " << shape;
    }
    // A triangle with its apex up leaves the top corners open and covers the bottom edge.
    QImage triangle;
    DrawShapeMask(kShapeTriangleUp, triangle);
    EXPECT_EQ(alphaAt(triangle, 5, 5), 0);
    EXPECT_EQ(alphaAt(triangle, 128, 250), 255);

    QImage unknown;
    DrawShapeMask(7, unknown);
    ASSERT_EQ(unknown.size(), QSize(256, 256));
    const QImage empty = transparentCanvas(256, 256);
    EXPECT_EQ(unknown, empty);
}

TEST(DrawCellPoly, FillsAtTheOpacityAndScalesTheOutline)
{
    QImage img = transparentCanvas();
    {
        QPainter canvas(&img);
        // A 10 x 10 cell at (10, 10) drawn at 2 pixels per unit covers (20, 20)-(40, 40).
        DrawCellPoly(canvas, rectPoly(10, 10, 20, 20), true, 0.5f, 0xFFFF0000, 2.0);
    }
    const QRgb inside = img.pixel(30, 30);
    EXPECT_NEAR(qAlpha(inside), 128, 2);
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_EQ(qGreen(inside), 0);
    EXPECT_EQ(alphaAt(img, 15, 15), 0);
    EXPECT_EQ(alphaAt(img, 45, 30), 0);
    // The outline lies on the edge, black and drawn at full opacity.
    const QRgb edge = img.pixel(30, 19);
    EXPECT_GT(qAlpha(edge), 100);
    EXPECT_LT(qRed(edge), 60);
}

TEST(DrawCellPoly, EmptyOutlineChangesNothingAndTheCallersStateSurvives)
{
    QImage img = transparentCanvas();
    QPainter canvas(&img);
    canvas.setOpacity(0.3);
    canvas.setPen(QPen(Qt::green, 7));
    Tpoly empty{};
    DrawCellPoly(canvas, empty, true, 1.0f, 0xFFFF0000, 1.0);
    DrawCellPoly(canvas, rectPoly(10, 10, 20, 20), true, 1.0f, 0xFFFF0000, 1.0);
    EXPECT_DOUBLE_EQ(canvas.opacity(), 0.3);
    EXPECT_EQ(canvas.pen().color(), QColor(Qt::green));
    EXPECT_EQ(canvas.pen().widthF(), 7.0);
    canvas.end();

    QImage reference = transparentCanvas();
    {
        QPainter p(&reference);
        DrawCellPoly(p, rectPoly(10, 10, 20, 20), true, 1.0f, 0xFFFF0000, 1.0);
    }
    EXPECT_EQ(img, reference);

    // A stored outline claiming more points than it holds is read up to its 11 points only.
    Tpoly corrupt = rectPoly(60, 60, 70, 70);
    corrupt.Count = 1000;
    QPainter scratch(&img);
    EXPECT_EQ(DrawCellPolyAt(scratch, corrupt, false, 1.0f, 0xFFFF0000, 1.0, QPointF()).size(), 12);
}

TEST(DrawCellPolyAt, ReturnsTheClosedPolygonScaledThenMoved)
{
    QImage img = transparentCanvas();
    QPainter canvas(&img);
    canvas.setOpacity(0.25);
    const QPolygonF drawn = DrawCellPolyAt(canvas, rectPoly(0, 0, 10, 4), true, 1.0f, 0xFF00FF00, 3.0, QPointF(5, 7));
    EXPECT_DOUBLE_EQ(canvas.opacity(), 0.25);
    canvas.end();
    ASSERT_EQ(drawn.size(), 5);
    EXPECT_EQ(drawn[0], QPointF(5, 7));
    EXPECT_EQ(drawn[2], QPointF(35, 19));
    EXPECT_EQ(drawn[4], drawn[0]);
    EXPECT_EQ(img.pixel(20, 13), 0xFF00FF00u);  // full fill opacity, whatever the caller had set

    Tpoly empty{};
    QPainter again(&img);
    EXPECT_TRUE(DrawCellPolyAt(again, empty, true, 1.0f, 0xFF00FF00, 1.0, QPointF()).isEmpty());
}

TEST(DrawEllipseCell, TurnedEllipseStandsUpright)
{
    // A 40 x 10 ellipse centred at (50, 50), turned a quarter: now 10 wide and 40 high.
    QImage img = transparentCanvas();
    {
        QPainter canvas(&img);
        DrawEllipseCell(canvas, TRectF{30, 45, 70, 55}, std::numbers::pi / 2, true, 1.0f, 0xFF0000FF, 1.0);
    }
    EXPECT_EQ(img.pixel(50, 50), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(50, 66), 0xFF0000FFu);
    EXPECT_EQ(alphaAt(img, 66, 50), 0);

    QImage moved = transparentCanvas();
    {
        QPainter canvas(&moved);
        DrawEllipseCellAt(canvas, TRectF{0, 0, 10, 10}, 0, true, 1.0f, 0xFF0000FF, 2.0, QPointF(40, 40));
    }
    EXPECT_EQ(moved.pixel(50, 50), 0xFF0000FFu);   // centre (5, 5) x 2 + (40, 40)
    EXPECT_EQ(alphaAt(moved, 10, 10), 0);
}

TEST(DrawGroupShapes, DrawsOnlyTheUsedGroups)
{
    TpatternCfg cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg = DefaultPatternCfg(cfg);
    cfg.HorzGroupCount = 2;
    cfg.VertGroupCount = 1;
    cfg.CellGroup[0][1].Shape = kShapeEllipse;
    QImage masks[8][8];
    const QImage untouched = transparentCanvas(3, 3);
    masks[1][0] = untouched;
    DrawGroupShapes(cfg, masks);
    EXPECT_EQ(masks[0][0].size(), QSize(256, 256));
    EXPECT_NE(alphaAt(masks[0][0], 1, 1), 0);    // rectangle reaches its corners
    EXPECT_EQ(alphaAt(masks[0][1], 1, 1), 0);    // circle does not
    EXPECT_EQ(masks[1][0], untouched);
    EXPECT_TRUE(masks[0][2].isNull());
}
