// A mosaic within the builder's stock: the shortfall it reports, filling the rest from caps not
// counted, and the buy list that compares it with the mosaic the stock did not limit.
#include "core/search.h"
#include "core/stock_search.h"
#include "outputs/shortage_report.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Caps of one colour each, with their stock (-1: not counted).
struct Cap {
    int r, g, b;
    int stock;
};

const QString capName(int t) { return QStringLiteral("cap%1.jpg").arg(t); }

void fillCaps(EngineWorld& w, const std::vector<Cap>& caps, TileStock& stock)
{
    w.lib->Count = static_cast<int>(caps.size());
    for (int t = 0; t < w.lib->Count; ++t) {
        const Cap& c = caps[static_cast<size_t>(t)];
        TTileItem& item = w.lib->items[t];
        item.FileName.assign(capName(t));
        item.UseCount = 0;
        for (TimgColorInfo& s : item.ICinfo) s = uniformSignature(c.r, c.g, c.b);
        w.lib->ItemEnable[t] = 1;
        if (c.stock >= 0) stock.set(capName(t), c.stock);
    }
}

// A one-row grid of cells of the given colours.
void fillRow(EngineWorld& w, const std::vector<Cap>& colours)
{
    layoutSyntheticGrid(*w.project, static_cast<int>(colours.size()), 1, 1, 4);
    for (size_t i = 0; i < colours.size(); ++i)
        w.project->Cells[0][i].ICinfo = uniformSignature(colours[i].r, colours[i].g, colours[i].b);
}

std::vector<int> tilesOf(TMosaicProject& p)
{
    std::vector<int> tiles;
    p.forEachCell([&](TCell& c) { tiles.push_back(c.TileID); });
    return tiles;
}

}  // namespace

TEST(StockMosaic, StockBelowTheCellsLeavesCellsEmptyAndSaysWhyThenTheRestTakesUncountedCaps)
{
    EngineWorld w;
    TileStock stock;
    // Two owned reds (3 and 1 pieces), one not counted, one counted with none left.
    fillCaps(w, {{200, 0, 0, 3}, {190, 0, 0, 1}, {195, 0, 0, -1}, {200, 0, 0, 0}}, stock);
    fillRow(w, std::vector<Cap>(7, Cap{200, 0, 0, 0}));
    w.opt.ScanlineSearch = true;
    w.opt.RandomLevel = 1;
    w.opt.Dither = false;
    w.stockLimits = StockLimitTable(*w.lib, stock, false);
    EXPECT_EQ(w.stockLimits, (std::vector<int>{3, 1, 0, 0}));

    Search_withoptions(w.ctx());
    EXPECT_EQ(tilesOf(*w.project), (std::vector<int>{0, 0, 0, 1, -1, -1, -1}));
    const StockShortfall s = MeasureStockShortfall(*w.project, *w.lib, stock, w.opt);
    EXPECT_EQ(s.cells, 7);
    EXPECT_EQ(s.emptyCells, 3);
    EXPECT_EQ(s.pieces, 4);
    EXPECT_EQ(s.message(), QStringLiteral("3 cells left empty: 4 pieces in stock for 7 cells"));

    // MaxCount cuts a stock above it; thousands are written as the builder writes them.
    w.opt.MaxCount = 2;
    EXPECT_EQ(MeasureStockShortfall(*w.project, *w.lib, stock, w.opt).pieces, 3);
    EXPECT_EQ((StockShortfall{3600, 2360, 1240}.message()), QStringLiteral("2,360 cells left empty: 1,240 pieces in stock for 3,600 cells"));
    w.opt.MaxCount = 500;

    // The rest takes the cap not counted; the counted caps stay within their stock.
    FillRestFromUncounted(w.ctx(), stock);
    EXPECT_EQ(tilesOf(*w.project), (std::vector<int>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(w.lib->items[0].UseCount, 3);
    EXPECT_EQ(w.lib->items[3].UseCount, 0);
    EXPECT_FALSE(MeasureStockShortfall(*w.project, *w.lib, stock, w.opt).any());
}

TEST(StockMosaic, UseAllTilesNeverPlacesACapWithoutStock)
{
    EngineWorld w;
    TileStock stock;
    fillCaps(w, {{200, 0, 0, 0}, {0, 200, 0, 1}, {0, 0, 200, -1}}, stock);
    fillRow(w, std::vector<Cap>(5, Cap{200, 0, 0, 0}));
    w.opt.UseAllTiles = true;
    w.stockLimits = StockLimitTable(*w.lib, stock, false);
    Search_withoptions(w.ctx());
    std::vector<int> used(3, 0);
    for (int id : tilesOf(*w.project))
        if (id >= 0) ++used[static_cast<size_t>(id)];
    EXPECT_EQ(used, (std::vector<int>{0, 1, 0}));
}

TEST(StockMosaic, AMosaicShowsWhatWasAnsweredAboutTheCellsTheStockLeftEmpty)
{
    EngineWorld w;
    TileStock stock;
    fillCaps(w, {{200, 0, 0, 2}, {0, 200, 0, -1}}, stock);  // cap 1 is not counted
    fillRow(w, std::vector<Cap>(3, Cap{200, 0, 0, 0}));
    struct Case {
        std::vector<int> tiles;
        StockRestAnswer answer;
    };
    const Case cases[] = {
        {{0, 0, 1}, StockRestAnswer::Fill},        // a cap not counted can only have come from filling
        {{0, 0, -1}, StockRestAnswer::LeaveEmpty},
        {{0, -1, 1}, StockRestAnswer::Fill},
        {{0, 0, 0}, StockRestAnswer::NotAsked},    // the stock was never short
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.tiles.size(); ++i) w.project->Cells[0][i].TileID = c.tiles[i];
        EXPECT_EQ(RestAnswerOfMosaic(*w.project, *w.lib, stock), c.answer) << c.tiles[0] << c.tiles[1] << c.tiles[2];
    }
    // A cell no search fills (priority 3) left empty is no answer.
    w.project->Cells[0][2].TileID = -1;
    w.project->Cells[0][2].PriLevel = 3;
    EXPECT_EQ(RestAnswerOfMosaic(*w.project, *w.lib, stock), StockRestAnswer::NotAsked);
}

TEST(ShortageReport, RanksShortCapsByTheColourTheyWouldSaveAndOffersOwnedSubstitutes)
{
    EngineWorld w;
    TileStock stock;
    // red 1 piece, dark red 5, blue not counted, pink 2, orange counted 0, bright red 4.
    fillCaps(w, {{200, 0, 0, 1}, {150, 0, 0, 5}, {0, 0, 200, -1}, {200, 100, 100, 2}, {200, 60, 0, 0}, {210, 0, 0, 4}},
             stock);
    const Cap red{200, 0, 0, 0}, blue{0, 0, 200, 0};
    fillRow(w, {red, red, red, red, blue, blue});
    EngineWorld unlimited;
    fillRow(unlimited, {red, red, red, red, blue, blue});
    const int made[] = {0, 1, -1, 5, -1, -1};
    const int wanted[] = {0, 0, 0, 5, 2, 2};
    for (int i = 0; i < 6; ++i) {
        w.project->Cells[0][i].TileID = made[i];
        unlimited.project->Cells[0][i].TileID = wanted[i];
    }

    const std::vector<ShortageRow> rows = ShortageRows(*w.project, *unlimited.project, *w.lib, stock, 0xFF000000u);
    // A uniform difference is 425 x the squared rgb distance (424 grid weights and the whole-cell
    // sample); empty cells show the black grout.
    ASSERT_EQ(rows.size(), 3u);
    // Blue: two empty cells, each 200 blue away from black.
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[0].needed, 2);
    EXPECT_EQ(rows[0].owned, -1);
    EXPECT_EQ(rows[0].shortBy, 2);
    EXPECT_EQ(rows[0].improvement, 2 * 425LL * 200 * 200);
    EXPECT_EQ(rows[0].substitutes, (std::vector<int>{3, 1, 0}));  // 60000, 62500, 80000 from blue
    // Red: one cell took dark red (50 away), one stayed empty (200 away); orange owns none.
    EXPECT_EQ(rows[1].id, 0);
    EXPECT_EQ(rows[1].needed, 3);
    EXPECT_EQ(rows[1].owned, 1);
    EXPECT_EQ(rows[1].shortBy, 2);
    EXPECT_EQ(rows[1].improvement, 425LL * (50 * 50 + 200 * 200));
    EXPECT_EQ(rows[1].substitutes, (std::vector<int>{5, 1, 3}));
    // Bright red: enough in stock, nothing to buy.
    EXPECT_EQ(rows[2].id, 5);
    EXPECT_EQ(rows[2].shortBy, 0);
    EXPECT_EQ(rows[2].improvement, 0);
    EXPECT_TRUE(rows[2].substitutes.empty());

    EXPECT_EQ(ShortageFields(rows[0], *w.lib),
              (QStringList{"2", "cap2.jpg", "2", "", "2", QString::number(2 * 425LL * 200 * 200), "cap3.jpg; cap1.jpg; cap0.jpg"}));
}

TEST(StockMosaic, TheRestIsFilledByTheFirstSearchsMatchWithItsDitherSpread)
{
    EngineWorld w;
    TileStock stock;
    fillCaps(w, {{200, 0, 0, 1}, {0, 200, 0, -1}}, stock);
    fillRow(w, std::vector<Cap>(3, Cap{200, 0, 0, 0}));
    w.opt.UseAllTiles = true;
    w.opt.ScanlineSearch = true;
    w.opt.RandomLevel = 1;
    SearchContext first = w.ctx();
    first.spread = DitherSpread::OpenNeighbours;
    first.wideVectors = false;

    int runs = 0;
    FillRestFromUncounted(first, stock, [&](const SearchContext& rest) {
        ++runs;
        EXPECT_EQ(rest.spread, DitherSpread::OpenNeighbours);
        EXPECT_FALSE(rest.wideVectors);
        EXPECT_FALSE(rest.opt.UseAllTiles);
        EXPECT_EQ(StockLimit(rest, 0), 1);
        EXPECT_EQ(StockLimit(rest, 1), -1);
        Search_withoptions(rest);
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tilesOf(*w.project), (std::vector<int>{0, 1, 1}));
}
