// The cell views: which cells each draw mode shows, their colours, tile and priority numbers,
// drawing a region of the grid, progress, and sizing the picture.
#include "core/cell_drawing.h"
#include "core/render_view.h"
#include "support/gui_application.h"
#include "support/render_fixtures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

class RecordingProgress : public Progress {
public:
    void setValue(int value) override { values.push_back(value); }
    std::vector<int> values;
};

// Something other than the white background inside box.
bool drawnInside(const QImage& img, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (colourDistance(img.pixel(x, y), kWhite) > 30) return true;
    return false;
}

struct TextPixels {
    int white = 0, black = 0, between = 0;  // near-white, near-black, antialiased edge pixels
    QRect bounds;                            // of the pixels that differ from the background
};

// Classifies the pixels of box against the colour behind the text.
TextPixels textPixels(const QImage& img, const QRect& box, QRgb background)
{
    TextPixels t;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (colourDistance(p, background) < 12) continue;
            t.bounds |= QRect(x, y, 1, 1);
            if (colourDistance(p, kWhite) < 35) ++t.white;
            else if (colourDistance(p, 0xFF000000u) < 35) ++t.black;
            else ++t.between;
        }
    return t;
}

QImage render(const RenderWorld& world, int mode, double scale)
{
    ImagePictureTarget target;
    NullProgress progress;
    RenderView(world.context(), mode, target, scale, progress);
    return target.bitmap();
}

}  // namespace

// Two cells of 10 pixel units, 2 apart, drawn at 4 canvas pixels a unit: cell 0 covers canvas
// pixels 0..40, cell 1 48..88.
class CellViews : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        world.layOutGrid(2, 1, 10, 2, 88);
        tile = addTilePhoto(*world.tilelib, kTileColour);
        for (int c = 0; c < 2; ++c) {
            world.cell(c, 0).TileID = tile;
            setCellColour(world.cell(c, 0), kCellColour);
        }
    }

    static constexpr QRgb kTileColour = 0xFF2050C0u;
    static constexpr QRgb kCellColour = 0xFFC06020u;
    RenderWorld world;
    int tile = 0;
};

TEST_F(CellViews, DisabledCellsVanishFromSourceAndPriorityViewsButNotFromTileViews)
{
    world.cell(1, 0).enable = false;
    const struct {
        int mode;
        bool disabledShown;
    } cases[] = {{10, false}, {20, true}, {30, true}, {31, true}, {40, false}, {41, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QImage img = render(world, c.mode, 4.0);
        EXPECT_TRUE(drawnInside(img, QRect(0, 0, 41, 40)));
        EXPECT_EQ(drawnInside(img, QRect(46, 0, 42, 40)), c.disabledShown);
    }
}

TEST_F(CellViews, SourceAndTileColourViewsFillCellsWithTheirColours)
{
    world.cell(1, 0).TileID = -1;
    const QImage source = render(world, 10, 4.0);
    EXPECT_LE(colourDistance(source.pixel(20, 20), kCellColour), 1);
    EXPECT_LE(colourDistance(source.pixel(68, 20), kCellColour), 1);

    const QImage tiles = render(world, 20, 4.0);
    EXPECT_LE(colourDistance(tiles.pixel(20, 20), kTileColour), 1);
    // Without a tile only the outline: the inside stays white, the edge is dark.
    EXPECT_EQ(tiles.pixel(68, 20), kWhite);
    EXPECT_GT(colourDistance(tiles.pixel(48, 20), kWhite), 60);
}

TEST_F(CellViews, TileNumbersAreWhiteOnDarkCellsOnlyOverTheTileColour)
{
    world.layOutGrid(1, 1, 10, 0, 200);  // one cell of 200 x 200 canvas pixels
    world.cell(0, 0).TileID = tile;
    world.fontSize = 60;
    const struct {
        int mode;
        QRgb cellColour;
        bool whiteText;
    } cases[] = {
        {30, 0xFF1E1E1Eu, true},   {30, 0xFFDCDCDCu, false},
        {30, 0xFF808080u, true},   // mean 128: still dark
        {30, 0xFF818181u, false},  // mean 129: light
        {31, 0xFF1E1E1Eu, false},  // without the tile colour the number is always black
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << std::hex << c.cellColour);
        setCellColour(world.cell(0, 0), c.cellColour);
        const QImage img = render(world, c.mode, 20.0);
        const QRgb background = c.mode == 30 ? kTileColour : kWhite;
        const TextPixels t = textPixels(img, QRect(20, 20, 160, 160), background);
        if (c.whiteText) {
            EXPECT_GT(t.white, 100);
            EXPECT_EQ(t.black, 0);
        } else {
            EXPECT_GT(t.black, 100);
            if (c.mode == 30) {
                EXPECT_EQ(t.white, 0);
            }
        }
        EXPECT_GT(t.between, 10);  // antialiased edges
    }
}

TEST_F(CellViews, TileNumbersFollowTheChosenSizeInPixels)
{
    world.layOutGrid(1, 1, 10, 0, 200);
    world.cell(0, 0).TileID = 8;  // not in the library: outline and the number, black on white
    for (float size : {12.0f, 24.0f, 48.0f, 96.0f}) {
        SCOPED_TRACE(size);
        world.fontSize = size;
        const TextPixels t = textPixels(render(world, 31, 20.0), QRect(10, 10, 180, 180), kWhite);
        // A digit stands about three quarters of the font's pixel size, centred in the cell.
        EXPECT_GE(t.bounds.height(), 0.6 * size);
        EXPECT_LE(t.bounds.height(), 0.85 * size);
        EXPECT_NEAR(t.bounds.center().y(), 100, 2 + size * 0.05);
        EXPECT_NEAR(t.bounds.center().x(), 100, 2 + size * 0.05);
    }
}

TEST_F(CellViews, CellWithoutTileShowsMinusOne)
{
    world.layOutGrid(1, 1, 10, 0, 200);
    setCellColour(world.cell(0, 0), 0xFFDCDCDCu);  // light: the number is black
    world.fontSize = 40;
    world.cell(0, 0).TileID = -1;
    const TextPixels minusOne = textPixels(render(world, 30, 20.0), QRect(20, 20, 160, 160), kWhite);
    world.cell(0, 0).TileID = 1;
    const TextPixels one = textPixels(render(world, 30, 20.0), QRect(20, 20, 160, 160), kWhite);
    EXPECT_GT(minusOne.black, 50);
    // "-1" is "1" with a dash before it: wider, not taller.
    EXPECT_GT(minusOne.bounds.width(), one.bounds.width() + 5);
    EXPECT_NEAR(minusOne.bounds.height(), one.bounds.height(), 1);
}

TEST_F(CellViews, PriorityShadeFadesByLevelAndCrossesLevelThree)
{
    world.layOutGrid(4, 1, 10, 0, 160);  // cells of 40 canvas pixels
    for (int c = 0; c < 4; ++c) {
        world.cell(c, 0).PriLevel = c;
        setCellColour(world.cell(c, 0), 0xFF000000u);
    }
    const QImage shade = render(world, 41, 4.0);
    const int expected[] = {0, 64, 128, 191};  // black at opacity 1, 0.75, 0.5, 0.25 over white
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(qRed(shade.pixel(c * 40 + 20, 8)), expected[c], 3);  // off both diagonals
    }
    EXPECT_LT(qRed(shade.pixel(3 * 40 + 20, 20)), 100);  // the cross meets at the centre
    EXPECT_GT(qRed(shade.pixel(2 * 40 + 20, 20)), 100);  // no cross below level 3

    const QImage numbers = render(world, 40, 4.0);
    EXPECT_FALSE(drawnInside(numbers, QRect(122, 2, 36, 36)));  // level 3 left blank
    EXPECT_EQ(qRed(numbers.pixel(4, 4)), 0);                      // level 0 opaque
    const TextPixels digit = textPixels(numbers, QRect(44, 2, 32, 36), 0xFF000000u);
    EXPECT_GT(digit.white, 20);  // the level in white on the dark cell, as high as the cell allows
    EXPECT_GT(digit.bounds.height(), 20);
}

TEST_F(CellViews, RegionDrawingStartsAtTheRangeCornerAndFramesTheRange)
{
    world.layOutGrid(4, 4, 10, 0, 80);  // cells of 20 canvas pixels at scale 2
    auto colourOf = [](int c, int r) { return qRgb(40 + 50 * c, 40 + 50 * r, 150); };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) setCellColour(world.cell(c, r), colourOf(c, r));
    QImage img(80, 80, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter canvas(&img);
        NullProgress progress;
        Draw_CellsByRange(world.context(), canvas, TRectF{10, 5, 25, 20}, 10, 2.0, progress);
    }
    // Canvas pixel (x, y) shows real point (10 + x / 2, 5 + y / 2).
    EXPECT_LE(colourDistance(img.pixel(1, 1), colourOf(1, 0)), 1);
    EXPECT_LE(colourDistance(img.pixel(10, 5), colourOf(1, 0)), 1);
    EXPECT_LE(colourDistance(img.pixel(35, 5), colourOf(2, 0)), 1);  // meets the range: drawn whole
    EXPECT_LE(colourDistance(img.pixel(10, 25), colourOf(1, 1)), 1);
    EXPECT_EQ(img.pixel(50, 5), kWhite);   // column 3 lies outside the range
    EXPECT_EQ(img.pixel(10, 35), kWhite);  // so does row 2
    // The frame: 15 x 2 = 30 pixels wide, through the middle of column 2, and as high.
    EXPECT_GT(colourDistance(img.pixel(30, 5), colourOf(2, 0)), 40);
    EXPECT_LE(colourDistance(img.pixel(33, 5), colourOf(2, 0)), 1);
    EXPECT_GT(colourDistance(img.pixel(10, 30), kWhite), 40);
    EXPECT_EQ(img.pixel(10, 33), kWhite);
}

TEST_F(CellViews, ProgressMovesAfterEachRowAndEachAddonCellWhenFewerThanAHundred)
{
    world.layOutGrid(2, 2, 10, 0, 80);
    TMosaicProject& p = *world.project;
    p.cfg.AddonTilesCount = 5;
    for (int i = 0; i < 5; ++i) p.addon(i) = world.cell(0, 0);
    RecordingProgress progress;
    QImage img(80, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&img);
    Draw_Allcell(world.context(), canvas, 10, 2.0, progress);
    EXPECT_EQ(progress.values, (std::vector<int>{0, 50, 0, 20, 40, 60, 80, 0}));
}

TEST_F(CellViews, RenderViewSizesTheControlAndItsBitmapByTheDisplayScale)
{
    world.screenScale = 2;
    ImagePictureTarget target;
    NullProgress progress;
    RenderView(world.context(), 10, target, 4.0, progress);
    EXPECT_EQ(target.size(), QSize(88, 40));
    const QImage& bmp = target.bitmap();
    EXPECT_EQ(bmp.size(), QSize(176, 80));
    EXPECT_EQ(bmp.format(), QImage::Format_ARGB32);
    EXPECT_LE(colourDistance(bmp.pixel(136, 40), kCellColour), 1);  // cell 1's centre, (68, 20) in window units
    EXPECT_EQ(bmp.pixel(88, 40), kWhite);                            // the gap
}

TEST_F(CellViews, RenderToBitmapFitsTheMosaicAndDrawsItToTheEdges)
{
    QImage bitmap(200, 100, QImage::Format_ARGB32);
    NullProgress progress;
    const double scale = RenderToBitmap(world.context(), 10, bitmap, progress);
    // 88 x 40 fitted into 200 x 100: the width decides.
    EXPECT_EQ(bitmap.size(), QSize(200, 90));
    EXPECT_NEAR(scale, 200.0 / 22.0, 1e-4);
    EXPECT_EQ(bitmap.pixel(100, 45), 0xFF66CCFFu);                    // the gap shows light blue
    EXPECT_LE(colourDistance(bitmap.pixel(195, 85), kCellColour), 1);  // the last cell reaches the edge

    ImagePictureTarget control(QSize(44, 40));
    EXPECT_NEAR(RenderToImage(world.context(), 10, control, progress), 2.0, 1e-6);
    EXPECT_EQ(control.bitmap().size(), QSize(44, 20));
}
