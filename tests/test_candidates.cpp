// Candidate lists, the usage rules, assigning tiles and spreading colour errors.
#include "bench/support/reference_search.h"
#include "core/candidates.h"
#include "base/errors.h"
#include "core/signature_dot.h"
#include "imaging/color_signature.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Ranked {
    // The defaulted == lets whole vectors of entries be compared in one EXPECT_EQ.
    int tile, rotation, diff;
    bool operator==(const Ranked&) const = default;
};

std::vector<Ranked> entries(const TGoodTileList& gtl)
{
    std::vector<Ranked> out;
    // Only the first Count slots are copied, in list order.
    for (int i = 0; i < gtl.Count; ++i) out.push_back({gtl.Tiles[i].tileid, gtl.Tiles[i].RotateID, gtl.Tiles[i].diff});
    return out;
}

void setAllSignatures(TTileItem& item, const TimgColorInfo& s)
{
    // The tests below treat index 0 as the unturned photo and 1 + r as turn r.
    for (TimgColorInfo& sig : item.ICinfo) sig = s;
}

}  // namespace

TEST(GoodTileList, KeepsRankOrderAndTheHundredBest)
{
    TGoodTileList list;
    list.clear();
    const int offered[] = {5, 3, 5, 1};
    for (int i = 0; i < 4; ++i) list.TryAddTile_R(10 + i, 0, offered[i]);
    // Tiles 10 to 13 offer 5, 3, 5, 1: the list sorts by rising difference and keeps equal
    // differences in arrival order, tile 10 before 12.
    EXPECT_EQ(entries(list), (std::vector<Ranked>{{13, 0, 1}, {11, 0, 3}, {10, 0, 5}, {12, 0, 5}}));

    list.clear();
    for (int i = 0; i < 100; ++i) list.TryAddTile_R(i, 0, 801 + i);  // worst entry: tile 99, diff 900
    // A difference equal to the worst one in a full list is refused, so tile 99 stays last.
    list.TryAddTile_R(200, 0, 900);
    EXPECT_EQ(list.Count, 100);
    EXPECT_EQ(list.Tiles[99].tileid, 99);
    list.TryAddTile_R(201, 0, 899);  // goes before the 900, which drops out
    EXPECT_EQ(list.Count, 100);
    EXPECT_EQ(list.Tiles[98].tileid, 98);
    // Tile 98 also has 899, so the newcomer goes after it: equal differences keep earlier entries
    // first.
    EXPECT_EQ(list.Tiles[99].tileid, 201);
}

TEST(GetGoodTileList, RanksEnabledTilesAtTheirBestRotationWithTiesToLowerIds)
{
    EngineWorld w;
    const TimgColorInfo cellColour = uniformSignature(50, 60, 70);
    const TimgColorInfo far = uniformSignature(250, 10, 10);
    TTilelib& lib = *w.lib;
    lib.Count = 6;
    setAllSignatures(lib.items[0], uniformSignature(52, 60, 70));  // near at every rotation
    setAllSignatures(lib.items[1], far);
    lib.items[1].ICinfo[1 + 3] = cellColour;                        // exact at rotation 3
    setAllSignatures(lib.items[2], cellColour);                     // exact, but switched off
    setAllSignatures(lib.items[3], far);
    lib.items[3].ICinfo[1 + 3] = cellColour;                        // twin of tile 1
    lib.items[3].ICinfo[1 + 8] = cellColour;                        // a later rotation ties
    setAllSignatures(lib.items[4], far);
    lib.items[4].ICinfo[0] = cellColour;                            // the unturned photo takes no part
    setAllSignatures(lib.items[5], uniformSignature(50, 60, 74));
    // Tile 2 alone is disabled, so it is missing though it matches exactly.
    for (int t = 0; t < 6; ++t) lib.ItemEnable[t] = t != 2;

    TCell cell{};
    cell.ICinfo = cellColour;
    TGoodTileList gtl;
    GetGoodTileList(w.ctx(), cell, gtl, true);
    // Tile 4's turned signatures all differ from the cell by this value.
    const int farDiff = ColorInfoDiff64(cellColour, far);
    // A gap of 2 in red costs 4 x 425 and of 4 in blue 16 x 425; tiles 1 and 3 tie at 0 and keep
    // id order, and tile 3 is listed at turn 3, not its tying turn 8.
    EXPECT_EQ(entries(gtl), (std::vector<Ranked>{{1, 3, 0}, {3, 3, 0}, {0, 0, 4 * 425}, {5, 0, 16 * 425},
                                                 {4, 0, farDiff}}));
}

TEST(GetGoodTileList, MatchesThePlainRankingOnLargeAndTieHeavyLibraries)
{
    struct Case {
        const char* name;
        int tiles, levels;
        bool twins, limits, uniform;
    };
    const Case cases[] = {
        {"few tiles, many ties", 40, 2, true, false, false},
        {"more tiles than the list holds", 150, 256, false, false, false},
        {"ties beyond the list's end", 230, 3, true, false, false},
        {"usage rules on", 150, 4, true, true, false},
        {"one colour per signature: bounds equal to differences", 230, 3, true, false, true},
        {"one colour per signature, many colours", 230, 12, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        fillSyntheticLibrary(*w.lib, c.tiles, 7, c.levels, c.twins, c.uniform);
        // Disabled tiles, use counts on every fourth tile and tiles placed on cells give the
        // ranking something to skip; the usage rules act only where c.limits is set.
        for (int t = 0; t < c.tiles; t += 9) w.lib->ItemEnable[t] = 0;
        layoutSyntheticGrid(*w.project, 6, 5, 11, c.levels, c.uniform);
        w.opt.LimitMaxCount = c.limits;
        w.opt.MaxCount = 2;
        w.opt.LimitRepeatRadius = c.limits;
        w.opt.RepeatRadius = 1;
        // With MaxCount 2, tiles whose count is 2 reach the limit.
        for (int t = 0; t < c.tiles; t += 4) w.lib->items[t].UseCount = t % 3;
        // Cell k = 0, 4, ..., 28 is row k / 6, column k % 6 with tile (k x 7) % tiles: for 40
        // tiles, k = 8 puts tile 16 at row 1, column 2.
        for (int k = 0; k < 30; k += 4) w.project->Cells[k / 6][k % 6].TileID = (k * 7) % c.tiles;

        for (bool wide : {true, false}) {
            SearchContext ctx = w.ctx();
            // Only the fast ranking gets the changed flag; the reference always runs on w.ctx().
            ctx.wideVectors = wide;  // both instruction sets the ranking may run on
            for (int r = 0; r < 5; ++r)
                for (int col = 0; col < 6; ++col)
                    for (bool bypass : {false, true}) {
                        const TCell& cell = w.project->Cells[r][col];
                        TGoodTileList fast, plain;
                        GetGoodTileList(ctx, cell, fast, bypass);
                        reference::GetGoodTileList(w.ctx(), cell, plain, bypass);
                        // Entries and their order must match for every cell, both bypass values
                        // and both widths.
                        ASSERT_EQ(entries(fast), entries(plain))
                            << "cell " << col << "," << r << " bypass " << bypass << " wide " << wide;
                    }
        }
    }
}

TEST(TileAvailabilityCheck, UseLimit)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 3, 1, 4);
    w.opt.LimitMaxCount = true;
    w.opt.MaxCount = 1;
    TCell cell{};
    EXPECT_TRUE(TileAvailabilityCheck(w.ctx(), cell, 2));
    // One assignment brings the use count to MaxCount 1, so the next check refuses; with the limit
    // off the count no longer matters.
    Cell_SetTile(w.ctx(), cell, 2);
    EXPECT_FALSE(TileAvailabilityCheck(w.ctx(), cell, 2));
    w.opt.LimitMaxCount = false;
    EXPECT_TRUE(TileAvailabilityCheck(w.ctx(), cell, 2));
}

TEST(TileAvailabilityCheck, RepeatRadiusOnTheGridIsAClippedSquare)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 10, 1, 4);
    layoutSyntheticGrid(*w.project, 5, 4, 1, 4);
    w.opt.LimitRepeatRadius = true;
    w.opt.RepeatRadius = 1;
    // Cells are indexed [y][x]; tile 7 at (1, 1) with radius 1 bars the square from (0, 0) to (2,
    // 2), while tile 6, placed nowhere, is allowed everywhere.
    w.project->Cells[1][1].TileID = 7;
    w.project->Cells[1][1].enable = false;  // disabled cells still count as neighbours
    struct Case {
        int x, y;
        bool allowed;
    };
    const Case cases[] = {{1, 1, false}, {0, 0, false}, {2, 2, false}, {2, 0, false}, {0, 2, false},
                          {3, 1, true},  {1, 3, true},  {3, 3, true},  {4, 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(TileAvailabilityCheck(w.ctx(), w.project->Cells[c.y][c.x], 7), c.allowed) << c.x << "," << c.y;
        EXPECT_TRUE(TileAvailabilityCheck(w.ctx(), w.project->Cells[c.y][c.x], 6));
    }
    // At the grid's corner the square is clipped, and radius 0 looks at the cell alone.
    w.project->Cells[3][4].TileID = 5;
    // (3, 2) is one step from corner cell (4, 3), which holds tile 5.
    EXPECT_FALSE(TileAvailabilityCheck(w.ctx(), w.project->Cells[2][3], 5));
    w.opt.RepeatRadius = 0;
    EXPECT_TRUE(TileAvailabilityCheck(w.ctx(), w.project->Cells[2][3], 5));
    // Radius 0 still refuses the cell that holds the tile itself.
    EXPECT_FALSE(TileAvailabilityCheck(w.ctx(), w.project->Cells[3][4], 5));
    w.opt.LimitRepeatRadius = false;
    EXPECT_TRUE(TileAvailabilityCheck(w.ctx(), w.project->Cells[1][1], 7));
}

TEST(TileAvailabilityCheck, RepeatRadiusOnCirclesFollowsThePlacementOrder)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 10, 1, 4);
    layoutSyntheticCircles(*w.project, 20, 1, 4);
    w.opt.LimitRepeatRadius = true;
    w.opt.RepeatRadius = 2;
    w.project->addon(10).TileID = 3;
    for (int a = 0; a < 20; ++a)
        EXPECT_EQ(TileAvailabilityCheck(w.ctx(), w.project->addon(a), 3), a < 8 || a > 12) << a;
}

TEST(CellSetTile, CountsUseAndTurnsByThirtyDegreeSteps)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 4, 1, 4);
    TCell cell{};
    Cell_SetTile_R(w.ctx(), cell, 2, 6);
    EXPECT_EQ(cell.TileID, 2);
    // Each step is 30 degrees: step 6 gives pi and step 3 gives pi / 2, compared exactly.
    EXPECT_EQ(cell.Rotate, 3.141592653589793);
    Cell_SetTile_R(w.ctx(), cell, 2, 3);
    EXPECT_EQ(cell.Rotate, 1.5707963267948966);
    // Two assignments of tile 2, even to one cell, count 2 uses.
    EXPECT_EQ(w.lib->items[2].UseCount, 2);
    Cell_SetTile(w.ctx(), cell, 0);
    EXPECT_EQ(cell.TileID, 0);
    EXPECT_EQ(cell.Rotate, 1.5707963267948966);  // the plain assignment keeps the turn
    // The library holds 4 tiles, so id 4 is one past the end and throws, as does -1.
    EXPECT_THROW(Cell_SetTile(w.ctx(), cell, 4), CorvaneError);
    EXPECT_THROW(Cell_SetTile_R(w.ctx(), cell, -1, 0), CorvaneError);
}

TEST(ShiftSignature64, MovesTheSamplesByTheWeightedErrorTruncatedToBytes)
{
    const TimgColorInfo source = uniformSignature(100, 100, 100);
    const TimgColorInfo tile = uniformSignature(50, 150, 100);  // error (+50, -50, 0)
    struct Case {
        Trgba before;
        float w;
        Trgba after;
    };
    // The error is source minus tile, (+50, -50, 0): weight 0.5 moves (10, 30) to (35, 5), and
    // weight 1.0 takes 290 and -20 to the limits 255 and 0.
    const Case cases[] = {
        {{10, 30, 255, 255}, 0.5f, {35, 5, 255, 255}},
        {{240, 20, 7, 255}, 1.0f, {255, 0, 7, 255}},   // limited to 0..255
        {{10, 30, 0, 255}, 0.3f, {25, 14, 0, 255}},    // 30 - 50 x 0.3f is just below 15: truncated
    };
    for (const Case& c : cases) {
        TimgColorInfo target = uniformSignature(c.before.r, c.before.g, c.before.b);
        // Alpha 7 shows the shift keeps each sample's alpha and rebuilds rgb with it.
        target.ci64[5].rgba.a = 7;
        // Lab is copied first so a bytewise comparison shows it unchanged.
        const TVector4 lab = target.ci64[5].Lab;
        const TimgColorInfo shifted = ShiftSignature64(source, tile, target, c.w);
        const Trgba& s = shifted.ci64[5].rgba;
        EXPECT_EQ((std::vector<int>{s.r, s.g, s.b, s.a}), (std::vector<int>{c.after.r, c.after.g, c.after.b, 7}));
        EXPECT_EQ(shifted.ci64[5].rgb, MakeAlphaColor(c.after.r, c.after.g, c.after.b, 7));
        EXPECT_EQ(std::memcmp(&shifted.ci64[5].Lab, &lab, sizeof lab), 0);
        const Trgba& one = shifted.ci1.rgba;
        EXPECT_EQ((std::vector<int>{one.r, one.g, one.b, one.a}), (std::vector<int>{c.after.r, c.after.g, c.after.b, 255}));
        EXPECT_EQ(shifted.ci1.rgb, target.ci1.rgb);  // ci1's rgb and Lab are not updated
        EXPECT_EQ(std::memcmp(&shifted.ci4, &target.ci4, sizeof target.ci4), 0);
    }
    // No error, no change.
    const TimgColorInfo target = uniformSignature(10, 20, 30);
    const TimgColorInfo same = ShiftSignature64(source, source, target, 1.0f);
    EXPECT_EQ(std::memcmp(&same, &target, sizeof target), 0);
}

namespace {

// A 3 x 3 grid of grey (100, 100, 100) cells and one tile whose unturned signature is 16 darker
// in red; its turned signatures match the cells, so only signature 0 can carry an error.
struct DitherWorld : EngineWorld {
    DitherWorld()
    {
        layoutSyntheticGrid(*project, 3, 3, 1, 2);
        project->forEachCell([](TCell& c) { c.ICinfo = uniformSignature(100, 100, 100); });
        lib->Count = 1;
        setAllSignatures(lib->items[0], uniformSignature(100, 100, 100));
        lib->items[0].ICinfo[0] = uniformSignature(84, 100, 100);
        lib->ItemEnable[0] = 1;
        opt.Dither = true;
        // At level 1 the shares 7, 3, 5 and 1 sixteenths of the error 16 are added whole.
        opt.DitherLevel = 1.0f;
    }
    // The red of each cell, row by row.
    std::vector<int> reds()
    {
        std::vector<int> out;
        project->forEachCell([&](TCell& c) { out.push_back(c.ICinfo.ci64[0].rgba.r); });
        return out;
    }
};

}  // namespace

TEST(CellSetDither, SpreadsTheErrorByFloydSteinbergWeights)
{
    struct Case {
        const char* name;
        int x, y;
        std::vector<int> reds;
    };
    // From (1, 0) red rises by 7 at (2, 0), 3 at (0, 1), 5 at (1, 1) and 1 at (2, 1); shares with
    // no cell to go to are dropped, not passed elsewhere.
    const Case cases[] = {
        {"top middle: right, below-left, below, below-right", 1, 0, {100, 100, 107, 103, 105, 101, 100, 100, 100}},
        {"first column: no below-left", 0, 1, {100, 100, 100, 100, 107, 100, 105, 101, 100}},
        {"last row: right only", 0, 2, {100, 100, 100, 100, 100, 100, 100, 107, 100}},
        {"last cell: nowhere", 2, 2, {100, 100, 100, 100, 100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DitherWorld w;
        Cell_SetTile(w.ctx(), w.project->Cells[c.y][c.x], 0);
        Cell_SetDither_R(w.ctx(), c.x, c.y);
        EXPECT_EQ(w.reds(), c.reds);
    }
    DitherWorld off;
    off.opt.Dither = false;
    Cell_SetTile(off.ctx(), off.project->Cells[0][1], 0);
    Cell_SetDither_R(off.ctx(), 1, 0);
    EXPECT_EQ(off.reds(), std::vector<int>(9, 100));
}

TEST(CellSetDither, HalfStrengthTruncatesEachShare)
{
    DitherWorld w;
    w.opt.DitherLevel = 0.5f;  // shares 3.5, 1.5, 2.5, 0.5
    Cell_SetTile(w.ctx(), w.project->Cells[0][1], 0);
    Cell_SetDither_R(w.ctx(), 1, 0);
    // Truncation makes the shares 3, 1, 2 and 0, so the below-right cell keeps 100.
    EXPECT_EQ(w.reds(), (std::vector<int>{100, 100, 103, 101, 102, 100, 100, 100, 100}));
}

TEST(CellSetDither, AddonCellPassesTheWholeErrorToTheNextCell)
{
    EngineWorld w;
    layoutSyntheticCircles(*w.project, 3, 1, 2);
    w.project->forEachCell([](TCell& c) { c.ICinfo = uniformSignature(100, 100, 100); });
    w.lib->Count = 1;
    // The error is (100, 100, 100) - (60, 100, 130) = (+40, 0, -30); at 0.75 the next addon gets
    // (+30, 0, -22.5), and 77.5 truncates to 77.
    setAllSignatures(w.lib->items[0], uniformSignature(60, 100, 130));
    w.opt.DitherLevel = 0.75f;
    Cell_SetTile(w.ctx(), w.project->addon(1), 0);
    Cell_SetDither_addonR(w.ctx(), 1);
    const Trgba& next = w.project->addon(2).ICinfo.ci64[9].rgba;
    EXPECT_EQ((std::vector<int>{next.r, next.g, next.b}), (std::vector<int>{130, 100, 77}));
    // The addon before the dithered one is not touched.
    EXPECT_EQ(w.project->addon(0).ICinfo.ci64[9].rgba.r, 100);

    // The last cell has no successor, and with Dither off nothing moves.
    Cell_SetTile(w.ctx(), w.project->addon(2), 0);
    const TimgColorInfo before = w.project->addon(2).ICinfo;
    Cell_SetDither_addonR(w.ctx(), 2);
    w.opt.Dither = false;
    Cell_SetDither_addonR(w.ctx(), 1);
    EXPECT_EQ(std::memcmp(&w.project->addon(2).ICinfo, &before, sizeof before), 0);
}
