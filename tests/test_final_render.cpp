// The photo mosaic: background, tile photos cut to their cell's shape, colour pull and blend
// thresholds, grey tiles, layering by tile order, turned tiles, unreadable photos, progress,
// repainting one cell, pictures that do not depend on the number of threads, and the size tiles are
// prepared at.
#include "core/cell_repaint.h"
#include "core/final_render.h"
#include "core/tile_base_cache.h"
#include "core/tile_base_store.h"
#include "core/tile_layer.h"
#include "core/render_view.h"
#include "core/tile_photo.h"
#include "support/render_fixtures.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

constexpr QRgb kGrout = 0xFFA9A9A9u;

class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
    void setValue(int value) override { values.push_back(value); }
    bool cancelled() const override { return cancelAfter_ >= 0 && int(values.size()) > cancelAfter_; }
    std::vector<int> values;

private:
    int cancelAfter_;
};

struct Rendered {
    QImage image;
    FinalRenderStats stats;
};

void noEffects(RenderWorld& world)
{
    world.option.AlphaBlend = 0;
    world.option.ColorAdjust = 0;
}

void layOutTestGrid(RenderWorld& world, int columns, int rows, double gap, QRgb backdrop)
{
    world.layOutGrid(columns, rows, 10, gap, int(std::lround((columns * (10 + gap) - gap) * 4)), backdrop);
}

Rendered renderIn(RenderWorld& world, const FinalRenderTuning& tuning = {}, Progress* progress = nullptr)
{
    ImagePictureTarget target;
    NullProgress none;
    const FinalRenderStats stats = RenderView(world.context(), kDrawTilePhotos, target,
                                              world.project->cfg.CanvasScale, progress ? *progress : none, tuning);
    return {target.bitmap(), stats};
}

// 8 x 6 round caps of seven tiles (tile 6 unused) in two staggered, tightly packed group columns:
// cells overlap, each is painted once per group, most are turned, and colour pull and blend are on.
void packedTurnedCapsIn(RenderWorld& world)
{
    TpatternCfg& pattern = world.project->patterncfg;
    pattern.HorzGroupCount = 2;
    pattern.CellGroup[0][0].Shape = 20;
    pattern.CellGroup[0][0].Hfactor = 0.85;
    pattern.CellGroup[0][1] = pattern.CellGroup[0][0];
    pattern.CellGroup[0][1].Voffset = 0.5;
    layOutTestGrid(world, 8, 6, 0, 0xFF30A030u);
    world.option.AlphaBlend = world.option.ColorAdjust = 0.17;
    for (int y = 0; y < world.mi_crop.height(); ++y)
        for (int x = 0; x < world.mi_crop.width(); ++x) world.mi_crop.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, 90));
    for (int i = 0; i < 7; ++i) addTilePhoto(*world.tilelib, qRgb(30 * i, 200 - 25 * i, 60 + 20 * i), 64, true);
    RandomGenerator rng(7);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c) {
            TCell& cell = world.cell(c, r);
            cell.TileID = rng.Random(6);
            cell.Rotate = RotationRadians(rng.Random(12));
            setCellColour(cell, qRgb(rng.Random(256), rng.Random(256), rng.Random(256)));
        }
}

}  // namespace

// Cells of 10 pixel units with gaps of 2, drawn at 4 canvas pixels a unit: cell (c, r) covers
// canvas pixels 48c..48c+40 by 48r..48r+40. Tile photos are prepared at 40 x 40.
class FinalRender : public testing::Test {
protected:
    void SetUp() override { noEffects(world); }

    void grid(int columns, int rows, double gap = 2, QRgb backdrop = 0xFF30A030u)
    {
        layOutTestGrid(world, columns, rows, gap, backdrop);
    }

    Rendered render(const FinalRenderTuning& tuning = {}, Progress* progress = nullptr)
    {
        return renderIn(world, tuning, progress);
    }

    static QPoint centreOf(int c, int r) { return QPoint(48 * c + 20, 48 * r + 20); }
    void packedTurnedCaps() { packedTurnedCapsIn(world); }

    RenderWorld world;
};

TEST_F(FinalRender, EmptyCellsAndGapsShowGroutOrTheMainPicture)
{
    const struct {
        bool mainImage;
        QRgb expected;
    } cases[] = {{false, kGrout}, {true, 0xFF30A030u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainImage);
        grid(2, 1);
        world.option.MainImageBackground = c.mainImage;
        world.cell(0, 0).TileID = addTilePhoto(*world.tilelib, 0xFF2050C0u);
        const QImage img = render().image;
        EXPECT_LE(colourDistance(img.pixel(centreOf(0, 0)), 0xFF2050C0u), 1);
        EXPECT_LE(colourDistance(img.pixel(centreOf(1, 0)), c.expected), 1);  // cell without a tile
        EXPECT_LE(colourDistance(img.pixel(44, 20), c.expected), 1);           // the gap
    }
}

TEST_F(FinalRender, TilesAreCutToTheShapeOfTheirGroup)
{
    TpatternCfg& pattern = world.project->patterncfg;
    pattern.HorzGroupCount = 2;
    pattern.CellGroup[0][1] = pattern.CellGroup[0][0];
    pattern.CellGroup[0][1].Shape = 20;  // column 1 round, column 0 square
    grid(2, 1);
    const int tile = addTilePhoto(*world.tilelib, 0xFFC03030u);
    world.cell(0, 0).TileID = world.cell(1, 0).TileID = tile;
    const QImage img = render().image;
    EXPECT_LE(colourDistance(img.pixel(2, 2), 0xFFC03030u), 1);   // the square's corner
    EXPECT_LE(colourDistance(img.pixel(50, 2), kGrout), 1);       // the round cell's corner
    EXPECT_LE(colourDistance(img.pixel(centreOf(1, 0)), 0xFFC03030u), 1);
}

TEST_F(FinalRender, ColourPullAndBlendTakeEffectOnlyAboveFiveHundredths)
{
    // Tile grey 100, cell colour (200, 100, 100), main picture (100, 100, 250).
    const struct {
        double colorAdjust, alphaBlend;
        QRgb expected;
    } cases[] = {
        {0.05, 0.05, qRgb(100, 100, 100)},
        {0.06, 0.05, qRgb(106, 100, 100)},  // red + trunc(0.06 x 100)
        {0.05, 0.06, qRgb(100, 100, 109)},  // blue + 0.06 x 150
        {0.17, 0.17, qRgb(114, 100, 126)},  // pulled to 117, then 17 % of the picture over it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colorAdjust << " " << c.alphaBlend);
        grid(1, 1, 2, qRgb(100, 100, 250));
        world.option.ColorAdjust = c.colorAdjust;
        world.option.AlphaBlend = c.alphaBlend;
        world.cell(0, 0).TileID = addTilePhoto(*world.tilelib, qRgb(100, 100, 100));
        setCellColour(world.cell(0, 0), qRgb(200, 100, 100));
        EXPECT_LE(colourDistance(render().image.pixel(centreOf(0, 0)), c.expected), 1);
    }
}

TEST_F(FinalRender, GreyTilesAreGreyedBeforeTheyArePulledTowardTheCell)
{
    grid(1, 1);
    world.option.GrayTiles = true;
    world.cell(0, 0).TileID = addTilePhoto(*world.tilelib, qRgb(200, 50, 50));
    EXPECT_LE(colourDistance(render().image.pixel(centreOf(0, 0)), qRgb(94, 94, 94)), 1);

    world.option.ColorAdjust = 0.1;
    setCellColour(world.cell(0, 0), qRgb(200, 50, 50));  // 0.1 x (cell - tile signature) = 0
    EXPECT_LE(colourDistance(render().image.pixel(centreOf(0, 0)), qRgb(94, 94, 94)), 1);
}

TEST_F(FinalRender, AHigherTileIndexCoversALowerOneWhereCellsOverlap)
{
    grid(2, 1);
    const int blue = addTilePhoto(*world.tilelib, 0xFF2040E0u);
    const int red = addTilePhoto(*world.tilelib, 0xFFE02020u);
    world.cell(0, 0).TileID = red;
    world.cell(1, 0).TileID = blue;  // later in the grid, earlier in the library
    placeCell(world.cell(1, 0), TRectF{5, 0, 15, 10}, world.project->cfg.CanvasScale, 10, 10);
    const QImage img = render().image;
    EXPECT_LE(colourDistance(img.pixel(30, 20), 0xFFE02020u), 1);  // the overlap
    EXPECT_LE(colourDistance(img.pixel(50, 20), 0xFF2040E0u), 1);
    EXPECT_LE(colourDistance(img.pixel(10, 20), 0xFFE02020u), 1);
}

TEST_F(FinalRender, ATurnedTileIsDrawnLargerThanItsCellAroundTheCentre)
{
    grid(3, 3, 10);  // cell (1, 1) covers canvas 80..120, centre (100, 100), 40 pixels of space around
    world.cell(1, 1).TileID = addTilePhoto(*world.tilelib, 0xFFE02020u);
    const QPoint aboveTheCell(100, 78), cellCorner(81, 81), insideBoth(100, 90);

    QImage img = render().image;
    EXPECT_LE(colourDistance(img.pixel(aboveTheCell), kGrout), 1);
    EXPECT_LE(colourDistance(img.pixel(cellCorner), 0xFFE02020u), 1);

    world.cell(1, 1).Rotate = RotationRadians(1);  // 30 degrees
    img = render().image;
    // The turned square reaches 0.577 of its side above the centre but only 0.518 toward a corner.
    EXPECT_LE(colourDistance(img.pixel(aboveTheCell), 0xFFE02020u), 1);
    EXPECT_LE(colourDistance(img.pixel(cellCorner), kGrout), 1);
    EXPECT_LE(colourDistance(img.pixel(insideBoth), 0xFFE02020u), 1);
}

TEST_F(FinalRender, CircleCellsShowTheirTilesCutRound)
{
    TprojectCFG& c = world.project->cfg;
    c.ProjectPatternType = kLayoutCircles;
    c.CircleCount = 2;
    c.Rstart = 20;
    c.Rinc = 11;
    c.CellSpace = 11;
    c.Commondivisor = 2;
    c.BaseTileShape = 20;
    c.CellWdf = c.CellHtf = 10;
    c.CanvasUnit = kUnitPixel;
    c.PreviewBMPsize = 288;  // 72 units square: 4 canvas pixels a unit
    const TPointF size = world.project->GetProjectSize();
    c.FullWidthF = size.X;
    c.FullHeightF = size.Y;
    world.project->MainSize_Update();
    RandomGenerator rng(3);
    world.project->Cell_Reset(rng);
    ASSERT_GT(c.AddonTilesCount, 3);
    const int red = addTilePhoto(*world.tilelib, 0xFFE02020u);
    const int blue = addTilePhoto(*world.tilelib, 0xFF2040E0u);
    for (int i = 0; i < c.AddonTilesCount; ++i) world.project->addon(i).TileID = red;
    world.project->addon(0).TileID = blue;
    world.project->addon(1).enable = false;
    world.project->addon(2).Rotate = 0.5;  // turning a round cap leaves it round and in place

    const QImage img = render().image;
    auto at = [&](const TCell& cell, float dx = 0, float dy = 0) {
        return img.pixel(int((cell.CellCenterReal.X + dx) * 4), int((cell.CellCenterReal.Y + dy) * 4));
    };
    EXPECT_LE(colourDistance(at(world.project->addon(0)), 0xFF2040E0u), 1);
    EXPECT_LE(colourDistance(at(world.project->addon(1)), kGrout), 1);
    EXPECT_LE(colourDistance(at(world.project->addon(2)), 0xFFE02020u), 1);
    EXPECT_LE(colourDistance(at(world.project->addon(2), 4, 0), 0xFFE02020u), 1);
    EXPECT_LE(colourDistance(at(world.project->addon(3)), 0xFFE02020u), 1);
    EXPECT_LE(colourDistance(img.pixel(144, 144), kGrout), 1);  // the mosaic's centre: no cell
}

TEST_F(FinalRender, ThePictureDoesNotDependOnTheNumberOfThreads)
{
    packedTurnedCaps();
    // Both groups are round: every cell is painted twice with the same bitmap, prepared once when
    // work is shared. With six photos each tile's ops fit one batch; with one photo for all 48
    // cells its 96 ops span three batches, and a cell's second painting takes its bitmap from an
    // earlier batch.
    const struct {
        const char* photos;
        bool onePhoto;
        int decoded;
    } cases[] = {{"six photos", false, 6}, {"one photo", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        if (c.onePhoto)
            for (int r = 0; r < 6; ++r)
                for (int col = 0; col < 8; ++col) world.cell(col, r).TileID = 0;
        const Rendered reference = render(FinalRenderTuning::oneByOne());
        EXPECT_EQ(reference.stats.photosDecoded, c.decoded);
        EXPECT_EQ(reference.stats.tilesPainted, 2 * 48);
        EXPECT_EQ(reference.stats.bitmapsPrepared, 2 * 48);
        const FinalRenderTuning tunings[] = {{}, {3, 1, false, true}, {1, 2, true, true}, {0, 1, true, false}, {0, 1, true, true}};
        for (const FinalRenderTuning& t : tunings) {
            SCOPED_TRACE(::testing::Message() << t.workers << " workers, lookahead " << t.lookahead);
            const Rendered r = render(t);
            EXPECT_TRUE(r.image == reference.image);
            EXPECT_EQ(r.stats.photosDecoded, c.decoded);
            EXPECT_EQ(r.stats.tilesPainted, 2 * 48);
            // Shared on one thread, where nothing races the keeping of a bitmap: each cell once.
            if (t.workers == 0 && t.shareWork) EXPECT_EQ(r.stats.bitmapsPrepared, 48);
        }
    }
}

TEST(KeptTileLayer, AViewThroughItIsTheFreshDraw)
{
    // Each change is made after a view through the kept layer and undone after the case; the next
    // view must equal a fresh draw, taking the kept layer whole, repainting only the changed cells
    // or drawing everything, as the change asks.
    using Outcome = TileLayerStore::Outcome;
    const struct {
        const char* change;
        Outcome outcome;
        int cellsRepainted;
    } cases[] = {
        {"nothing", Outcome::Kept, 0},
        {"grout", Outcome::Kept, 0},
        {"main picture as background", Outcome::Kept, 0},
        {"empty cells filled", Outcome::Kept, 0},
        {"cell view between", Outcome::Kept, 0},
        {"one cell's tile", Outcome::Repainted, 1},
        {"two cells turned and one emptied", Outcome::Repainted, 3},
        {"a photo replaced", Outcome::Repainted, 0},  // as many as hold it
        {"colour pull", Outcome::Drawn, 0},
        {"grey tiles", Outcome::Drawn, 0},
        {"display scale 2", Outcome::Drawn, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        RenderWorld world;
        noEffects(world);
        packedTurnedCapsIn(world);
        world.cell(3, 2).TileID = -1;  // its colour, when filled, goes under the tiles of its neighbours
        TileBaseCache bases;
        TileLayerStore layer;
        world.tileBases = &bases;
        world.tileLayer = &layer;
        renderIn(world);
        const std::string change = c.change;
        int holdingPhoto = 0;
        if (change == "grout") world.option.GroutColor = 0xFF102030u;
        if (change == "main picture as background") world.option.MainImageBackground = true;
        if (change == "empty cells filled") world.fillEmptyCells = true;
        if (change == "cell view between") {
            ImagePictureTarget cells;
            NullProgress none;
            RenderView(world.context(), kDrawTileColor, cells, world.project->cfg.CanvasScale, none);
        }
        if (change == "one cell's tile") world.cell(2, 3).TileID = 6;
        if (change == "two cells turned and one emptied") {
            world.cell(0, 0).Rotate += 0.5;
            world.cell(7, 5).Rotate = 0;
            world.cell(4, 4).enable = false;
        }
        if (change == "a photo replaced") {
            QImage green(80, 80, QImage::Format_ARGB32);
            green.fill(0xFF20E020u);
            ASSERT_TRUE(green.save(world.tilelib->GetFullName(1), "PNG"));
            world.project->forEachCell([&](const TCell& cell) { holdingPhoto += cell.TileID == 1 ? 1 : 0; });
        }
        if (change == "colour pull") world.option.ColorAdjust = 0.4;
        if (change == "grey tiles") world.option.GrayTiles = true;
        if (change == "display scale 2") world.screenScale = 2;

        const Rendered kept = renderIn(world);
        EXPECT_EQ(layer.lastOutcome(), c.outcome);
        EXPECT_EQ(layer.lastCellsRepainted(), change == "a photo replaced" ? holdingPhoto : c.cellsRepainted);
        world.tileLayer = nullptr;
        world.tileBases = nullptr;
        EXPECT_TRUE(kept.image == renderIn(world).image);
    }
}

TEST_F(FinalRender, ARedrawTakesTheSessionsDecodedPhotosUntilAPhotoChanges)
{
    grid(3, 1);
    const int blue = addTilePhoto(*world.tilelib, 0xFF2040E0u);
    const int red = addTilePhoto(*world.tilelib, 0xFFE02020u);
    world.cell(0, 0).TileID = blue;
    world.cell(1, 0).TileID = red;
    world.cell(2, 0).TileID = blue;
    TileBaseCache bases;
    world.tileBases = &bases;
    const Rendered first = render();
    EXPECT_EQ(first.stats.photosDecoded, 2);
    EXPECT_EQ(bases.count(), 2);

    // Another grout colour: the same photos, nothing decoded, the picture as a fresh draw makes it.
    world.option.GroutColor = 0xFF101010u;
    const Rendered again = render();
    EXPECT_EQ(again.stats.photosDecoded, 0);
    world.tileBases = nullptr;
    EXPECT_TRUE(again.image == render().image);
    world.tileBases = &bases;

    // A photo replaced on disk (another size on disk, so its key differs whatever the clock) is read anew.
    QImage green(80, 80, QImage::Format_ARGB32);
    green.fill(0xFF20E020u);
    ASSERT_TRUE(green.save(world.tilelib->GetFullName(red), "PNG"));
    const Rendered changed = render();
    EXPECT_EQ(changed.stats.photosDecoded, 1);
    EXPECT_LE(colourDistance(changed.image.pixel(centreOf(1, 0)), 0xFF20E020u), 1);
}

TEST_F(FinalRender, ALaterSessionTakesThePhotosKeptOnDiskAndDrawsTheSame)
{
    grid(3, 1);
    world.cell(0, 0).TileID = addTilePhoto(*world.tilelib, 0xFF2040E0u);
    world.cell(1, 0).TileID = addTilePhoto(*world.tilelib, 0xFFE02020u);
    world.cell(2, 0).TileID = world.cell(0, 0).TileID;
    QTemporaryDir kept;
    const auto store = std::make_shared<TileBaseStore>(kept.path());
    TileBaseCache firstSession(TileBaseCache::kDefaultBudget, store);
    world.tileBases = &firstSession;
    const Rendered first = render();
    EXPECT_EQ(first.stats.photosDecoded, 2);

    TileBaseCache laterSession(TileBaseCache::kDefaultBudget, store);
    world.tileBases = &laterSession;
    const Rendered later = render();
    EXPECT_EQ(later.stats.photosDecoded, 0);
    EXPECT_EQ(laterSession.readFromStore(), 2);
    EXPECT_TRUE(later.image == first.image);
    world.tileBases = nullptr;
}

TEST(TileBaseCache, KeepsWithinItsBudgetDroppingWhatWasUsedLongestAgo)
{
    QImage base(16, 16, QImage::Format_ARGB32);  // 1 KiB each
    base.fill(Qt::red);
    TileBaseCache cache(3 * base.sizeInBytes());
    const auto key = [](int i) { return TileBaseKey{QStringLiteral("tile%1.png").arg(i), 1, 10, 16, 16, false, true}; };
    for (int i = 0; i < 3; ++i) cache.insert(key(i), {base, i == 1});
    EXPECT_FALSE(cache.find(key(0)).image.isNull());  // tile 0 used again: tile 1 is now the oldest
    cache.insert(key(3), {base, true});
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 3 * base.sizeInBytes());
    EXPECT_TRUE(cache.find(key(1)).image.isNull());
    for (int i : {0, 2, 3}) EXPECT_FALSE(cache.find(key(i)).image.isNull()) << i;
    EXPECT_TRUE(cache.find(key(3)).opaque);  // kept with the base, not found again
    EXPECT_FALSE(cache.find(key(2)).opaque);

    // What a base depends on is part of its key.
    TileBaseKey other = key(0);
    other.gray = true;
    EXPECT_TRUE(cache.find(other).image.isNull());
    other = key(0);
    other.modifiedMs = 2;
    EXPECT_TRUE(cache.find(other).image.isNull());
    cache.insert(key(9), {});  // an unreadable photo is not kept
    EXPECT_EQ(cache.count(), 3);
}

TEST_F(FinalRender, AnUnreadablePhotoLeavesItsCellsUnpaintedAndIsReported)
{
    grid(3, 1);
    const int good = addTilePhoto(*world.tilelib, 0xFF2040E0u);
    const int lost = addTilePhoto(*world.tilelib, 0xFFE02020u);
    addTilePhoto(*world.tilelib, 0xFF20E020u);  // no cell uses it: never read
    world.cell(0, 0).TileID = lost;
    world.cell(1, 0).TileID = good;
    world.cell(2, 0).TileID = lost;
    ASSERT_TRUE(QFile::remove(world.tilelib->GetFullName(lost)));
    const Rendered r = render();
    EXPECT_LE(colourDistance(r.image.pixel(centreOf(0, 0)), kGrout), 1);
    EXPECT_LE(colourDistance(r.image.pixel(centreOf(1, 0)), 0xFF2040E0u), 1);
    EXPECT_LE(colourDistance(r.image.pixel(centreOf(2, 0)), kGrout), 1);
    EXPECT_EQ(r.stats.unreadablePhotos, QStringList{world.tilelib->GetFullName(lost)});
    EXPECT_EQ(r.stats.photosDecoded, 1);
}

TEST_F(FinalRender, ProgressMovesOncePerTileAndCancellingStopsBetweenTiles)
{
    grid(4, 1);
    for (int t = 0; t < 4; ++t) world.cell(t, 0).TileID = addTilePhoto(*world.tilelib, qRgb(60 * t, 90, 200));
    RecordingProgress progress;
    render({}, &progress);
    EXPECT_EQ(progress.values, (std::vector<int>{0, 25, 50, 75, 0}));

    RecordingProgress stopping(1);  // asked again after the first tile
    const Rendered r = render({}, &stopping);
    EXPECT_TRUE(r.stats.cancelled);
    EXPECT_LE(colourDistance(r.image.pixel(centreOf(0, 0)), qRgb(0, 90, 200)), 1);
    EXPECT_LE(colourDistance(r.image.pixel(centreOf(1, 0)), kGrout), 1);
}

TEST_F(FinalRender, RepaintingOneCellMatchesTheFullRender)
{
    grid(2, 1);
    world.option.AlphaBlend = world.option.ColorAdjust = 0.17;
    const int tile = addTilePhoto(*world.tilelib, 0xFF8040C0u, 64, true);
    world.cell(1, 0).TileID = tile;
    setCellColour(world.cell(1, 0), qRgb(30, 200, 60));
    const QImage full = render().image;

    // The cell's part of the picture wiped, then repainted the way an edit repaints it.
    const double scale = world.project->cfg.CanvasScale;
    const QRectF reach = cellReach(world.project->cfg, world.cell(1, 0), scale);
    QImage one = full;
    {
        QPainter wipe(&one);
        wipe.fillRect(reach, Qt::black);
    }
    EXPECT_FALSE(RepaintViewArea(world.context(), one, kDrawTilePhotos, scale, reach).isEmpty());
    int worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) worst = std::max(worst, colourDistance(full.pixel(x, y), one.pixel(x, y)));
    EXPECT_LE(worst, 1);
}

TEST(TilePhoto, LargeJpegsDecodeAtAReducedScaleToTheSameCrop)
{
    // Red and green rise across the photo: any shift or stretch of the crop shows in them.
    QTemporaryDir folder;
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) photo.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, 120));
    const QString jpeg = folder.filePath(QStringLiteral("cap.jpg")), png = folder.filePath(QStringLiteral("cap.png"));
    ASSERT_TRUE(photo.save(jpeg, nullptr, 95));
    ASSERT_TRUE(photo.save(png));
    for (const QString& path : {jpeg, png}) {
        SCOPED_TRACE(path.toStdString());
        const QImage full = loadTileBase(path, 100, 80, false, false);
        const QImage reduced = loadTileBase(path, 100, 80, false, true);
        ASSERT_EQ(full.size(), QSize(100, 80));
        ASSERT_EQ(reduced.size(), QSize(100, 80));
        EXPECT_EQ(reduced.format(), QImage::Format_ARGB32);
        double red = 0, green = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                red += std::abs(qRed(full.pixel(x, y)) - qRed(reduced.pixel(x, y)));
                green += std::abs(qGreen(full.pixel(x, y)) - qGreen(reduced.pixel(x, y)));
            }
        // One pixel of shift would cost about 2.5 in red.
        EXPECT_LT(red / 8000, 1.5);
        EXPECT_LT(green / 8000, 1.5);
        EXPECT_NEAR(qRed(full.pixel(0, 40)), 255 * 25 / 800, 3);  // the centre cut: 25 of 800 off each side
    }
    EXPECT_TRUE(loadTileBase(folder.filePath(QStringLiteral("missing.jpg")), 100, 80, false, true).isNull());
}

TEST(PreparedTiles, AreFourTimesTheCellsPixelsButAtMostTwiceTheirDrawnSize)
{
    // Cells of 10 x 5 units, 40 x 20 full-resolution pixels: 160 x 80 at most.
    TprojectCFG cfg{};
    cfg.CellWdf = 10;
    cfg.CellHtf = 5;
    cfg.CellWdPx = 40.7;
    cfg.CellHtPx = 20.2;
    const struct {
        double devicePixelsPerUnit;
        QSize expected;
    } cases[] = {
        {0, QSize(160, 80)},      // no drawing size given
        {8, QSize(160, 80)},      // drawn 80 wide: twice that is 160, the whole
        {20, QSize(160, 80)},     // drawn larger than the photo's pixels
        {6.6, QSize(132, 66)},    // drawn 66 wide
        {0.2, QSize(16, 8)},      // drawn 2 wide: still 16 on the longer side, for the mask's shape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devicePixelsPerUnit);
        EXPECT_EQ(preparedTileSize(cfg, c.devicePixelsPerUnit), c.expected);
    }
    cfg.CellWdPx = cfg.CellHtPx = 1000;  // 4000 pixels would be shrunk again whatever the view
    cfg.CellHtf = 10;
    EXPECT_EQ(preparedTileSize(cfg, 1000), QSize(2048, 2048));
    cfg.CellWdPx = 0.5;  // no pixel size: nothing to prepare
    EXPECT_TRUE(preparedTileSize(cfg, 10).isEmpty());
}
