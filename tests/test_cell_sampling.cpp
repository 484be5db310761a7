// Reading the cells' colour signatures from the framed picture, with the saturation step.
#include "core/mosaic_project.h"
#include "imaging/color_signature.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

namespace {

// Both overloads keep red, green and blue and drop alpha, so results compare directly with a test
// case's three-value list.
std::vector<int> rgbOf(const Trgba& c) { return {c.r, c.g, c.b}; }
// Takes the packed colour as 0xAARRGGBB, shifting by 16, 8 and 0 for red, green and blue.
std::vector<int> rgbOf(TAlphaColor c) { return {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)}; }

// One grid cell over the whole of a 40 x 40 picture; mi_cropScale 0.5 maps the canvas rectangle
// (0, 0, 80, 80) onto it.
struct OneCell {
    std::unique_ptr<TMosaicProject> project = std::make_unique<TMosaicProject>();
    QImage picture{40, 40, QImage::Format_ARGB32};

    // Sets a single column and row, so only Cells[0][0] is read, with the default rectangle
    // covering the whole picture.
    explicit OneCell(double enhance, TRectF canvasRect = {0, 0, 80, 80})
    {
        project->cfg.Hcc = project->cfg.Vcc = 1;
        project->cfg.SrcColorEnhance = enhance;
        cell().CellRect = canvasRect;
    }
    TCell& cell() { return project->Cells[0][0]; }
    void read() { project->Cell_ReadColorFromMI_2017(picture, 0.5); }
};

}  // namespace

TEST(CellSampling, SaturationIsStrengthenedOnTheGridOnly)
{
    struct Case {
        const char* name;
        QRgb colour;
        double enhance;
        std::vector<int> grid;  // ci64 rgba and ci1 after the step
    };
    // For (200, 100, 100) the saturation (max - min) / max is 0.5; doubling it to 1 pulls the
    // smallest channels to 0, giving (200, 0, 0). Grey has saturation 0 and pure red 1, so neither
    // moves.
    const Case cases[] = {
        {"grey stays grey", qRgb(90, 90, 90), 2.0, {90, 90, 90}},
        {"pure red is already saturated", qRgb(255, 0, 0), 1.2, {255, 0, 0}},
        {"half saturation doubled", qRgb(200, 100, 100), 2.0, {200, 0, 0}},
        {"factor 1 still passes the truncating round trip", qRgb(10, 200, 30), 1.0, {10, 200, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneCell w(c.enhance);
        w.picture.fill(c.colour);
        w.read();
        const TimgColorInfo& s = w.cell().ICinfo;
        // Sample 27 of the 8 x 8 grid, the whole-region colour's rgba and its rgb all carry the
        // strengthened colour.
        EXPECT_EQ(rgbOf(s.ci64[27].rgba), c.grid);
        EXPECT_EQ(rgbOf(s.ci1.rgba), c.grid);
        EXPECT_EQ(rgbOf(s.ci1.rgb), c.grid);
        // The whole-region rgb keeps alpha 255 in its top byte.
        EXPECT_EQ(s.ci1.rgb >> 24, 255u);
        // ci4 and the grid's rgb keep the colour as read.
        EXPECT_EQ(rgbOf(s.ci4[2].rgba), rgbOf(c.colour));
        EXPECT_EQ(rgbOf(s.ci64[27].rgb), rgbOf(c.colour));
    }
}

// A 40-pixel picture split 8 ways gives 5-pixel samples, so each 5 x 5 white square fills exactly
// one corner sample. Sample 0 turns white, the whole-region colour stays green, and the first
// quarter sample takes in some white.
TEST(CellSampling, WholeRegionColourIgnoresTheGridCorners)
{
    OneCell w(1.0);
    w.picture.fill(qRgb(0, 120, 0));
    QPainter p(&w.picture);
    for (int x : {0, 35})
        for (int y : {0, 35}) p.fillRect(x, y, 5, 5, Qt::white);  // exactly the four corner samples
    p.end();
    w.read();
    const TimgColorInfo& s = w.cell().ICinfo;
    EXPECT_EQ(rgbOf(s.ci64[0].rgba), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgbOf(s.ci1.rgba), (std::vector<int>{0, 120, 0}));
    EXPECT_NE(rgbOf(s.ci4[0].rgba), (std::vector<int>{0, 120, 0}));
}

TEST(CellSampling, RegionStopsBeforeTheLastColumnAndRowOfThePicture)
{
    OneCell w(1.0, {40, 40, 80, 80});  // picture pixels 20..40, clipped to 20..39
    w.picture.fill(qRgb(0, 120, 0));
    QPainter p(&w.picture);
    // Blue goes only into column 39 and row 39, the ones the region stops before, so sample 63 and
    // the whole-region colour stay green.
    p.fillRect(39, 0, 1, 40, Qt::blue);
    p.fillRect(0, 39, 40, 1, Qt::blue);
    p.end();
    w.read();
    EXPECT_EQ(rgbOf(w.cell().ICinfo.ci64[63].rgba), (std::vector<int>{0, 120, 0}));
    EXPECT_EQ(rgbOf(w.cell().ICinfo.ci1.rgba), (std::vector<int>{0, 120, 0}));
}

TEST(CellSampling, CellOutsideThePictureReadsBlack)
{
    // At scale 0.5 the rectangle maps to pixels 50..60, wholly past the 40-pixel picture, so the
    // read colour is black.
    OneCell w(1.2, {100, 100, 120, 120});
    w.picture.fill(qRgb(200, 200, 200));
    w.read();
    EXPECT_EQ(rgbOf(w.cell().ICinfo.ci1.rgba), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgbOf(w.cell().ICinfo.ci64[20].rgba), (std::vector<int>{0, 0, 0}));
}

TEST(CellSampling, AddonCellsAreReadInTheirOwnPass)
{
    auto project = std::make_unique<TMosaicProject>();
    // With a circle layout the grid pass leaves addon 0 black, and only the addon pass reads the
    // addons.
    project->cfg.ProjectPatternType = kLayoutCircles;
    project->cfg.AddonTilesCount = 2;
    project->cfg.SrcColorEnhance = 2.0;
    project->addon(0).CellRect = {0, 0, 40, 80};
    project->addon(1).CellRect = {40, 0, 80, 80};
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 100, 100));
    // The temporary painter ends with the statement, so the blue right half is in place before any
    // read.
    QPainter(&picture).fillRect(20, 0, 20, 40, QColor(100, 100, 200));
    project->Cell_ReadColorFromMI_2017(picture, 0.5);  // a circle layout has no grid cells to read
    EXPECT_EQ(rgbOf(project->addon(0).ICinfo.ci1.rgba), (std::vector<int>{0, 0, 0}));
    project->AddonCell_ReadColorFromMI_2017(picture, 0.5);
    // Addon 0 maps to pixels 0..20, the (200, 100, 100) half, strengthened by 2 to (200, 0, 0);
    // addon 1 reads the (100, 100, 200) half as (0, 0, 200).
    EXPECT_EQ(rgbOf(project->addon(0).ICinfo.ci1.rgba), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(rgbOf(project->addon(1).ICinfo.ci1.rgba), (std::vector<int>{0, 0, 200}));
}
