// Guide cards: a card per used tile, circles on that tile's cells (addon cells too), the same cards
// for the same seed, the refusal of an unsaved project, and the mosaic centred on the card.
#include "support/file_fixtures.h"
#include "support/render_fixtures.h"

#include "base/errors.h"
#include "outputs/guide_cards.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kMosaicGrey = 0xFF808080u;

// A 6 x 4 grid of 100-unit cells on a 600 x 400 preview canvas: on a card the mosaic is fitted to
// 1200 x 800 and centred, so each cell spans 200 card pixels. Tile 0 fills the grid but for one
// cell of tile 1; tile 2 sits only on an addon cell; tile 3 is unused.
struct CardWorld : RenderWorld {
    QTemporaryDir projectDir;
    QImage mosaic{600, 400, QImage::Format_ARGB32};
    GuideCardSettings settings;

    CardWorld()
    {
        layOutGrid(6, 4, 100, 0, 600);
        for (QRgb colour : {0xFFC02020u, 0xFF2020C0u, 0xFFC0C020u, 0xFF20C0C0u}) addTilePhoto(*tilelib, colour, 40);
        project->forEachCell([](TCell& c) { c.TileID = 0; });
        cell(4, 2).TileID = 1;
        project->cfg.AddonTilesCount = 1;
        TCell& addon = project->addon(0);
        addon.CellShape = 20;
        placeCell(addon, {250, 50, 350, 150}, project->cfg.CanvasScale, 100, 100);
        addon.TileID = 2;
        project->cfg.RootPath.assign(projectDir.path());
        mosaic.fill(kMosaicGrey);
        settings.indicatorRadius = 40;
    }

    GuideCardOutput output(uint32_t seed)
    {
        RandomGenerator random(seed);
        NullProgress quiet;
        return OutputGuideCards(*project, *tilelib, mosaic, settings, random, quiet);
    }

    // A circle of the indicator's colour around the card position of `c`: its four compass points.
    bool circled(const QImage& card, const TCell& c) const
    {
        const QPointF centre = GuideCardCellPosition(c, GuideCardPlacementFor(mosaic.size(), project->cfg.WidthPx));
        const double r = settings.indicatorRadius;
        for (const QPointF d : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)}) {
            const QRgb p = card.pixel((centre + d).toPoint());
            if (!(qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90)) return false;
        }
        return true;
    }
};

}  // namespace

TEST(GuideCards, OneCardPerUsedTileWithCirclesOnItsCells)
{
    CardWorld w;
    const GuideCardOutput out = w.output(7);
    EXPECT_EQ(out.folder, QDir(w.projectDir.path()).filePath("GuideCard"));
    ASSERT_EQ(out.files.size(), 3);
    EXPECT_EQ(QFileInfo(out.files[0]).fileName(), "TileCard 0.jpg");
    EXPECT_EQ(QFileInfo(out.files[1]).fileName(), "TileCard 1.jpg");
    EXPECT_EQ(QFileInfo(out.files[2]).fileName(), "TileCard 2.jpg");
    EXPECT_FALSE(QFileInfo::exists(QDir(out.folder).filePath("TileCard 3.jpg")));

    for (int t = 0; t < 3; ++t) {
        const QImage card(out.files[t]);
        ASSERT_EQ(card.size(), QSize(1800, 1200));
        // The tile's photo on the right, the mosaic centred with near-white bands above and below.
        EXPECT_LE(colourDistance(card.pixel(1500, 500), w.tilelib->items[t].ICinfo[0].ci1.rgb), 12) << t;
        EXPECT_LE(colourDistance(card.pixel(600, 100), 0xFFFAFAFAu), 6);
        EXPECT_LE(colourDistance(card.pixel(600, 1150), 0xFFFAFAFAu), 6);
        // Circles only where the tile is: grid cells and the addon cell alike.
        int circles = 0;
        w.project->forEachCell([&](const TCell& c) {
            if (!w.circled(card, c)) return;
            ++circles;
            EXPECT_EQ(c.TileID, t) << "a circle on a cell of tile " << c.TileID << " on card " << t;
        });
        EXPECT_GE(circles, 1) << t;
        EXPECT_LE(circles, 2) << t;
    }
}

TEST(GuideCards, TheSameSeedGivesTheSameCards)
{
    CardWorld w;
    w.settings.indicatorCount = 5;
    const QByteArray first = readWholeFile(w.output(11).files[0]);
    EXPECT_EQ(readWholeFile(w.output(11).files[0]), first);
    // Another seed picks other cells among tile 0's 23.
    bool differs = false;
    for (uint32_t seed = 12; seed < 16 && !differs; ++seed) differs = readWholeFile(w.output(seed).files[0]) != first;
    EXPECT_TRUE(differs);
}

TEST(GuideCards, RefusalsWriteNothing)
{
    CardWorld w;
    w.project->cfg.RootPath.assign(QDir(w.projectDir.path()).filePath("not saved"));
    try {
        w.output(1);
        ADD_FAILURE() << "an unsaved project made cards";
    } catch (const CorvaneError& e) {
        EXPECT_EQ(e.message(), kGuideCardUnsavedMessage);
    }
    EXPECT_TRUE(QDir(w.projectDir.path()).isEmpty());

    w.project->cfg.RootPath.assign(w.projectDir.path());
    w.settings.indicatorCount = 6;
    EXPECT_THROW(w.output(1), CorvaneError);
    w.settings.indicatorCount = 2;
    w.mosaic = QImage();
    EXPECT_THROW(w.output(1), CorvaneError);
    EXPECT_TRUE(QDir(w.projectDir.path()).isEmpty());

    // A library without tiles does nothing at all.
    w.tilelib->Count = 0;
    EXPECT_TRUE(w.output(1).files.isEmpty());
}
