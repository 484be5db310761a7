// Judging a mosaic: the CIEDE2000 difference, the averages of what a cell and a cap show from a
// step away, and the quality figures of a small mosaic checked by hand.
#include "core/cap_looks.h"
#include "core/mosaic_quality.h"
#include "imaging/perceptual_color.h"
#include "patterns/cell_shapes.h"
#include "support/engine_world.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage uniformPhoto(QRgb colour, int side = 16)
{
    QImage photo(side, side, QImage::Format_ARGB32);
    photo.fill(colour);
    return photo;
}

// A square picture of `side` pixels in `inside` whose corners (beyond 0.8 of the half side in both
// directions, wholly outside the inscribed circle) are `corner`.
QImage cornersPicture(int side, QRgb inside, QRgb corner)
{
    QImage picture = uniformPhoto(inside, side);
    const double half = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (std::abs(x + 0.5 - half) > 0.8 * half && std::abs(y + 0.5 - half) > 0.8 * half)
                picture.setPixel(x, y, corner);
    return picture;
}

TCell squareCell(int shape, float side)
{
    TCell cell{};
    cell.TileID = -1;
    cell.CellShape = shape;
    cell.CellRectReal = {0, 0, side, side};
    if (shape != kShapeEllipse) cell.CellPolyReal = BuildCellPoly(shape, side, side, 0, {side / 2, side / 2});
    return cell;
}

double srgbOf(double linear) { return LinearToSrgb(linear); }

}  // namespace

// The published test pairs for CIEDE2000 (Sharma, Wu and Dalal, 2005), to their four decimals.
TEST(CIEDE2000, MatchesThePublishedTestPairs)
{
    struct Pair {
        CieLab x, y;
        double dE00;
    };
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    int n = 0;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(++n);
        EXPECT_NEAR(CIEDE2000(p.x, p.y), p.dE00, 5e-5);
        EXPECT_NEAR(CIEDE2000(p.y, p.x), p.dE00, 5e-5);
    }
}

TEST(CIEDE2000, ReadsSrgbColoursUnderD65)
{
    struct Case {
        int r, g, b;
        CieLab lab;
    };
    const Case cases[] = {
        {255, 255, 255, {100.0, 0.0, 0.0}},
        {0, 0, 0, {0.0, 0.0, 0.0}},
        {255, 0, 0, {53.2408, 80.0925, 67.2032}},
        {0, 0, 255, {32.2970, 79.1875, -107.8602}},
        {119, 119, 119, {50.0327, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const CieLab lab = LabFromLinear(LinearFromSrgb(c.r, c.g, c.b));
        EXPECT_NEAR(lab.L, c.lab.L, 2e-3) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(lab.a, c.lab.a, 2e-3) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(lab.b, c.lab.b, 2e-3) << c.r << "," << c.g << "," << c.b;
    }
    // White against black: equal a and b, mean lightness 50, so the lightness weight is 1.
    EXPECT_NEAR(CIEDE2000({100, 0, 0}, {0, 0, 0}), 100.0, 1e-9);
}

TEST(CapLooks, AverageTheVisibleCapWithLightAveragedAsTheEyeDoes)
{
    // Red corners around the cap do not count for a round cell; a square cell takes them.
    const QImage picture = cornersPicture(40, qRgb(255, 255, 255), qRgb(255, 0, 0));
    const LinearRgb round = CellAverageColour(picture, 1.0, squareCell(kShapeEllipse, 40));
    EXPECT_DOUBLE_EQ(round.r, 1.0);
    EXPECT_DOUBLE_EQ(round.g, 1.0);
    const LinearRgb square = CellAverageColour(picture, 1.0, squareCell(kShapeRect, 40));
    EXPECT_DOUBLE_EQ(square.r, 1.0);
    EXPECT_LT(square.g, 0.97);

    // The same on a cap photo under the ellipse's mask; at twice the scale the cell covers 80 pixels.
    QImage mask;
    DrawShapeMask(kShapeEllipse, mask);
    const LinearRgb cap = PhotoAverageUnderMask(cornersPicture(64, qRgb(0, 0, 255), qRgb(255, 0, 0)), mask);
    EXPECT_DOUBLE_EQ(cap.r, 0.0);
    EXPECT_DOUBLE_EQ(cap.b, 1.0);
    EXPECT_DOUBLE_EQ(CellAverageColour(cornersPicture(80, qRgb(0, 0, 255), qRgb(255, 0, 0)), 2.0,
                                       squareCell(kShapeEllipse, 40)).r, 0.0);

    // Half black, half white: half the light, which the display shows as about 188, not 128.
    QImage halves = uniformPhoto(qRgb(0, 0, 0), 20);
    QPainter(&halves).fillRect(0, 0, 10, 20, Qt::white);
    const LinearRgb grey = CellAverageColour(halves, 1.0, squareCell(kShapeRect, 20));
    EXPECT_NEAR(srgbOf(grey.g), 187.5, 0.5);

    // A cell wholly off the picture shows black.
    TCell away = squareCell(kShapeRect, 20);
    away.CellRectReal = {100, 100, 120, 120};
    away.CellPolyReal = BuildCellPoly(kShapeRect, 20, 20, 0, {110, 110});
    EXPECT_DOUBLE_EQ(CellAverageColour(halves, 1.0, away).g, 0.0);
}

// A 4 x 2 mosaic over an all-white picture, of a white cap (0) and a black cap (1), the last column
// empty:      0 0 1 -
//             1 0 0 -
TEST(MosaicQuality, FiguresOfASmallMosaicCheckedByHand)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 2, 1, 2);
    layoutSyntheticGrid(*w.project, 4, 2, 1, 2);
    const int tiles[2][4] = {{0, 0, 1, -1}, {1, 0, 0, -1}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) w.project->Cells[r][c].TileID = tiles[r][c];
    CellAverages cells;
    cells.grid.assign(8, LinearRgb{1, 1, 1});
    const TileLooks looks =
        TileLooks::FromPhotos(*w.lib, {uniformPhoto(qRgb(255, 255, 255)), uniformPhoto(qRgb(0, 0, 0))}, {kShapeEllipse});

    const MosaicQuality q = MeasureMosaicQuality(*w.project, *w.lib, cells, looks);
    EXPECT_EQ(q.filledCells, 6);
    // sRGB white lies a few millionths above L 100 with the published matrix.
    EXPECT_NEAR(q.meanDE00, 200.0 / 6, 1e-4);
    EXPECT_NEAR(q.p95DE00, 100.0, 1e-4);     // rank ceil(0.95 x 6) = 6 of 0 0 0 0 100 100
    EXPECT_NEAR(q.maxUsesPct, 400.0 / 6, 1e-9);
    EXPECT_EQ(q.distinctTiles, 2);
    EXPECT_NEAR(q.confettiPct, 200.0 / 6, 1e-9);  // the two black caps stand alone
    ASSERT_EQ(q.worst.size(), 6u);
    EXPECT_EQ(q.worst[0].col, 2);
    EXPECT_EQ(q.worst[0].row, 0);
    EXPECT_EQ(q.worst[1].col, 0);
    EXPECT_EQ(q.worst[1].row, 1);
    EXPECT_NEAR(q.worst[1].dE00, 100.0, 1e-4);
    EXPECT_EQ(q.worst[2].dE00, 0.0);
    ASSERT_EQ(q.cellErrors.size(), 8u);
    EXPECT_EQ(q.cellErrors[3], -1);  // empty cells have no error

    const QJsonObject json = q.toJson();
    for (const char* key : {"meanDE00", "p95DE00", "maxUsesPct", "distinctTiles", "confettiPct", "worst"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    EXPECT_EQ(json[QStringLiteral("meanDE00")].toDouble(), 33.33);
    EXPECT_EQ(json[QStringLiteral("worst")].toArray()[0].toObject()[QStringLiteral("dE00")].toDouble(), 100.0);
}

TEST(MosaicQuality, AnEmptyMosaicHasNoFigures)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 2, 1, 2);
    layoutSyntheticGrid(*w.project, 3, 3, 1, 2);
    CellAverages cells;
    cells.grid.assign(9, LinearRgb{});
    const MosaicQuality q = MeasureMosaicQuality(*w.project, *w.lib, cells, TileLooks::FromPhotos(*w.lib, {}, {}));
    EXPECT_EQ(q.filledCells, 0);
    EXPECT_EQ(q.meanDE00, 0);
    EXPECT_TRUE(q.worst.empty());
}
