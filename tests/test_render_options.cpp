// The wizard's "Render Option" page turned into the options record, and how the photo mosaic
// shows cells that received no tile.
#include "core/render_settings.h"
#include "core/render_view.h"
#include "support/render_fixtures.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(RenderOptions, ThePagesDefaultsAreTheDefaultOptionsByteForByte)
{
    // The command-line tool starts from DefaultRenderOption: the untouched page must give the same
    // record, or the same picture would make two different mosaics.
    const TRenderOption fromPage = ReadRenderOption(RenderPageSettings{});
    const TRenderOption defaults = DefaultRenderOption();
    EXPECT_EQ(std::memcmp(&fromPage, &defaults, sizeof defaults), 0);
}

TEST(RenderOptions, ControlsReachTheirFields)
{
    RenderPageSettings page;
    page.scanline = true;
    page.dither = false;
    page.ditherPercent = 37;
    page.useAllTiles = true;
    page.limitMaxCount = false;
    page.maxCount = 12;
    page.limitRepeatRadius = true;
    page.repeatRadius = 3;
    page.rgbMatch = true;
    page.labWeight = 2.5;
    page.rgbWeight = 4;
    page.randomLevel = 37.8;  // the track bar holds a fraction; the search takes whole levels
    page.colorEnhance = 0.2;
    page.alphaBlend = 0.05;
    page.mainImageBackground = true;
    page.groutColor = 0xFF102030u;
    const TRenderOption o = ReadRenderOption(page);
    EXPECT_TRUE(o.ScanlineSearch);
    EXPECT_FALSE(o.Dither);
    EXPECT_FLOAT_EQ(o.DitherLevel, 0.37f);
    EXPECT_TRUE(o.UseAllTiles);
    EXPECT_FALSE(o.LimitMaxCount);
    EXPECT_EQ(o.MaxCount, 12);
    EXPECT_TRUE(o.LimitRepeatRadius);
    EXPECT_EQ(o.RepeatRadius, 3);
    EXPECT_TRUE(o.DiffRgbOnly);
    EXPECT_FLOAT_EQ(o.DiffLabWeight, 2.5f);
    EXPECT_FLOAT_EQ(o.DiffRgbWeight, 4.0f);
    EXPECT_EQ(o.RandomLevel, 37);
    EXPECT_DOUBLE_EQ(o.ColorAdjust, 0.2);
    EXPECT_DOUBLE_EQ(o.AlphaBlend, 0.05);
    EXPECT_TRUE(o.MainImageBackground);
    EXPECT_EQ(o.GroutColor, 0xFF102030u);
}

TEST(RenderOptions, EnableBoxesGateTheColourPullAndTheBlend)
{
    const struct {
        bool enhance, blend;
        double colorAdjust, alphaBlend;
    } cases[] = {{true, true, 0.21, 0.12}, {false, true, 0, 0.12}, {true, false, 0.21, 0}, {false, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enhance << c.blend);
        RenderPageSettings page;
        page.enableColorEnhance = c.enhance;
        page.colorEnhance = 0.21;
        page.enableAlphaBlend = c.blend;
        page.alphaBlend = 0.12;
        const TRenderOption o = ReadRenderOption(page);
        EXPECT_DOUBLE_EQ(o.ColorAdjust, c.colorAdjust);
        EXPECT_DOUBLE_EQ(o.AlphaBlend, c.alphaBlend);
    }
}

TEST(RenderOptions, CellsWithoutATileShowTheirColourOnlyWhenAsked)
{
    // Two cells of 10 pixel units with a gap of 2 at 4 canvas pixels a unit; the first holds a
    // blue tile, the second none and a sampled orange.
    constexpr QRgb kGrout = 0xFFA9A9A9u, kTile = 0xFF2050C0u, kSampled = 0xFFE08020u;
    const struct {
        bool fill;
        bool mainImage;
        QRgb emptyCell;
    } cases[] = {{false, false, kGrout}, {true, false, kSampled}, {false, true, 0xFF30A030u}, {true, true, kSampled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << c.mainImage);
        RenderWorld world;
        world.option.AlphaBlend = 0;
        world.option.ColorAdjust = 0;
        world.option.MainImageBackground = c.mainImage;
        world.layOutGrid(2, 1, 10, 2, 88, 0xFF30A030u);
        world.cell(0, 0).TileID = addTilePhoto(*world.tilelib, kTile);
        setCellColour(world.cell(1, 0), kSampled);
        RenderContext ctx = world.context();
        ctx.FillEmptyCells = c.fill;
        ImagePictureTarget target;
        NullProgress none;
        RenderView(ctx, kDrawTilePhotos, target, world.project->cfg.CanvasScale, none);
        const QImage& img = target.bitmap();
        EXPECT_LE(colourDistance(img.pixel(20, 20), kTile), 1);       // the tile covers its own cell
        EXPECT_LE(colourDistance(img.pixel(68, 20), c.emptyCell), 1);  // the empty cell's centre
        EXPECT_LE(colourDistance(img.pixel(44, 20), c.mainImage ? 0xFF30A030u : kGrout), 1);  // the gap
    }
}
