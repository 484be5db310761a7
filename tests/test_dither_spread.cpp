// Where a filled cell's colour error goes: right and down by the Floyd-Steinberg weights, or over
// every neighbour still open, with the whole error kept however few are open.
#include "core/candidates.h"
#include "core/dither_spread.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A 3 x 3 grid around the centre cell (1, 1), which holds tile 0; `closed` lists neighbours that
// cannot take the error: 'f' filled, 'd' disabled, '3' never filled, '.' open.
void layout(EngineWorld& w, const char* closed)
{
    fillSyntheticLibrary(*w.lib, 2, 1, 2);
    layoutSyntheticGrid(*w.project, 3, 3, 1, 2);
    for (int k = 0; k < 9; ++k) {
        TCell& c = w.project->Cells[k / 3][k % 3];
        c.ICinfo = uniformSignature(100, 100, 100);
        if (closed[k] == 'f') c.TileID = 1;
        if (closed[k] == 'd') c.enable = false;
        if (closed[k] == '3') c.PriLevel = 3;
    }
    w.project->Cells[1][1].TileID = 0;
}

}  // namespace

TEST(DitherSpread, OpenNeighboursShareTheWholeErrorHoweverFewAreOpen)
{
    struct Case {
        const char* closed;  // row by row, the centre is the filled cell
        int targets;
    };
    const Case cases[] = {
        {".........", 8}, {"ffff.....", 4}, {"ffff..ff.", 2}, {"d3f.....f", 4}, {"ffff.ffff", 0}, {"f.ff.ffff", 1},
    };
    for (const float f : {1.0f, 0.8f})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.closed) + " level " + std::to_string(f));
            EngineWorld w;
            layout(w, c.closed);
            w.opt.DitherLevel = f;
            SearchContext ctx = w.ctx();
            ctx.spread = DitherSpread::OpenNeighbours;
            DitherTarget targets[8];
            const int n = GridDitherTargets(ctx, 1, 1, targets);
            ASSERT_EQ(n, c.targets);
            double total = 0;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(targets[i].cell->TileID, -1);
                EXPECT_TRUE(targets[i].cell->enable);
                EXPECT_NE(targets[i].cell->PriLevel, 3);
                total += targets[i].weight;
            }
            if (n > 0) {
                EXPECT_NEAR(total, f, 1e-6);
            }
        }
}

TEST(DitherSpread, RightAndDownKeepsTheFloydSteinbergWeightsFilledOrNot)
{
    EngineWorld w;
    layout(w, "ffffff.ff");
    w.opt.DitherLevel = 1.0f;
    DitherTarget targets[8];
    ASSERT_EQ(GridDitherTargets(w.ctx(), 1, 1, targets), 4);
    const int expected[4][2] = {{2, 1}, {0, 2}, {1, 2}, {2, 2}};  // right, below left, below, below right
    const float weights[4] = {7 / 16.0f, 3 / 16.0f, 5 / 16.0f, 1 / 16.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(targets[i].cell, &w.project->Cells[expected[i][1]][expected[i][0]]) << i;
        EXPECT_EQ(targets[i].weight, weights[i]) << i;
    }
}

TEST(DitherSpread, AllOpenNeighboursOfAFilledCellReceiveItsWholeError)
{
    // The cell shows grey 100 and its cap 68: an error of 32 in each channel, which the weights
    // (7, 3, 5, 1 sixteenths on each side, halved) share out in whole steps.
    EngineWorld w;
    layout(w, ".........");
    w.lib->items[0].ICinfo[0] = uniformSignature(68, 68, 68);
    w.opt.Dither = true;
    w.opt.DitherLevel = 1.0f;
    SearchContext ctx = w.ctx();
    ctx.spread = DitherSpread::OpenNeighbours;
    Cell_SetDither_R(ctx, 1, 1);
    int moved = 0;
    for (int k = 0; k < 9; ++k)
        if (k != 4) moved += w.project->Cells[k / 3][k % 3].ICinfo.ci1.rgba.r - 100;
    EXPECT_EQ(moved, 32);
    EXPECT_EQ(w.project->Cells[1][2].ICinfo.ci64[27].rgba.g, 107);  // right: 7/32 of 32
    EXPECT_EQ(w.project->Cells[0][0].ICinfo.ci1.rgba.b, 101);       // above left: 1/32

    // On a circle, the error goes to the open ones of the cells before and after.
    layoutSyntheticCircles(*w.project, 4, 1, 2);
    w.project->addon(1).TileID = 0;
    w.project->addon(0).TileID = 1;
    DitherTarget targets[2];
    ASSERT_EQ(AddonDitherTargets(ctx, 1, targets), 1);
    EXPECT_EQ(targets[0].index, 2);
    EXPECT_EQ(targets[0].weight, 1.0f);
    w.project->addon(0).TileID = -1;
    ASSERT_EQ(AddonDitherTargets(ctx, 1, targets), 2);
    EXPECT_EQ(targets[0].weight + targets[1].weight, 1.0f);
}
