// The tile search: the program's fast search against the plain one, and the fill rules a user sees.
#include "bench/support/reference_search.h"
#include "core/candidates.h"
#include "base/errors.h"
#include "core/search.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Which layout prepare() builds; UseAllTiles is only tried with Grid.
enum class Layout { Grid, Circles };

// One combination of switches; name() turns it into the SCOPED_TRACE label, so a failure names the
// combination that broke.
struct Options {
    bool scanline, dither, limits, useAll;
    int randomLevel;
    Layout layout;
    bool uniform;  // one colour per signature: the fast search's bounds meet the differences

    std::string name() const
    {
        return std::string(layout == Layout::Grid ? "grid" : "circles") + (scanline ? " scan-line" : " random") +
               (dither ? " dither" : "") + (limits ? " limits" : "") + (useAll ? " use-all" : "") + " level " +
               std::to_string(randomLevel) + (uniform ? " uniform" : "");
    }
};

// With tiles 3 and 17 switched off, 48 remain; at 2 uses each that is 96 placements, fewer than
// the 120 grid cells or the 130 circles.
constexpr int kCols = 12, kRows = 10, kCircleCells = 130, kTiles = 50;

// A world for one option set: tie-prone synthetic signatures, a few disabled tiles, and cells of
// every priority (some disabled), so every pass and rule has work to do.
void prepare(EngineWorld& w, const Options& o, uint32_t seed)
{
    fillSyntheticLibrary(*w.lib, kTiles, seed, 4, true, o.uniform);
    w.lib->ItemEnable[3] = w.lib->ItemEnable[17] = 0;
    if (o.layout == Layout::Grid)
        layoutSyntheticGrid(*w.project, kCols, kRows, seed + 1, 4, o.uniform);
    else
        layoutSyntheticCircles(*w.project, kCircleCells, seed + 1, 4, o.uniform);
    // k counts cells in forEachCell order; the formulas below spread priorities and disabled cells
    // without a generator, so the fast and plain worlds get identical cells.
    int k = 0;
    w.project->forEachCell([&](TCell& c) {
        // Since 7 shares no factor with 11, the first test holds when k is a multiple of 11: k = 0
        // and 11 get priority 0, 13 gets 2, 29 and 58 get 3, and every other cell gets 1.
        c.PriLevel = (k * 7) % 11 == 0 ? 0 : ((k * 5) % 13 == 0 ? 2 : ((k * 3) % 29 == 0 ? 3 : 1));
        // Cells 5, 28, 51 and on every 23 are disabled.
        c.enable = k % 23 != 5;
        ++k;
    });
    // The options record is replaced whole, so one combination's settings never leak into the
    // next.
    w.opt = DefaultRenderOption();
    w.opt.ScanlineSearch = o.scanline;
    w.opt.Dither = o.dither;
    w.opt.DitherLevel = o.randomLevel == 1 ? 1.0f : 0.8f;  // sixteenths exact in singles, or not
    w.opt.LimitMaxCount = o.limits;
    w.opt.MaxCount = 2;  // 48 enabled tiles x 2 uses: fewer than the cells, so some stay empty
    w.opt.LimitRepeatRadius = o.limits;
    w.opt.RepeatRadius = o.layout == Layout::Grid ? 1 : 2;
    w.opt.UseAllTiles = o.useAll;
    w.opt.RandomLevel = o.randomLevel;
    // Both worlds get the same seed, so any difference in what the two searches draw shows up in
    // expectSameMosaic.
    w.rng.seed(seed);
    w.progress.beeps = 0;
}

// Every cell's tile, turn and signature, every tile's use count and the beeps must agree, and
// both searches must have drawn the same amount from the generator.
void expectSameMosaic(EngineWorld& fast, EngineWorld& plain)
{
    // Both lists follow forEachCell order, so index i is the same cell in each world.
    std::vector<const TCell*> fastCells, plainCells;
    fast.project->forEachCell([&](TCell& c) { fastCells.push_back(&c); });
    plain.project->forEachCell([&](TCell& c) { plainCells.push_back(&c); });
    ASSERT_EQ(fastCells.size(), plainCells.size());
    int filled = 0;
    for (size_t i = 0; i < fastCells.size(); ++i) {
        const TCell& a = *fastCells[i];
        const TCell& b = *plainCells[i];
        ASSERT_EQ(a.TileID, b.TileID) << "cell " << i;
        ASSERT_EQ(a.Rotate, b.Rotate) << "cell " << i;
        // The signature is compared byte for byte, so even a difference in float bits counts as a
        // mismatch.
        ASSERT_EQ(std::memcmp(&a.ICinfo, &b.ICinfo, sizeof a.ICinfo), 0) << "signature of cell " << i;
        filled += a.TileID >= 0;
    }
    // At least one filled cell, so two empty mosaics cannot pass as equal.
    EXPECT_GT(filled, 0);
    for (int t = 0; t < kTiles; ++t) ASSERT_EQ(fast.lib->items[t].UseCount, plain.lib->items[t].UseCount) << "tile " << t;
    EXPECT_EQ(fast.progress.beeps, plain.progress.beeps);
    EXPECT_TRUE(fast.project->cfg.searchDone);
    // One more draw from each generator; both started from one seed, so equal values show the same
    // number of draws, while a different count would almost surely give different values.
    EXPECT_EQ(fast.rng.Random(1 << 30), plain.rng.Random(1 << 30));
}

// TileID -1 marks an empty cell, so any non-negative ID counts as filled.
int filledCells(TMosaicProject& p)
{
    int n = 0;
    p.forEachCell([&](TCell& c) { n += c.TileID >= 0; });
    return n;
}

}  // namespace

TEST(SearchWithOptions, FastSearchGivesThePlainSearchsMosaicForEveryOptionSet)
{
    EngineWorld fast, plain;
    uint32_t seed = 100;
    // 2 x 2 x 2 x 2 x 2 x 2 = 64 combinations, each under a fresh seed that both worlds share.
    for (Layout layout : {Layout::Grid, Layout::Circles})
        for (bool scanline : {false, true})
            for (bool dither : {false, true})
                for (bool limits : {false, true})
                    for (int level : {1, 10})
                        for (bool uniform : {false, true}) {
                            // The first pass (UseAllTiles) only touches grid cells; try it in half the grid cases.
                            const bool useAll = layout == Layout::Grid && limits == dither;
                            const Options o{scanline, dither, limits, useAll, level, layout, uniform};
                            SCOPED_TRACE(o.name());
                            prepare(fast, o, ++seed);
                            prepare(plain, o, seed);
                            Search_withoptions(fast.ctx());
                            reference::Search_withoptions(plain.ctx());
                            expectSameMosaic(fast, plain);
                        }
}

TEST(SearchWithOptions, FastSearchGivesThePlainSearchsMosaicUnderStockLimits)
{
    // Stock tables over the 50 tiles; -1 is a cap not counted.
    struct Stock {
        const char* name;
        int (*count)(int t);
    };
    // Each table maps a tile index to its stock; the last gives only tiles 0 to 19 one piece each,
    // 20 pieces for 120 or 130 cells.
    const Stock tables[] = {
        {"all equal", [](int) { return 3; }},
        {"very uneven", [](int t) { return t % 7 == 0 ? 40 : t % 3; }},
        {"some zero, some not counted", [](int t) { return t % 4 == 0 ? 0 : (t % 4 == 1 ? -1 : 2); }},
        {"total below the cell count", [](int t) { return t < 20 ? 1 : 0; }},
    };
    EngineWorld fast, plain;
    uint32_t seed = 700;
    for (const Stock& table : tables)
        for (Layout layout : {Layout::Grid, Layout::Circles})
            for (bool scanline : {false, true})
                for (bool limits : {false, true}) {
                    // UseAllTiles is tried in half the grid cases, here where scan-line and limits
                    // differ.
                    const bool useAll = layout == Layout::Grid && scanline != limits;
                    // Dither is on only without limits, and scan-line runs at level 1, random
                    // order at level 10, so 32 runs still mix every switch.
                    const Options o{scanline, !limits, limits, useAll, scanline ? 1 : 10, layout, false};
                    SCOPED_TRACE(std::string(table.name) + ", " + o.name());
                    prepare(fast, o, ++seed);
                    prepare(plain, o, seed);
                    // prepare() set MaxCount to 2; both worlds are raised to 4 after it.
                    fast.opt.MaxCount = 4;  // a stock of 40 is cut to MaxCount when LimitMaxCount is on
                    plain.opt.MaxCount = 4;
                    fast.stockLimits.clear();
                    for (int t = 0; t < kTiles; ++t) fast.stockLimits.push_back(table.count(t));
                    plain.stockLimits = fast.stockLimits;
                    Search_withoptions(fast.ctx());
                    reference::Search_withoptions(plain.ctx());
                    expectSameMosaic(fast, plain);

                    // Uses are counted again from the cells, not from UseCount, so the check does
                    // not rest on the search's own bookkeeping.
                    std::vector<int> used(kTiles, 0);
                    fast.project->forEachCell([&](TCell& c) {
                        if (c.TileID >= 0) ++used[static_cast<size_t>(c.TileID)];
                    });
                    for (int t = 0; t < kTiles; ++t) {
                        const int limit = table.count(t);
                        // A limit of -1 means the tile's stock is not counted, so no stock cap
                        // applies.
                        if (limit >= 0) {
                            ASSERT_LE(used[static_cast<size_t>(t)], limit) << "tile " << t;
                        }
                        // With LimitMaxCount on, MaxCount caps every tile too, so the very uneven
                        // table's 40 is held to 4.
                        if (limits) {
                            ASSERT_LE(used[static_cast<size_t>(t)], 4) << "tile " << t;
                        }
                    }
                }
}

TEST(SearchWithOptions, RandomLevelOneInScanLineOrderAlwaysTakesTheBestCandidate)
{
    EngineWorld w;
    prepare(w, {true, false, false, false, 1, Layout::Grid, false}, 5);
    std::vector<TGoodTileList> best(kCols * kRows);
    // Cell k lies in row k / kCols and column k % kCols; each cell's candidate list is taken
    // before the search runs.
    for (int k = 0; k < kCols * kRows; ++k)
        GetGoodTileList(w.ctx(), w.project->Cells[k / kCols][k % kCols], best[k], false);
    w.rng.seed(1);
    Search_withoptions(w.ctx());
    for (int k = 0; k < kCols * kRows; ++k) {
        const TCell& c = w.project->Cells[k / kCols][k % kCols];
        // Disabled cells and priority 3 cells are never filled and stay at -1.
        if (!c.enable || c.PriLevel == 3) {
            EXPECT_EQ(c.TileID, -1) << k;
            continue;
        }
        // Every other cell takes its list's head, Tiles[0], with the turn given by RotationRadians
        // of its RotateID.
        EXPECT_EQ(c.TileID, best[k].Tiles[0].tileid) << k;
        EXPECT_EQ(c.Rotate, RotationRadians(best[k].Tiles[0].RotateID)) << k;
    }
}

TEST(SearchWithOptions, PriorityZeroIsFilledFirstAndLevelThreeNever)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 1, 1, 4);
    layoutSyntheticGrid(*w.project, 4, 3, 2, 4);
    // Cell (row 2, column 3) is last in scan-line order; priority 0 makes it the one that gets the
    // single use.
    w.project->Cells[2][3].PriLevel = 0;
    w.project->Cells[0][0].PriLevel = 3;
    w.opt.LimitMaxCount = true;
    w.opt.MaxCount = 1;  // the one tile goes to the first cell filled
    w.opt.ScanlineSearch = true;
    Search_withoptions(w.ctx());
    EXPECT_EQ(w.project->Cells[2][3].TileID, 0);
    EXPECT_EQ(filledCells(*w.project), 1);

    w.opt.LimitMaxCount = false;
    layoutSyntheticGrid(*w.project, 4, 3, 2, 4);
    w.project->Cells[0][0].PriLevel = 3;
    w.project->Cells[1][2].PriLevel = 2;
    w.project->Cells[1][1].enable = false;
    w.opt.ScanlineSearch = false;
    Search_withoptions(w.ctx());
    EXPECT_EQ(w.project->Cells[0][0].TileID, -1);
    EXPECT_EQ(w.project->Cells[1][1].TileID, -1);
    EXPECT_EQ(w.project->Cells[1][2].TileID, 0);
    // 12 cells less the priority 3 cell and the disabled one leave 10; the priority 2 cell is
    // still filled.
    EXPECT_EQ(filledCells(*w.project), 10);
}

TEST(SearchPosForTile, PlacesEveryTileOnceWhateverThePriority)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 7, 3, 256);
    w.lib->ItemEnable[2] = 0;  // the first pass does not ask
    layoutSyntheticGrid(*w.project, 5, 4, 4, 256);
    // Priority 3 keeps the later passes off every cell, so only the first pass places tiles.
    w.project->forEachCell([](TCell& c) { c.PriLevel = 3; });
    w.opt.UseAllTiles = true;
    Search_withoptions(w.ctx());
    // 7 filled cells: each tile once, the disabled tile 2 included.
    EXPECT_EQ(filledCells(*w.project), 7);
    for (int t = 0; t < 7; ++t) EXPECT_EQ(w.lib->items[t].UseCount, 1) << t;

    // With one use per tile, the tiles the first pass placed are not offered again.
    fillSyntheticLibrary(*w.lib, 7, 3, 256);
    layoutSyntheticGrid(*w.project, 5, 4, 4, 256);
    w.opt.LimitMaxCount = true;
    w.opt.MaxCount = 1;
    Search_withoptions(w.ctx());
    EXPECT_EQ(filledCells(*w.project), 7);
    for (int t = 0; t < 7; ++t) EXPECT_EQ(w.lib->items[t].UseCount, 1) << t;
}

TEST(SearchTileForAddOn, ScanLineFillsInPlacementOrderAndBeepsForCellsWithoutCandidates)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 3, 1, 256);
    layoutSyntheticCircles(*w.project, 5, 2, 256);
    w.opt.ScanlineSearch = true;
    w.opt.LimitMaxCount = true;
    w.opt.MaxCount = 1;
    Search_withoptions(w.ctx());
    std::vector<int> filled;
    w.project->forEachCell([&](TCell& c) { filled.push_back(c.TileID >= 0); });
    // Only the first three cells in forEachCell order get a tile; with MaxCount 1 the three tiles
    // are spent by then.
    EXPECT_EQ(filled, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(w.progress.beeps, 2);  // the two last iterations find cell 3 without a candidate

    // All tiles switched off: every iteration of the pass that has cells beeps.
    layoutSyntheticCircles(*w.project, 5, 2, 256);
    for (int t = 0; t < 3; ++t) w.lib->ItemEnable[t] = 0;
    w.progress.beeps = 0;
    w.opt.ScanlineSearch = false;
    Search_withoptions(w.ctx());
    EXPECT_EQ(filledCells(*w.project), 0);
    EXPECT_EQ(w.progress.beeps, 5);
}

TEST(SearchWithOptions, RefusesAGridBeyondTheCellArrays)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 3, 1, 4);
    layoutSyntheticGrid(*w.project, 4, 4, 1, 4);
    // Vcc is raised to 102 after a 4 x 4 layout; the search is expected to throw a CorvaneError.
    w.project->cfg.Vcc = 102;
    EXPECT_THROW(Search_withoptions(w.ctx()), CorvaneError);
}
