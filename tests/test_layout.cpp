// Sizing a project, laying out its grid or circle cells, clearing tiles and finding cells under the pointer.
#include "base/errors.h"
#include "core/mosaic_project.h"
#include "patterns/supplied_patterns.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

// A project as the wizard leaves it before laying out: sizes copied in, size derived, scales set.
class Layout : public testing::Test {
protected:
    void grid(int columns, int rows, double cell, double gap, int unit = kUnitMm, double ppi = 100, int preview = 4000)
    {
        auto& c = p->cfg;
        c.ProjectPatternType = kLayoutGrid;
        c.Hcc = columns;
        c.Vcc = rows;
        c.CellWdf = c.CellHtf = cell;
        c.CellgapwdF = c.CellgaphtF = gap;
        c.CanvasUnit = unit;
        c.CanvasPPI = ppi;
        c.PreviewBMPsize = preview;
        sizeUp();
    }

    // The wizard's circle defaults: 40 circles from radius 20 every 11, spacing 11, divisor 2, caps of 10.
    void circles(int count = 40, double rstart = 20, double rinc = 11, double space = 11, int divisor = 2)
    {
        auto& c = p->cfg;
        c.ProjectPatternType = kLayoutCircles;
        c.Hcc = c.Vcc = 0;
        c.CircleCount = count;
        c.Rstart = rstart;
        c.Rinc = rinc;
        c.CellSpace = space;
        c.Commondivisor = divisor;
        c.BaseTileShape = 20;
        c.CellWdf = c.CellHtf = 10;
        c.CanvasUnit = kUnitMm;
        c.CanvasPPI = 100;
        c.PreviewBMPsize = 4000;
        sizeUp();
    }

    void sizeUp()
    {
        const TPointF size = p->GetProjectSize();
        p->cfg.FullWidthF = size.X;
        p->cfg.FullHeightF = size.Y;
        p->MainSize_Update();
    }

    // Circle index of an addon cell, from its distance to the mosaic's centre.
    int circleOf(const TCell& cell) const
    {
        const double r = std::hypot(cell.CellCenterReal.X - p->cfg.FullWidthF / 2, cell.CellCenterReal.Y - p->cfg.FullHeightF / 2);
        return static_cast<int>(std::lround((r - p->cfg.Rstart) / p->cfg.Rinc));
    }

    double angleOf(const TCell& cell) const
    {
        return std::atan2(cell.CellCenterReal.Y - p->cfg.FullHeightF / 2, cell.CellCenterReal.X - p->cfg.FullWidthF / 2);
    }

    std::unique_ptr<TMosaicProject> p = std::make_unique<TMosaicProject>();
    RandomGenerator rng{12345};
};

double wrapAngle(double a)
{
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

} // namespace

// ---- sizing ----

TEST_F(Layout, SixtyBySixtyGridOfTenMillimetreCaps)
{
    grid(60, 60, 10, 0.5);
    const auto& c = p->cfg;
    EXPECT_EQ(c.FullWidthF, 629.5);
    EXPECT_EQ(c.FullHeightF, 629.5);
    EXPECT_DOUBLE_EQ(c.FullWidthPX, 2478.3464566929138);
    EXPECT_DOUBLE_EQ(c.FullHeightpx, 2478.3464566929138);
    EXPECT_DOUBLE_EQ(c.CellWdPx, 39.37007874015748);
    EXPECT_DOUBLE_EQ(c.CellHtPx, 39.37007874015748);
    EXPECT_DOUBLE_EQ(c.CellgapwdPX, 1.968503937007874);
    EXPECT_DOUBLE_EQ(c.cellgapHtpx, 1.968503937007874);
    EXPECT_NEAR(c.WidthPx, 4000, 4000 * 1e-6);
    EXPECT_NEAR(c.HeightPx, 4000, 4000 * 1e-6);
    EXPECT_NEAR(c.CanvasScale, 6.354249404289118, 6.35 * 1e-6);
    EXPECT_EQ(c.PreviewScale, c.CanvasScale);
    EXPECT_EQ(p->GetProjectCellCount(), 3600);
}

TEST_F(Layout, PreviewAndCellPlanKeepTheAspectRatio)
{
    grid(40, 20, 10, 0, kUnitMm, 100, 6000);   // 400 x 200 mm
    EXPECT_NEAR(p->cfg.WidthPx, 6000, 1e-3);
    EXPECT_NEAR(p->cfg.HeightPx, 3000, 1e-3);
    EXPECT_NEAR(p->cfg.CanvasScale, 15.0, 1e-6);

    // The cell plan fits its box the same way: a 500 x 500 box takes 500 x 250.
    p->cfg.CellPlanBMPsizeWD = 500;
    p->cfg.CellPlanBMPsizeHT = 500;
    p->MainSize_Update();
    EXPECT_NEAR(p->cfg.CellPlanScale, 500.0 / 400, 1e-6);
    // A 500 x 100 box is limited by its height: 200 x 100.
    p->cfg.CellPlanBMPsizeHT = 100;
    p->MainSize_Update();
    EXPECT_NEAR(p->cfg.CellPlanScale, 200.0 / 400, 1e-6);

    // An empty box (or preview) leaves the full-resolution size as it is.
    p->cfg.CellPlanBMPsizeHT = 0;
    p->cfg.PreviewBMPsize = 0;
    p->MainSize_Update();
    EXPECT_NEAR(p->cfg.WidthPx, p->cfg.FullWidthPX, 1e-3);
    EXPECT_NEAR(p->cfg.CellPlanScale, p->cfg.FullWidthPX / 400, 1e-4);
}

TEST_F(Layout, UnitsConvertByResolution)
{
    grid(10, 5, 1.5, 0.25, kUnitInch, 300);
    EXPECT_DOUBLE_EQ(p->cfg.CellWdPx, 450);
    EXPECT_DOUBLE_EQ(p->cfg.CellgapwdPX, 75);
    EXPECT_DOUBLE_EQ(p->cfg.FullWidthPX, p->cfg.FullWidthF * 300);

    // In pixels the resolution has no effect.
    grid(10, 5, 40, 2, kUnitPixel, 300);
    const auto& c = p->cfg;
    EXPECT_EQ(c.FullWidthPX, c.FullWidthF);
    EXPECT_EQ(c.FullHeightpx, c.FullHeightF);
    EXPECT_EQ(c.CellWdPx, 40);
    EXPECT_EQ(c.cellgapHtpx, 2);

    // An unknown unit leaves the pixel fields as they were but still derives the scales.
    p->cfg.CanvasUnit = 7;
    p->cfg.CellWdPx = 123;
    p->cfg.FullWidthF = 2 * p->cfg.FullWidthF;
    p->MainSize_Update();
    EXPECT_EQ(p->cfg.CellWdPx, 123);
    EXPECT_NEAR(p->cfg.CanvasScale, 4000 / p->cfg.FullWidthF, 1e-6);
}

TEST_F(Layout, StaggeredPatternMeasuresItsFarthestCells)
{
    p->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_11.pat"));
    grid(3, 3, 10, 0);
    EXPECT_FLOAT_EQ(p->GetProjectSize().X, 30);
    EXPECT_FLOAT_EQ(p->GetProjectSize().Y, 35);   // the middle column hangs half a cell lower
    p->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_12.pat"));
    EXPECT_FLOAT_EQ(p->GetProjectSize().X, 27.6f);  // 2 x 8.8 + 10
}

TEST_F(Layout, CircleSizeAndCounts)
{
    circles();
    EXPECT_EQ(p->GetProjectSize().X, 908.0f);
    EXPECT_EQ(p->GetProjectSize().Y, 908.0f);
    EXPECT_EQ(p->GetProjectCellCount(), 5314);   // what the settings call for, not the 5001 placed

    struct Case {
        int circle, divisor;
        int expected;
    };
    const Case cases[] = {
        {0, 2, 10},   // trunc(20 x 2pi / 11) = 11, rounded down to even
        {0, 0, 11},
        {0, -3, 11},
        {0, 4, 8},
        {1, 1, 17},   // trunc(31 x 2pi / 11)
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMosaicProject::CircleCellCount(c.circle, c.divisor, 20, 11, 11), c.expected)
            << "circle " << c.circle << " divisor " << c.divisor;
    // No spacing gives no countable number; it must not be undefined.
    EXPECT_EQ(TMosaicProject::CircleCellCount(0, 2, 0, 0, 0), 0);

    p->cfg.ProjectPatternType = 5;
    EXPECT_EQ(p->GetProjectSize().X, 0.0f);
    EXPECT_EQ(p->GetProjectCellCount(), 0);
}

// ---- grid layout ----

TEST_F(Layout, GridCellTakesItsRectangleCentreAndOutline)
{
    grid(3, 2, 10, 0.5);
    p->cfg.CanvasScale = 2;
    p->Cells[1][2].CellAID = 77;
    p->Cells[1][2].ICinfo.ci1.Lab.X = 0.25f;
    p->Cells[1][2].TileID = 4;
    p->Cell_Reset(rng);

    const TCell& cell = p->Cells[1][2];
    EXPECT_FLOAT_EQ(cell.CellRectReal.Left, 21);
    EXPECT_FLOAT_EQ(cell.CellRectReal.Top, 10.5f);
    EXPECT_FLOAT_EQ(cell.CellRectReal.Right, 31);
    EXPECT_FLOAT_EQ(cell.CellRectReal.Bottom, 20.5f);
    EXPECT_FLOAT_EQ(cell.CellCenterReal.X, 26);
    EXPECT_FLOAT_EQ(cell.CellCenterReal.Y, 15.5f);
    EXPECT_FLOAT_EQ(cell.CellRect.Left, 42);
    EXPECT_FLOAT_EQ(cell.CellRect.Bottom, 41);
    ASSERT_EQ(cell.CellPolyReal.Count, 4);
    EXPECT_FLOAT_EQ(cell.CellPolyReal.pt[0].X, 21);
    EXPECT_FLOAT_EQ(cell.CellPolyReal.pt[2].Y, 20.5f);
    EXPECT_EQ(cell.CellShape, 1);
    EXPECT_EQ(cell.Rotate, 0.0);
    EXPECT_EQ(cell.CellX, 2);
    EXPECT_EQ(cell.CellY, 1);
    EXPECT_EQ(cell.TileID, -1);
    EXPECT_TRUE(cell.enable);
    EXPECT_TRUE(cell.NewTypeCell);
    EXPECT_EQ(cell.PriLevel, 1);
    EXPECT_EQ(cell.SplitLevel, 0);
    // Colours and the addon index are not the layout's business.
    EXPECT_EQ(cell.CellAID, 77);
    EXPECT_EQ(cell.ICinfo.ci1.Lab.X, 0.25f);
    EXPECT_EQ(p->cfg.AddonTilesCount, 0);
}

TEST_F(Layout, PatternGroupsStaggerShapeAndTurnCells)
{
    TpatternCfg cfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_21.pat"));
    cfg.CellGroup[1][0].Shape = 30;
    cfg.CellGroup[1][0].Rotate = static_cast<float>(std::numbers::pi / 2);
    p->patterncfg = cfg;
    grid(4, 4, 10, 0);
    p->Cell_Reset(rng);

    EXPECT_FLOAT_EQ(p->Cells[0][1].CellRectReal.Left, 10);
    EXPECT_FLOAT_EQ(p->Cells[1][1].CellRectReal.Left, 15);   // odd rows half a cell right
    EXPECT_FLOAT_EQ(p->Cells[3][0].CellRectReal.Left, 5);
    EXPECT_EQ(p->Cells[0][0].CellShape, 20);
    EXPECT_EQ(p->Cells[0][0].CellPolyReal.Count, 0);          // round cells have no outline
    const TCell& turned = p->Cells[1][0];
    EXPECT_EQ(turned.CellShape, 30);
    EXPECT_DOUBLE_EQ(turned.Rotate, static_cast<float>(std::numbers::pi / 2));
    ASSERT_EQ(turned.CellPolyReal.Count, 3);
    // Apex turned to the right of the centre (10, 15).
    EXPECT_NEAR(turned.CellPolyReal.pt[0].X, 15, 1e-4);
    EXPECT_NEAR(turned.CellPolyReal.pt[0].Y, 15, 1e-4);

    // Packed columns: origins 0.88 of a cell apart while each cell stays 10 wide.
    p->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_12.pat"));
    p->Cell_Reset(rng);
    EXPECT_FLOAT_EQ(p->Cells[0][2].CellRectReal.Left, 17.6f);
    EXPECT_FLOAT_EQ(p->Cells[0][2].CellRectReal.width(), 10);
}

TEST_F(Layout, GridBeyondTheCapacityIsRefusedAndNothingChanges)
{
    grid(3, 3, 10, 0.5);
    p->Cell_Reset(rng);
    p->Cells[0][0].TileID = 9;
    struct Case {
        int columns, rows;
        const char* complaint;
    };
    const Case cases[] = {
        {102, 5, "102 columns exceeds the 101-column capacity"},
        {5, 101, "101 rows exceeds the 100-row capacity"},
        {-1, 5, "negative"},
        {5, -2, "negative"},
    };
    for (const Case& c : cases) {
        p->cfg.Hcc = c.columns;
        p->cfg.Vcc = c.rows;
        try {
            p->Cell_Reset(rng);
            ADD_FAILURE() << c.columns << " x " << c.rows << " laid out";
        } catch (const CorvaneError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.complaint))) << e.what();
        }
        EXPECT_EQ(p->Cells[0][0].TileID, 9);
    }
    // The largest grid fits exactly.
    grid(kMaxGridColumns, kMaxGridRows, 1, 0);
    p->Cell_Reset(rng);
    EXPECT_EQ(p->Cells[99][100].CellX, 100);
    EXPECT_EQ(p->Cells[99][100].CellY, 99);
}

TEST_F(Layout, SmallerGridLeavesTheEarlierCellsBeyondIt)
{
    grid(60, 60, 10, 0.5);
    p->Cell_Reset(rng);
    const TCell before = p->Cells[45][45];
    grid(30, 30, 20, 0);
    p->Cell_Reset(rng);
    EXPECT_EQ(std::memcmp(&p->Cells[45][45], &before, sizeof before), 0);
    EXPECT_FLOAT_EQ(p->Cells[29][29].CellRectReal.Left, 580);
}

// ---- circle layout ----

TEST_F(Layout, WizardCirclesStopAfter5001Cells)
{
    circles();
    p->Cell_Reset(rng);
    ASSERT_EQ(p->cfg.AddonTilesCount, 5001);

    int perCircle[40] = {};
    for (int i = 0; i < p->cfg.AddonTilesCount; ++i) {
        const TCell& cell = p->AddonTiles[static_cast<size_t>(i)];
        const int circle = circleOf(cell);
        ASSERT_GE(circle, 0);
        ASSERT_LT(circle, 40);
        ++perCircle[circle];
        ASSERT_EQ(cell.CellAID, i);
    }
    EXPECT_EQ(perCircle[0], 10);
    EXPECT_EQ(perCircle[1], 16);
    EXPECT_EQ(perCircle[38], 193);
    EXPECT_EQ(perCircle[39], 0);
    // Circles are filled from the inside out.
    EXPECT_EQ(circleOf(p->AddonTiles[9]), 0);
    EXPECT_EQ(circleOf(p->AddonTiles[10]), 1);
    EXPECT_EQ(circleOf(p->AddonTiles[5000]), 38);
}

TEST_F(Layout, CircleCellsAreRoundCapsEvenlyAround)
{
    circles();
    p->cfg.CanvasScale = 3;
    p->Cell_Reset(rng);
    // Circle 0: 10 cells, 36 degrees apart, increasing angle (clockwise on screen).
    for (int k = 0; k < 10; ++k) {
        const TCell& cell = p->AddonTiles[static_cast<size_t>(k)];
        SCOPED_TRACE(k);
        const double step = wrapAngle(angleOf(p->AddonTiles[static_cast<size_t>((k + 1) % 10)]) - angleOf(cell));
        EXPECT_NEAR(step, 36 * std::numbers::pi / 180, 1e-5);
        EXPECT_NEAR(std::hypot(cell.CellCenterReal.X - 454, cell.CellCenterReal.Y - 454), 20, 1e-4);
        EXPECT_EQ(cell.CellShape, 20);
        EXPECT_EQ(cell.CellPolyReal.Count, 0);
        EXPECT_EQ(cell.Rotate, 0.0);
        EXPECT_FLOAT_EQ(cell.CellRectReal.width(), 10);
        EXPECT_FLOAT_EQ(cell.CellRectReal.center().X, cell.CellCenterReal.X);
        EXPECT_FLOAT_EQ(cell.CellRect.Left, cell.CellRectReal.Left * 3);
        EXPECT_TRUE(cell.enable);
        EXPECT_EQ(cell.TileID, -1);
        EXPECT_EQ(cell.PriLevel, 1);
    }
    // The start angle is a whole number of degrees.
    const double startDegrees = wrapAngle(angleOf(p->AddonTiles[0])) * 180 / std::numbers::pi;
    EXPECT_NEAR(startDegrees, std::round(startDegrees), 1e-3);
    EXPECT_LT(startDegrees, 180);
}

TEST_F(Layout, TwoCircleLayoutsDifferOnlyInTheirStartAngles)
{
    circles(12);
    p->Cell_Reset(rng);
    const std::vector<TCell> first(p->AddonTiles.begin(), p->AddonTiles.begin() + p->cfg.AddonTilesCount);
    RandomGenerator other(999);
    p->Cell_Reset(other);
    ASSERT_EQ(p->cfg.AddonTilesCount, static_cast<int>(first.size()));
    bool someAngleDiffers = false;
    for (size_t i = 0; i < first.size(); ++i) {
        const TCell& cell = p->AddonTiles[i];
        EXPECT_EQ(circleOf(cell), circleOf(first[i]));
        someAngleDiffers |= std::abs(angleOf(cell) - angleOf(first[i])) > 1e-3;
    }
    EXPECT_TRUE(someAngleDiffers);

    // The same seed gives the same layout, byte for byte.
    RandomGenerator again(12345);
    p->Cell_Reset(again);
    EXPECT_EQ(std::memcmp(p->AddonTiles.data(), first.data(), first.size() * sizeof(TCell)), 0);
}

TEST_F(Layout, EmptyCircleStillDrawsItsStartAngle)
{
    circles(3, 0, 11, 11, 2);   // circle 0 has radius 0 and no cells
    RandomGenerator layoutRng(5);
    p->Cell_Reset(layoutRng);
    ASSERT_GT(p->cfg.AddonTilesCount, 0);
    EXPECT_EQ(circleOf(p->AddonTiles[0]), 1);

    RandomGenerator replay(5);
    replay.Random(180);                                   // circle 0's draw
    const double start = replay.Random(180) * std::numbers::pi / 180;
    EXPECT_NEAR(wrapAngle(angleOf(p->AddonTiles[0])), start, 1e-5);
}

TEST_F(Layout, NewLayoutResetsTheLeftoverCircleCells)
{
    circles();
    p->Cell_Reset(rng);
    const int allocated = p->addonAllocated();
    p->AddonTiles[4000].TileID = 12;
    p->AddonTiles[4000].PriLevel = 3;

    grid(5, 5, 10, 0.5);
    p->Cell_Reset(rng);
    EXPECT_EQ(p->cfg.AddonTilesCount, 0);
    EXPECT_EQ(p->addonAllocated(), allocated);
    const TCell& leftover = p->AddonTiles[4000];
    EXPECT_EQ(leftover.TileID, -1);
    EXPECT_EQ(leftover.PriLevel, 1);
    EXPECT_FALSE(leftover.enable);
    EXPECT_FALSE(leftover.NewTypeCell);
    // Entries never allocated read as the same reset state.
    EXPECT_EQ(p->addon(90000).TileID, -1);
    EXPECT_FALSE(static_cast<const TMosaicProject&>(*p).addon(99999).enable);

    // An unknown layout kind places nothing.
    p->cfg.ProjectPatternType = 3;
    p->Cell_Reset(rng);
    EXPECT_EQ(p->cfg.AddonTilesCount, 0);
}

// ---- tiles and hit tests ----

TEST_F(Layout, ClearingTilesTouchesOnlyCellsInUse)
{
    circles(3);
    p->Cell_Reset(rng);
    const int used = p->cfg.AddonTilesCount;
    grid(3, 2, 10, 0.5);
    p->Cell_Reset(rng);
    p->cfg.AddonTilesCount = used - 1;      // as if a project file held fewer circle cells
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) p->Cells[r][c].TileID = 7;
    for (int i = 0; i < used; ++i) p->AddonTiles[static_cast<size_t>(i)].TileID = 7;

    p->cell_ClearTileID();
    EXPECT_EQ(p->Cells[1][2].TileID, -1);
    EXPECT_EQ(p->Cells[0][0].TileID, -1);
    EXPECT_EQ(p->Cells[2][2].TileID, 7);    // outside the 3 x 2 grid
    EXPECT_EQ(p->Cells[1][3].TileID, 7);
    EXPECT_EQ(p->AddonTiles[static_cast<size_t>(used - 2)].TileID, -1);
    EXPECT_EQ(p->AddonTiles[static_cast<size_t>(used - 1)].TileID, 7);  // beyond AddonTilesCount
}

TEST_F(Layout, GridHitTestFindsTheCellUnderThePointer)
{
    grid(3, 2, 10, 0.5);
    p->Cell_Reset(rng);
    struct Case {
        float x, y;   // real units; tested at 2 pixels per unit
        QPoint expected;
    };
    const Case cases[] = {
        {26, 15.5f, {2, 1}},
        {21, 10.5f, {2, 1}},      // corner: edges belong to the cell
        {10, 5, {0, 0}},          // right edge of the first cell
        {10.25f, 5, {-1, -1}},    // in the gap
        {40, 5, {-1, -1}},        // beyond the mosaic
        {-1, -1, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p->Cell_GetIdByMouse(c.x * 2, c.y * 2, 2), c.expected) << c.x << "," << c.y;

    p->Cells[1][2].enable = false;
    EXPECT_EQ(p->Cell_GetIdByMouse(52, 31, 2), QPoint(-1, -1));
    EXPECT_EQ(p->Cell_GetAddonIdByMouse(52, 31, 2), -1);
}

TEST_F(Layout, OverlappingPackedCellsGoToTheNearestCentre)
{
    p->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_12.pat"));
    grid(3, 3, 10, 0);
    p->Cell_Reset(rng);
    // Cells (0,0) = (0,0)-(10,10) and (1,0) = (8.8,5)-(18.8,15) overlap in x 8.8..10, y 5..10.
    EXPECT_EQ(p->Cell_GetIdByMouse(9.5f, 6, 1), QPoint(0, 0));
    EXPECT_EQ(p->Cell_GetIdByMouse(9.9f, 9, 1), QPoint(1, 0));
}

TEST_F(Layout, CircleHitTestsTakeTheNearestCellOrTheCellUnderThePointer)
{
    circles(5, 20, 11, 30, 2);   // circle 0: trunc(125.66 / 30) = 4 cells a quarter turn apart
    p->Cell_Reset(rng);
    const int count = p->cfg.AddonTilesCount;
    ASSERT_EQ(TMosaicProject::CircleCellCount(0, 2, 20, 11, 30), 4);

    // Far outside the mosaic the nearest cell still answers.
    const TPointF far{5000, -3000};
    int nearest = -1;
    double nearestD = 1e300;
    for (int i = 0; i < count; ++i) {
        const TPointF c = p->AddonTiles[static_cast<size_t>(i)].CellCenterReal;
        const double d = std::hypot(c.X - far.X, c.Y - far.Y);
        if (d < nearestD) {
            nearestD = d;
            nearest = i;
        }
    }
    EXPECT_EQ(p->Cell_GetIdByMouse(far.X * 4, far.Y * 4, 4), QPoint(nearest, -1));
    EXPECT_EQ(p->Cell_GetAddonIdByMouse(far.X * 4, far.Y * 4, 4), -1);

    // On a cell's centre both tests name it; disabled circle cells still answer.
    const TPointF c5 = p->AddonTiles[5].CellCenterReal;
    p->AddonTiles[5].enable = false;
    EXPECT_EQ(p->Cell_GetIdByMouse(c5.X * 2, c5.Y * 2, 2), QPoint(5, -1));
    EXPECT_EQ(p->Cell_GetAddonIdByMouse(c5.X * 2, c5.Y * 2, 2), 5);

    // Halfway between two cells of circle 0 lies outside both rectangles.
    const TPointF a = p->AddonTiles[0].CellCenterReal;
    const TPointF b = p->AddonTiles[1].CellCenterReal;
    EXPECT_EQ(p->Cell_GetAddonIdByMouse((a.X + b.X) / 2, (a.Y + b.Y) / 2, 1), -1);

    p->cfg.AddonTilesCount = 0;
    EXPECT_EQ(p->Cell_GetAddonIdByMouse(c5.X, c5.Y, 1), -1);
    EXPECT_EQ(p->Cell_GetIdByMouse(c5.X, c5.Y, 1), QPoint(-1, -1));
}
