// The engine as a user meets it: a small library built from cap photos, a grid and a circle
// project laid out over a picture, sampled and searched; then what the mosaic must look like.
#include "core/mosaic_creation.h"
#include "core/mosaic_project.h"
#include "core/search.h"
#include "imaging/bitmap_ops.h"
#include "support/engine_world.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr int kTiles = 20;

// A picture with smooth gradients and a few shapes, so neighbouring cells differ a little.
QImage makePicture(int w, int h)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 60, 150));
    g.setColorAt(0.5, QColor(220, 200, 120));
    g.setColorAt(1, QColor(120, 20, 40));
    p.fillRect(picture.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 240, 230));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.3, h * 0.4), w * 0.15, h * 0.2);
    return picture;
}

// The library is built once from generated photos through the library's own photo adding.
class EngineEndToEnd : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        library = makeFilledLibrary(folder->path(), kTiles, 64, 80).release();
    }
    static void TearDownTestSuite()
    {
        delete library;
        delete folder;
    }

    // The wizard's steps: sizes and layout (a 12 x 10 grid, or 6 circles of caps).
    void layOut(bool circles)
    {
        SizeSettings size;
        size.circles = circles;
        size.hcc = 12;
        size.vcc = 10;
        size.circleCount = 6;
        SizeUpdate(*project, size);
        RandomGenerator layoutRng(7);
        project->Cell_Reset(layoutRng);
    }

    // Everything a mosaic creation does before and during the search, with a given seed.
    void makeMosaic(uint32_t seed)
    {
        QImage mi_crop;
        CropToFill(makePicture(300, 260), mi_crop, int(project->cfg.WidthPx / 2), int(project->cfg.HeightPx / 2));
        const double mi_cropScale = mi_crop.width() / project->cfg.WidthPx;
        library->enableAll();
        library->ZeroUsecount();
        project->cell_ClearTileID();
        project->Cell_ReadColorFromMI_2017(mi_crop, mi_cropScale);
        project->AddonCell_ReadColorFromMI_2017(mi_crop, mi_cropScale);
        RandomGenerator rng(seed);
        const SearchContext ctx{*project, *library, opt, rng, progress};
        Search_withoptions(ctx);
    }

    std::vector<const TCell*> cells()
    {
        std::vector<const TCell*> out;
        project->forEachCell([&](TCell& c) { out.push_back(&c); });
        return out;
    }

    std::vector<std::pair<int, double>> assignments()
    {
        std::vector<std::pair<int, double>> out;
        for (const TCell* c : cells()) out.emplace_back(c->TileID, c->Rotate);
        return out;
    }

    // What a user checks on the finished mosaic: cells that should be filled are, level-3 and
    // disabled cells are not, no tile is used beyond MaxCount or repeated within the radius, and
    // the library's counters agree with the cells.
    void expectRulesHold(bool grid)
    {
        std::map<int, int> uses;
        const std::vector<const TCell*> all = cells();
        ASSERT_FALSE(all.empty());
        for (const TCell* c : all) {
            const bool fillable = c->enable && c->PriLevel != 3;
            EXPECT_EQ(c->TileID >= 0, fillable) << "cell " << c->CellX << "," << c->CellY << " / " << c->CellAID;
            if (c->TileID < 0) continue;
            ++uses[c->TileID];
            const double turns = c->Rotate / (std::numbers::pi / 6);  // whole rotation ids
            EXPECT_NEAR(turns, std::round(turns), 1e-9);
        }
        for (const auto& [tile, count] : uses) {
            EXPECT_LE(count, opt.MaxCount) << "tile " << tile;
            EXPECT_EQ(library->items[tile].UseCount, count) << "tile " << tile;
        }
        const int R = opt.RepeatRadius;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const TCell& a = *all[i];
                const TCell& b = *all[j];
                if (a.TileID < 0 || a.TileID != b.TileID) continue;
                const bool near = grid ? std::abs(a.CellX - b.CellX) <= R && std::abs(a.CellY - b.CellY) <= R
                                       : std::abs(a.CellAID - b.CellAID) <= R;
                EXPECT_FALSE(near) << "tile " << a.TileID << " repeats within the radius";
            }
    }

    static QTemporaryDir* folder;
    static TTilelib* library;
    std::unique_ptr<TMosaicProject> project = std::make_unique<TMosaicProject>();
    TRenderOption opt = [] {
        TRenderOption o = DefaultRenderOption();
        o.MaxCount = 12;  // 20 tiles x 12 uses leave room for every cell under the repeat rule
        o.LimitRepeatRadius = true;
        o.RepeatRadius = 1;
        return o;
    }();
    CountingProgress progress;
};

QTemporaryDir* EngineEndToEnd::folder = nullptr;
TTilelib* EngineEndToEnd::library = nullptr;

}  // namespace

TEST_F(EngineEndToEnd, GridMosaicFollowsTheRulesAndRepeatsForTheSameSeed)
{
    layOut(false);
    project->Cells[0][0].PriLevel = 3;
    project->Cells[4][5].PriLevel = 3;
    project->Cells[9][11].enable = false;
    project->Cells[2][7].PriLevel = 0;
    project->Cells[6][1].PriLevel = 2;
    for (bool scanline : {false, true}) {
        SCOPED_TRACE(scanline ? "scan-line" : "random");
        opt.ScanlineSearch = scanline;
        makeMosaic(42);
        expectRulesHold(true);
        EXPECT_TRUE(project->cfg.searchDone);
        const auto first = assignments();
        makeMosaic(42);
        EXPECT_EQ(assignments(), first);
    }
}

TEST_F(EngineEndToEnd, CircleMosaicFollowsTheRulesAndRepeatsForTheSameSeed)
{
    layOut(true);
    ASSERT_GT(project->cfg.AddonTilesCount, 30);
    project->addon(3).PriLevel = 3;
    project->addon(17).enable = false;
    opt.RepeatRadius = 2;
    for (bool scanline : {false, true}) {
        SCOPED_TRACE(scanline ? "scan-line" : "random");
        opt.ScanlineSearch = scanline;
        makeMosaic(9);
        expectRulesHold(false);
        EXPECT_EQ(progress.beeps, 0);
        const auto first = assignments();
        makeMosaic(9);
        EXPECT_EQ(assignments(), first);
    }
}

TEST_F(EngineEndToEnd, TooFewTilesLeaveCellsEmptyButNeverBreakTheLimit)
{
    layOut(false);
    opt.MaxCount = 2;  // 40 uses for 120 cells
    makeMosaic(5);
    int filled = 0;
    std::map<int, int> uses;
    for (const TCell* c : cells())
        if (c->TileID >= 0) {
            ++filled;
            ++uses[c->TileID];
        }
    EXPECT_EQ(filled, kTiles * 2);
    for (const auto& [tile, count] : uses) EXPECT_EQ(count, 2) << "tile " << tile;
}
