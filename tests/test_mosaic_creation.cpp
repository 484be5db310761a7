// A creation as " Create Mosaic >>>" runs it: the cells sampled from the framed picture, once when
// the layout is new and again when only the frame moved; tile photos decoded ahead are the ones
// the drawing wants.
#include "core/core_state.h"
#include "core/mosaic_creation.h"
#include "core/render_view.h"
#include "core/tile_base_cache.h"
#include "core/tile_prefetch.h"
#include "patterns/supplied_patterns.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <cstring>
#include <vector>

namespace {

QImage gradientPicture()
{
    QImage picture(320, 240, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 320, 240);
    g.setColorAt(0, QColor(20, 90, 160));
    g.setColorAt(1, QColor(230, 170, 40));
    p.fillRect(picture.rect(), g);
    return picture;
}

// How many cells hold other colours than a fresh reading of the framed picture gives them (the
// reading is left in the cells).
int cellsNotAsRead(CoreState& state)
{
    TMosaicProject& project = *state.mproject;
    std::vector<TimgColorInfo> before;
    for (int r = 0; r < project.cfg.Vcc; ++r)
        for (int c = 0; c < project.cfg.Hcc; ++c) before.push_back(project.Cells[r][c].ICinfo);
    project.Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    int differ = 0;
    for (int r = 0; r < project.cfg.Vcc; ++r)
        for (int c = 0; c < project.cfg.Hcc; ++c)
            differ += std::memcmp(&before[size_t(r * project.cfg.Hcc + c)], &project.Cells[r][c].ICinfo, sizeof(TimgColorInfo)) != 0;
    return differ;
}

}  // namespace

// A session with a small library over a gradient picture, and the wizard's input for a 9 x 7 grid.
struct CreationWorld {
    QTemporaryDir root;
    CoreState state{root.filePath("app"), root.filePath("user")};
    CreationInput input;

    CreationWorld()
    {
        auto lib = makeFilledLibrary(root.filePath("lib"), 6, 40, 48);
        static_cast<TTilelibData&>(*state.mtilelib) = static_cast<const TTilelibData&>(*lib);
        state.mproject->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_12.pat"));
        state.mi_org = gradientPicture();
        state.random.seed(7);
        input.size.hcc = 9;
        input.size.vcc = 7;
        input.options = DefaultRenderOption();
        input.options.Dither = false;  // dithering changes the cells' colours as it goes
        input.cropInPicture = {0, 0, 160, 120};
        SizeUpdate(*state.mproject, input.size);
    }
};

TEST(MosaicCreation, CellsCarryTheColoursOfTheFrameTheyWereMadeFrom)
{
    CreationWorld w;
    CoreState& state = w.state;
    CreationInput& input = w.input;
    ImagePictureTarget picture;
    NullProgress none;

    // A new layout: the colours are read with it and not again before the search.
    ASSERT_TRUE(state.mproject->SizeChanged);
    CreateMosaic(state, input, picture, none);
    EXPECT_EQ(cellsNotAsRead(state), 0);
    const QImage firstCut = state.mi_crop;

    // The cell preview shown, then the frame moved to the other corner before the creation: the
    // creation keeps the layout and reads the colours again from the new cut.
    CreationTimes times;
    RunCellPreview(state, input, times);
    ASSERT_FALSE(state.mproject->SizeChanged);
    input.cropInPicture = {160, 120, 320, 240};
    CreateMosaic(state, input, picture, none);
    EXPECT_NE(state.mi_crop, firstCut);
    EXPECT_EQ(cellsNotAsRead(state), 0);
}

TEST(MosaicCreation, PhotosDecodedAheadAreTheOnesTheDrawingTakesAndChangeNoPixel)
{
    NullProgress none;
    for (const double screenScale : {1.0, 2.0}) {
        SCOPED_TRACE(screenScale);
        // The same creation without photos decoded ahead: the drawing decodes them itself.
        CreationWorld plain;
        plain.input.screenScale = float(screenScale);
        ImagePictureTarget reference;
        ASSERT_GT(CreateMosaic(plain.state, plain.input, reference, none).render.photosDecoded, 0);

        CreationWorld w;
        w.input.screenScale = float(screenScale);
        TilePrefetch prefetch(*w.state.mtilelib, *w.state.tileBases,
                              PlannedTileSize(w.state.mproject->cfg, w.input.size.previewCanvas, screenScale), false,
                              false);  // at the normal priority: the tests run beside each other
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (prefetch.decoded() < w.state.mtilelib->Count && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(prefetch.decoded(), w.state.mtilelib->Count);
        w.input.prefetch = &prefetch;
        ImagePictureTarget picture;
        EXPECT_EQ(CreateMosaic(w.state, w.input, picture, none).render.photosDecoded, 0)
            << "the drawing decoded photos that were decoded ahead";
        EXPECT_EQ(picture.bitmap(), reference.bitmap());
    }
}
