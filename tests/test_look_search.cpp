// The look match: the program's look search against the plain one over a table of options, and
// what a user sees of it: the nearest cap by look, turned by the signature measure.
#include "bench/support/reference_look_search.h"
#include "core/candidates.h"
#include "core/look_search.h"
#include "support/engine_world.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 12, kRows = 10, kCircleCells = 130, kTiles = 50;

struct Options {
    bool circles, scanline, dither, limits, useAll, open, stock;
    int randomLevel;

    std::string name() const
    {
        return std::string(circles ? "circles" : "grid") + (scanline ? " scan-line" : " random") +
               (dither ? " dither" : "") + (open ? " open" : "") + (limits ? " limits" : "") +
               (useAll ? " use-all" : "") + (stock ? " stock" : "") + " level " + std::to_string(randomLevel);
    }
};

QImage photoOf(QRgb colour)
{
    QImage photo(8, 8, QImage::Format_ARGB32);
    photo.fill(colour);
    return photo;
}

// Colours from 4 levels per channel, so that equal looks (and equal distances) are common.
QRgb levelColour(std::mt19937& gen)
{
    std::uniform_int_distribution<int> level(0, 3);
    return qRgb(level(gen) * 85, level(gen) * 85, level(gen) * 85);
}

// A world and the looks of its cells and tiles, built the same way for both searches.
struct LookWorld {
    EngineWorld w;
    std::unique_ptr<CapLookTable> looks;

    void prepare(const Options& o, uint32_t seed)
    {
        fillSyntheticLibrary(*w.lib, kTiles, seed, 4, true);
        w.lib->ItemEnable[3] = w.lib->ItemEnable[17] = 0;
        if (o.circles)
            layoutSyntheticCircles(*w.project, kCircleCells, seed + 1, 4);
        else
            layoutSyntheticGrid(*w.project, kCols, kRows, seed + 1, 4);
        int k = 0;
        w.project->forEachCell([&](TCell& c) {
            c.PriLevel = (k * 7) % 11 == 0 ? 0 : ((k * 5) % 13 == 0 ? 2 : ((k * 3) % 29 == 0 ? 3 : 1));
            c.enable = k % 23 != 5;
            ++k;
        });
        std::mt19937 gen(seed + 2);
        std::vector<QImage> photos;
        for (int t = 0; t < kTiles; ++t) photos.push_back(photoOf(levelColour(gen)));
        CellAverages cells;
        auto& target = o.circles ? cells.addon : cells.grid;
        for (int i = 0; i < (o.circles ? kCircleCells : kCols * kRows); ++i) {
            const QRgb c = levelColour(gen);
            target.push_back(LinearFromSrgb(qRed(c), qGreen(c), qBlue(c)));
        }
        looks = std::make_unique<CapLookTable>(*w.project, cells, TileLooks::FromPhotos(*w.lib, photos, {20}), 1.0);

        w.opt = DefaultRenderOption();
        w.opt.ScanlineSearch = o.scanline;
        w.opt.Dither = o.dither;
        w.opt.DitherLevel = o.randomLevel == 1 ? 1.0f : 0.8f;
        w.opt.LimitMaxCount = o.limits;
        w.opt.MaxCount = 2;  // 48 enabled tiles x 2 uses: fewer than the cells, so some stay empty
        w.opt.LimitRepeatRadius = o.limits;
        w.opt.RepeatRadius = o.circles ? 2 : 1;
        w.opt.UseAllTiles = o.useAll;
        w.opt.RandomLevel = o.randomLevel;
        // Within a stock: every fourth cap not owned, the next owned once, the rest not counted.
        w.stockLimits.clear();
        if (o.stock)
            for (int t = 0; t < kTiles; ++t) w.stockLimits.push_back(t % 4 == 0 ? 0 : (t % 4 == 1 ? 1 : -1));
        w.rng.seed(seed);
        w.progress.beeps = 0;
    }

    SearchContext ctx(const Options& o)
    {
        SearchContext c = w.ctx();
        c.spread = o.open ? DitherSpread::OpenNeighbours : DitherSpread::RightAndDown;
        return c;
    }
};

void expectSameMosaic(LookWorld& fast, LookWorld& plain)
{
    std::vector<const TCell*> fastCells, plainCells;
    fast.w.project->forEachCell([&](TCell& c) { fastCells.push_back(&c); });
    plain.w.project->forEachCell([&](TCell& c) { plainCells.push_back(&c); });
    ASSERT_EQ(fastCells.size(), plainCells.size());
    int filled = 0;
    for (size_t i = 0; i < fastCells.size(); ++i) {
        ASSERT_EQ(fastCells[i]->TileID, plainCells[i]->TileID) << "cell " << i;
        ASSERT_EQ(fastCells[i]->Rotate, plainCells[i]->Rotate) << "cell " << i;
        const LookColour a = fast.looks->cellLook(*fastCells[i]), b = plain.looks->cellLook(*plainCells[i]);
        ASSERT_TRUE(a.L == b.L && a.a == b.a && a.b == b.b) << "look of cell " << i;
        // The look match leaves the signatures as sampled.
        ASSERT_EQ(std::memcmp(&fastCells[i]->ICinfo, &plainCells[i]->ICinfo, sizeof(TimgColorInfo)), 0);
        filled += fastCells[i]->TileID >= 0;
    }
    EXPECT_GT(filled, 0);
    for (int t = 0; t < kTiles; ++t)
        ASSERT_EQ(fast.w.lib->items[t].UseCount, plain.w.lib->items[t].UseCount) << "tile " << t;
    EXPECT_EQ(fast.w.progress.beeps, plain.w.progress.beeps);
    EXPECT_TRUE(fast.w.project->cfg.searchDone);
    EXPECT_EQ(fast.w.rng.Random(1 << 30), plain.w.rng.Random(1 << 30));
}

}  // namespace

TEST(SearchByLook, FastSearchGivesThePlainSearchsMosaicForEveryOptionSet)
{
    LookWorld fast, plain;
    uint32_t seed = 300;
    for (bool circles : {false, true})
        for (bool scanline : {false, true})
            for (bool dither : {false, true})
                for (bool open : {false, true})
                    for (bool limits : {false, true})
                        for (int level : {1, 10}) {
                            if (open && !dither) continue;
                            const bool useAll = !circles && limits == dither;
                            const bool stock = scanline == limits;
                            const Options o{circles, scanline, dither, limits, useAll, open, stock, level};
                            SCOPED_TRACE(o.name());
                            fast.prepare(o, ++seed);
                            plain.prepare(o, seed);
                            Search_byLook(fast.ctx(o), *fast.looks);
                            reference::Search_byLook(plain.ctx(o), *plain.looks);
                            expectSameMosaic(fast, plain);
                        }
}

TEST(SearchByLook, TakesTheCapNearestByLookTurnedByTheSignature)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 3, 7, 256);
    layoutSyntheticGrid(*w.project, 3, 1, 8, 256);
    // Cells: light red, dark grey, pale blue; caps: dark grey, red, blue.
    const std::vector<QImage> photos{photoOf(qRgb(60, 60, 60)), photoOf(qRgb(220, 20, 20)), photoOf(qRgb(40, 60, 230))};
    CellAverages cells;
    cells.grid = {LinearFromSrgb(240, 70, 70), LinearFromSrgb(50, 50, 50), LinearFromSrgb(120, 140, 250)};
    CapLookTable looks(*w.project, cells, TileLooks::FromPhotos(*w.lib, photos, {20}), 1.0);
    w.opt.RandomLevel = 1;
    w.opt.ScanlineSearch = true;
    w.opt.Dither = false;
    Search_byLook(w.ctx(), looks);
    const int expected[3] = {1, 0, 2};
    for (int c = 0; c < 3; ++c) {
        const TCell& cell = w.project->Cells[0][c];
        EXPECT_EQ(cell.TileID, expected[c]) << c;
        EXPECT_EQ(cell.Rotate, RotationRadians(BestSignatureTurn(cell, w.lib->items[expected[c]]))) << c;
    }
}

TEST(SearchByLook, OrdersTheNearestCapsByCIEDE2000)
{
    // A dark raspberry cell: a dark green cap is nearer in OKLab (0.17 against 0.31), but a
    // builder sees the near-black cap as much closer (CIEDE2000 27 against 46).
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 2, 7, 256);
    layoutSyntheticGrid(*w.project, 1, 1, 8, 256);
    const std::vector<QImage> photos{photoOf(qRgb(60, 90, 60)), photoOf(qRgb(10, 0, 10))};
    CellAverages cells;
    cells.grid = {LinearFromSrgb(120, 40, 70)};
    CapLookTable looks(*w.project, cells, TileLooks::FromPhotos(*w.lib, photos, {20}), 1.0);
    const TCell& cell = w.project->Cells[0][0];
    EXPECT_LT(LookDistance(looks.cellLook(cell), looks.tileLooks(cell)[0]),
              LookDistance(looks.cellLook(cell), looks.tileLooks(cell)[1]));
    w.opt.RandomLevel = 1;
    w.opt.ScanlineSearch = true;
    w.opt.Dither = false;
    Search_byLook(w.ctx(), looks);
    EXPECT_EQ(cell.TileID, 1);
}


TEST(SearchByLook, RandomPickIsAmongCapsThatLookAlike)
{
    // Differences in whole CIEDE2000 steps, the nearest first.
    const auto steps = [](std::initializer_list<double> des) {
        std::vector<int32_t> v;
        for (double d : des) v.push_back(int32_t(d * kLookScale));
        return v;
    };
    struct Case {
        std::vector<int32_t> differences;
        int randomLevel, expected;
    } const cases[] = {
        {steps({5.0, 5.5, 6.9, 7.1, 9.0}), 10, 3},   // within 10 / 5 = 2 of the nearest
        {steps({5.0, 5.5, 6.9, 7.1, 9.0}), 2, 1},    // level 2 reaches 0.4
        {steps({5.0, 5.1, 5.2, 5.3}), 2, 2},         // never past RandomLevel
        {steps({5.0, 5.0, 5.0}), 1, 1},
        {steps({5.0, 5.5, 6.9, 7.1, 9.0}), 20, 5},   // 20 / 5 = 4, the limit itself included
        {steps({30.0, 34.0, 35.0}), 10, 1},          // a clearly better nearest is always taken
        {steps({0.0, 0.0, 0.0, 0.0}), 3, 3},
        {steps({4.0}), 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlikeCandidates(c.differences.data(), int(c.differences.size()), c.randomLevel), c.expected)
            << "level " << c.randomLevel << ", first " << c.differences[0];

    // In a search: two caps as good as the exact one share the cells, the clearly worse never comes.
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 5, 7, 256);
    layoutSyntheticGrid(*w.project, 8, 8, 8, 256);
    const std::vector<QImage> photos{photoOf(qRgb(200, 120, 60)), photoOf(qRgb(201, 121, 61)),
                                     photoOf(qRgb(60, 120, 200)), photoOf(qRgb(170, 120, 60)),
                                     photoOf(qRgb(199, 120, 62))};
    CellAverages cells;
    cells.grid.assign(64, LinearFromSrgb(200, 120, 60));
    CapLookTable looks(*w.project, cells, TileLooks::FromPhotos(*w.lib, photos, {20}), 1.0);
    w.opt.RandomLevel = 10;
    w.opt.Dither = false;
    w.rng.seed(11);
    Search_byLook(w.ctx(), looks);
    int uses[5] = {};
    w.project->forEachCell([&](const TCell& cell) { ++uses[cell.TileID]; });
    EXPECT_GT(uses[0], 0);
    EXPECT_GT(uses[1], 0);
    EXPECT_GT(uses[4], 0);
    EXPECT_EQ(uses[2] + uses[3], 0) << "the blue cap and the darker orange differ by more than 2";
}

TEST(SearchByLook, DitheringPassesOnAtMostTheReachOfTheLibrary)
{
    const double reach = kDitherReach * kLookScale;
    const auto length = [](const LookColour& e) { return std::sqrt(double(e.L) * e.L + double(e.a) * e.a + double(e.b) * e.b); };
    struct Case {
        LookColour cell, tile;
    } const cases[] = {
        {{2000, 100, -50}, {1900, 120, -30}},     // near: passed on whole
        {{2600, 900, 700}, {2400, 10, 0}},        // an orange the library lacks: shortened
        {{500, 0, 0}, {3500, 0, 0}},              // black against white
        {{2000, -300, 200}, {2000, 300, -200}},
    };
    for (const Case& c : cases) {
        const LookColour full{c.cell.L - c.tile.L, c.cell.a - c.tile.a, c.cell.b - c.tile.b};
        const LookColour e = DitherError(c.cell, c.tile);
        if (length(full) <= reach) {
            EXPECT_TRUE(e.L == full.L && e.a == full.a && e.b == full.b);
            continue;
        }
        EXPECT_NEAR(length(e), reach, 2.0);
        // Same direction: each channel the same share of the whole.
        EXPECT_NEAR(e.L * length(full), full.L * length(e), length(full) * 1.0);
        EXPECT_NEAR(e.a * length(full), full.a * length(e), length(full) * 1.0);
        EXPECT_NEAR(e.b * length(full), full.b * length(e), length(full) * 1.0);
    }
}
